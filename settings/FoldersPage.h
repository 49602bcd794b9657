#pragma once

#include "settings/OptionsPage.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace soratobi {

class OptionsDialog;

// Page 1 of the options dialog, "運賃データと放送用データ": the folders of
// the fare files and of the announcement files, each with its folder picker
// and its "open in the file manager", and the GTFS-JP import over them.
class FoldersPage : public OptionsPage {
public:
  enum Folder { Fares = 0, Announcements = 1 };

  explicit FoldersPage(OptionsDialog &dialog);

  QLineEdit *folderBox(int folder) const { return boxes_.at(size_t(folder)); }
  QPushButton *folderPickerButton(int folder) const { return pickers_.at(size_t(folder)); }
  QPushButton *openFolderButton(int folder) const { return openers_.at(size_t(folder)); }
  // "GTFS-JPから取り込む...": opens the import dialog over these folders.
  QPushButton *gtfsImportButton() const { return gtfsImportButton_; }
  void openGtfsImport();

  // Opens a folder box in the desktop's file manager when it names an
  // existing folder; anything else is ignored, silently.
  void openFolder(int folder);

private:
  void pickFolder(int folder);

  OptionsDialog &dialog_;
  std::array<QLineEdit *, 2> boxes_{};
  std::array<QPushButton *, 2> pickers_{};
  std::array<QPushButton *, 2> openers_{};
  QPushButton *gtfsImportButton_ = nullptr;
};

} // namespace soratobi
