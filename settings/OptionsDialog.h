#pragma once

#include "common/Pickers.h"
#include "options/Options.h"
#include "settings/GtfsImportLoader.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace soratobi {

class ColorButton;
class BoardWindow;
class DigitCell;
class MessageSink;
class OptionsHost;
class PluginPage;

// The options dialog "オプション": it edits the options model in place.
// Every edit of a control is in the model at once; OK shows the options on
// the board and closes the dialog (there is no cancel). Each time it is
// shown, the controls show the model as it is. Pages 1 to 5 live here; page
// 6 (the ticket preview) is filled in by its own page object inside page(5).
class OptionsDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int OuterWidth = 638;
  static constexpr int OuterHeight = 374;
  static constexpr int PageCount = 6;
  static constexpr int SoundCount = 11; // soundBox(0..10); 2 is unused

  OptionsDialog(Options &options, MessageSink &messages, QWidget *parent = nullptr);
  ~OptionsDialog() override;

  // The column of page buttons and the page frames.
  QPushButton *pageButton(int i) const { return pageButtons_.at(i); }
  QGroupBox *page(int i) const { return pages_.at(i); }
  // The page in front (0-based).
  int currentPage() const { return currentPage_; }
  void showPage(int i);

  // Page 1: the folders of the fare files (0) and the announcement files
  // (1), each with its folder picker and its "open in the file manager".
  QLineEdit *folderBox(int i) const { return folderBoxes_.at(i); }
  QPushButton *folderPickerButton(int i) const { return folderPickers_.at(i); }
  QPushButton *openFolderButton(int i) const { return folderOpeners_.at(i); }
  // "GTFS-JPから取り込む...": opens the import dialog over these folders.
  QPushButton *gtfsImportButton() const { return gtfsImportButton_; }
  void openGtfsImport();

  // Page 2: the ticket-number labels and the panel pictures. Per backlight
  // mode (0 OFF, 1 ON1, 2 ON2): the labels' colour, the picture group with
  // its two choices, the file box and its picker.
  QCheckBox *showTicketNumbersBox() const { return showTicketNumbersBox_; }
  QGroupBox *ticketNumberGroup() const { return ticketNumberGroup_; }
  ColorButton *ticketNumberColorButton(int mode) const {
    return ticketNumberColorButtons_.at(mode);
  }
  QComboBox *numberingList() const { return numberingList_; }
  QCheckBox *padNumbersBox() const { return padNumbersBox_; }
  QGroupBox *panelPictureGroup() const { return panelPictureGroup_; }
  QRadioButton *automaticPicturesButton() const { return automaticPicturesButton_; }
  QRadioButton *perModePicturesButton() const { return perModePicturesButton_; }
  QGroupBox *modePictureGroup(int mode) const { return modePictureGroups_.at(mode); }
  QRadioButton *builtInPictureButton(int mode) const { return builtInPictureButtons_.at(mode); }
  QRadioButton *userPictureButton(int mode) const { return userPictureButtons_.at(mode); }
  QLineEdit *pictureFileBox(int mode) const { return pictureFileBoxes_.at(mode); }
  QPushButton *pictureFilePickerButton(int mode) const { return pictureFilePickers_.at(mode); }

  // Page 3: the cells' colours (0 background, 1 unlit, 2 lit) with their
  // preview cell, and the information digits. The checks: 0 stop position,
  // 1 ticket number, 2 route number, 3 data column, 4 "0から数える"; the
  // lists: the cells of the first four (0..3) and the data column (4).
  ColorButton *digitColorButton(int i) const { return digitColorButtons_.at(i); }
  DigitCell *previewDigit() const { return previewDigit_; }
  QCheckBox *infoDigitCheck(int i) const { return infoDigitChecks_.at(i); }
  QComboBox *infoDigitList(int i) const { return infoDigitLists_.at(i); }

  // Page 4: the stop-name display's colours (0 background, 1 text), font
  // and bold face.
  ColorButton *stopNameColorButton(int i) const { return stopNameColorButtons_.at(i); }
  QComboBox *fontList() const { return fontList_; }
  QCheckBox *boldBox() const { return boldBox_; }

  // Page 5: the sound files with their pickers: 0 route set, 1 Reset, 3 the
  // announcement chime, 4..6 the chimes by flag 1..3, 7 the step sound,
  // 8..10 the step sounds by column value 1..3 (there is no 2). The tabs
  // (0 announcement chime, 1 step sound) and their groups.
  QLineEdit *soundBox(int i) const { return soundBoxes_.at(i); }
  QPushButton *soundPickerButton(int i) const { return soundPickers_.at(i); }
  QRadioButton *soundTabButton(int i) const { return soundTabButtons_.at(i); }
  QGroupBox *soundGroup(int i) const { return soundGroups_.at(i); }
  QRadioButton *stepAlwaysButton() const { return stepAlwaysButton_; }
  QRadioButton *stepByColumnButton() const { return stepByColumnButton_; }
  QRadioButton *stepWaitButton() const { return stepWaitButton_; }
  QRadioButton *stepNoWaitButton() const { return stepNoWaitButton_; }
  QComboBox *stepColumnList() const { return stepColumnList_; }
  QRadioButton *chimeAlwaysButton() const { return chimeAlwaysButton_; }
  QRadioButton *chimeByFlagButton() const { return chimeByFlagButton_; }
  QRadioButton *chimeWaitButton() const { return chimeWaitButton_; }
  QRadioButton *chimeNoWaitButton() const { return chimeNoWaitButton_; }

  QPushButton *okButton() const { return okButton_; }

  // Fills the numbering list with its twelve schemes, item 0 chosen.
  void fillNumberingList();

  // The collaborators the dialog reaches: the pickers (Qt's own unless
  // replaced), the board that OK shows the options on, and the panel's side
  // (backlight mode, ticket preview).
  void setPickers(Pickers &pickers) { pickers_ = &pickers; }
  void setBoard(BoardWindow *board) { board_ = board; }
  void setHost(OptionsHost *host) { host_ = host; }
  // Makes the GTFS-JP import dialog (from the import module).
  GtfsImportLoader &gtfsImport() { return gtfsImport_; }
  MessageSink &messages() { return messages_; }
  Pickers &pickers() const { return *pickers_; }
  OptionsHost *host() const { return host_; }
  Options &options() { return options_; }
  const Options &options() const { return options_; }
  // Page 6, the ticket preview page, built with the dialog.
  PluginPage *ticketPreviewPage() const { return ticketPreviewPage_.get(); }

  // Asks for a folder: the chosen path, or empty when cancelled.
  QString askForFolder();
  // Lets the user change a colour button's colour.
  void chooseColor(ColorButton *button);
  // Opens folder box i in the desktop's file manager when it names an
  // existing folder; anything else is ignored, silently.
  void openFolder(int i);

  // The controls show the model (each time the dialog is shown).
  void showModel();
  // Every control into the model, then the enabling rules (each edit).
  void storeControls();
  // Carries the options onto the board: labels, cell colours, stop-name
  // colours and font, backlight.
  void showOnBoard();

  // Sets an option button to a stored state: selecting it clears the other
  // buttons of its group, clearing it may leave the group without a choice.
  static void setOption(QRadioButton *button, bool selected);

