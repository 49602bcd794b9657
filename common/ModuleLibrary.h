#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace soratobi {

// A separately built part of the program (the sound player, the GTFS-JP
// import), loaded at its first use so that the start does not pay for its
// libraries. The module is the first existing file of its candidates: beside
// the program (the build tree) and in the installed module folder seen from
// the program's folder.
class ModuleLibrary {
public:
  enum class State { NotLoaded, Loaded, Failed };

  // kind names the module in the reasons a load fails ("sound", "import").
  ModuleLibrary(QString kind, QStringList candidates);

  // The candidates for the module file name beside programDir and in its
  // installed module folder.
  static QStringList candidatesFor(const QString &programDir, const QString &fileName);

  // Loads the module once and resolves its factory symbol. nullptr when the
  // module is missing, does not load or has no such symbol: reason() then
  // says why, and later calls fail at once.
  QFunctionPointer resolve(const char *factory);
  // A failure found after resolving (a factory that refuses): later calls fail.
  void fail(const QString &why);

  State state() const { return state_; }
  const QString &reason() const { return reason_; }
  // The file that was loaded; empty before the first successful load.
  const QString &file() const { return file_; }
  // The candidates; setting them again is only of use before the first load.
  void setCandidates(QStringList candidates) { candidates_ = std::move(candidates); }

private:
  QString kind_;
  QStringList candidates_;
  State state_ = State::NotLoaded;
  QString reason_;
  QString file_;
  QFunctionPointer factory_ = nullptr;
  QLibrary library_;
};

} // namespace soratobi
