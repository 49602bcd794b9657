#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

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
  // Colour picker preset to colour (red in the lowest byte): the colour the
  // user confirmed, nothing on cancel. The picker's custom slots show the
  // first sixteen entries of customColors and write them back.
  virtual std::optional<uint32_t> chooseColor(QWidget *owner, uint32_t colour,
                                              CustomColorTable &customColors) = 0;
  // Date picker preset to date (today when it is not valid): the date the
  // user confirmed, nothing on cancel.
  virtual std::optional<QDate> chooseDate(QWidget *owner, const QDate &date) = 0;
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
  std::optional<uint32_t> chooseColor(QWidget *owner, uint32_t colour,
                                      CustomColorTable &customColors) override;
  std::optional<QDate> chooseDate(QWidget *owner, const QDate &date) override;

  // The Qt name filter of a filter list: "Waveサウンド(*.wav) (*.wav);;...".
  static QString nameFilters(const QList<FileFilter> &filter);
};

} // namespace soratobi