private:
  void buildWindow();
  void buildPage1(QGroupBox *page);
  void buildPage2(QGroupBox *page);
  void buildPage3(QGroupBox *page);
  void buildPage4(QGroupBox *page);
  void buildPage5(QGroupBox *page);
  void fillLists();
  void connectPickers();

  void applyRules();
  void showSoundTab(int i);
  void onDigitColorButton(int i);
  void onSoundPicker(int i);
  void onPanelPicker(int i);
  void onFolderPicker(int i);
  // A picked path into box, unless the settings file cannot hold it.
  void takePath(QLineEdit *box, const QString &path);
  void onOk();
  void previewColours();
  // The panel's backlight mode; -1 without a panel.
  int backlightMode() const;

  // The dialog is left only through OK.
  void reject() override {}
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

  Options &options_;
  MessageSink &messages_;
  QtPickers qtPickers_;
  Pickers *pickers_ = &qtPickers_;
  BoardWindow *board_ = nullptr;
  OptionsHost *host_ = nullptr;
  GtfsImportLoader gtfsImport_;
  std::unique_ptr<PluginPage> ticketPreviewPage_;
  // True while the controls are being set from the model.
  bool showing_ = false;
  int currentPage_ = 0;

  std::array<QPushButton *, PageCount> pageButtons_{};
  std::array<QGroupBox *, PageCount> pages_{};
  QButtonGroup *pageGroup_ = nullptr;

  std::array<QLineEdit *, 2> folderBoxes_{};
  std::array<QPushButton *, 2> folderPickers_{};
  std::array<QPushButton *, 2> folderOpeners_{};
  QPushButton *gtfsImportButton_ = nullptr;

  QCheckBox *showTicketNumbersBox_ = nullptr;
  QGroupBox *ticketNumberGroup_ = nullptr;
  std::array<ColorButton *, 3> ticketNumberColorButtons_{};
  QComboBox *numberingList_ = nullptr;
  QCheckBox *padNumbersBox_ = nullptr;
  QGroupBox *panelPictureGroup_ = nullptr;
  QRadioButton *automaticPicturesButton_ = nullptr;
  QRadioButton *perModePicturesButton_ = nullptr;
  std::array<QGroupBox *, 3> modePictureGroups_{};
  std::array<QRadioButton *, 3> builtInPictureButtons_{};
  std::array<QRadioButton *, 3> userPictureButtons_{};
  std::array<QLineEdit *, 3> pictureFileBoxes_{};
  std::array<QPushButton *, 3> pictureFilePickers_{};

  std::array<ColorButton *, 3> digitColorButtons_{};
  DigitCell *previewDigit_ = nullptr;
  std::array<QCheckBox *, 5> infoDigitChecks_{};
  std::array<QComboBox *, 5> infoDigitLists_{};

  std::array<ColorButton *, 2> stopNameColorButtons_{};
  QComboBox *fontList_ = nullptr;
  QCheckBox *boldBox_ = nullptr;

  std::array<QLineEdit *, SoundCount> soundBoxes_{};
  std::array<QPushButton *, SoundCount> soundPickers_{};
  std::array<QRadioButton *, 2> soundTabButtons_{};
  std::array<QGroupBox *, 2> soundGroups_{};
  QRadioButton *stepAlwaysButton_ = nullptr;
  QRadioButton *stepByColumnButton_ = nullptr;
  QRadioButton *stepWaitButton_ = nullptr;
  QRadioButton *stepNoWaitButton_ = nullptr;
  QComboBox *stepColumnList_ = nullptr;
  QRadioButton *chimeAlwaysButton_ = nullptr;
  QRadioButton *chimeByFlagButton_ = nullptr;
  QRadioButton *chimeWaitButton_ = nullptr;
  QRadioButton *chimeNoWaitButton_ = nullptr;

  QPushButton *okButton_ = nullptr;
};

} // namespace soratobi
