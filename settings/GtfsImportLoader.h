#pragma once

#include "common/ModuleLibrary.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace soratobi {

class MessageSink;
class Pickers;

// Makes the GTFS-JP import dialog from the import module
// (GtfsImportModule.h), loading the module at the first dialog asked for:
// the feed reader and libzip stay out of the program's start.
//
// When the module cannot be found or loaded, or is not of this program's
// check value, no dialog is made: a warning of soratobi.settings says why
// and the user is told that the import is not available.
class GtfsImportLoader {
public:
  enum class State { NotLoaded, Loaded, Failed };

  // The module beside the program (the build tree), then in the installed
  // library folder seen from the program's folder.
  static QStringList
  defaultModules(const QString &programDir = QCoreApplication::applicationDirPath());

  // modules: candidate files of the module, the first existing one is loaded.
  explicit GtfsImportLoader(QStringList modules = defaultModules());
  GtfsImportLoader(const GtfsImportLoader &) = delete;
  GtfsImportLoader &operator=(const GtfsImportLoader &) = delete;

  // A new import dialog over parent (which owns it) for the folders fareDir
  // and announcementDir; nullptr, after telling messages, when the module is not to
  // be had.
  QDialog *create(Pickers &pickers, MessageSink &messages, const QString &fareDir,
                  const QString &announcementDir, QWidget *parent);

  // The candidates; setting them again is only of use before the first load.
  void setModules(QStringList modules) { module_.setCandidates(std::move(modules)); }
  State state() const { return State(module_.state()); }
  // The module file loaded; empty before loading and when none could be.
  const QString &moduleFile() const { return module_.file(); }

private:
  bool load();
  void giveUp(const QString &why);

  // The module stays loaded to the end of the process: the dialogs it made
  // may outlive the loader.
  ModuleLibrary module_;
  QFunctionPointer create_ = nullptr;
};

} // namespace soratobi
