#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

class QWidget;

namespace soratobi {

// One entry of an open-file dialog's filter: "Waveサウンド(*.wav)" / "*.wav".
struct FileFilter {
  QString description;
  QString pattern;
};

// The pickers of the companion library: file, folder, colour and date; and
// the save-file picker of the program's own files.
// Every picker is modal to its owner; a cancelled picker reports an empty
// result (or false) and changes nothing it was given.
class Pickers {
public:
  static constexpr int CustomColorCount = 17;
  using CustomColorTable = std::array<int32_t, CustomColorCount>;

  virtual ~Pickers() = default;

  // Open-file dialog: the chosen full path, empty on cancel.
  virtual QString chooseFile(QWidget *owner, int flags, const QList<FileFilter> &filter,
                             const QString &initial, const QString &title) = 0;
  // Save-file dialog starting in the folder (or at the file) initial: the
  // full path chosen, empty on cancel. A file that exists is replaced only
  // once the user has said so in the dialog.
  virtual QString chooseSaveFile(QWidget *owner, const QList<FileFilter> &filter,
                                 const QString &initial, const QString &title) = 0;
  // Folder chooser: the folder path, empty on cancel.
  virtual QString chooseFolder(QWidget *owner, const QString &prompt) = 0;
  // Colour picker preset to colour (red in the lowest byte). True when the
  // user confirmed: colour then holds the choice. The picker's custom slots
  // show the first sixteen entries of customColors and write them back.
  virtual bool chooseColor(QWidget *owner, uint32_t &colour, CustomColorTable &customColors) = 0;
  // Date picker: true when the user confirmed, date then holds the choice.
  virtual bool Call_dlg111(QWidget *owner, QDate &date) = 0;
};

// The pickers over Qt's own dialogs, never the desktop's: they speak the
// program's language (Japanese), not the desktop session's.
class QtPickers : public Pickers {
public:
  QString chooseFile(QWidget *owner, int flags, const QList<FileFilter> &filter,
                     const QString &initial, const QString &title) override;
  QString chooseSaveFile(QWidget *owner, const QList<FileFilter> &filter, const QString &initial,
                         const QString &title) override;
  QString chooseFolder(QWidget *owner, const QString &prompt) override;
  bool chooseColor(QWidget *owner, uint32_t &colour, CustomColorTable &customColors) override;
  bool Call_dlg111(QWidget *owner, QDate &date) override;

  // The Qt name filter of a filter list: "Waveサウンド(*.wav) (*.wav);;...".
  static QString nameFilters(const QList<FileFilter> &filter);
};

} // namespace soratobi
