#pragma once

#include "common/Pickers.h"
#include "options/Options.h"
#include "settings/GtfsImportLoader.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace soratobi {

class ColorButton;
class BoardWindow;
class DigitCell;
class DigitsPage;
class FoldersPage;
class LabelsPage;
class MessageSink;
class OptionsHost;
class OptionsPage;
class PluginPage;
class SoundsPage;
class StopNamePage;

// The options dialog "オプション": it edits the options model in place.
// Every edit of a control is in the model at once; OK shows the options on
// the board and closes the dialog (there is no cancel). Each time it is
// shown, the controls show the model as it is. The dialog holds the column
// of page buttons and the page frames; each page is a page object
// (OptionsPage) that builds its controls in its frame and binds them to the
// options. The getters below reach the pages' controls.
class OptionsDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int OuterWidth = 638;
  static constexpr int OuterHeight = 374;
  static constexpr int PageCount = 6;
  static constexpr int SoundCount = 11; // soundBox(0..10); 2 is none

  OptionsDialog(Options &options, MessageSink &messages, QWidget *parent = nullptr);
  ~OptionsDialog() override;

  // The page frames, and the page in front (0-based). Tests find the
  // controls by their object names (tests/support/OptionsParts.h).
  QGroupBox *page(int i) const { return pages_.at(i); }
  int currentPage() const { return currentPage_; }
  void showPage(int i);

  // The pages, 1 to 6.
  FoldersPage &foldersPage() const { return *foldersPage_; }
  LabelsPage &labelsPage() const { return *labelsPage_; }
  DigitsPage &digitsPage() const { return *digitsPage_; }
  StopNamePage &stopNamePage() const { return *stopNamePage_; }
  SoundsPage &soundsPage() const { return *soundsPage_; }
  // Page 6, the ticket preview page.
  PluginPage *ticketPreviewPage() const { return ticketPreviewPage_; }

  // "GTFS-JPから取り込む...": opens the import dialog over the folders.
  void openGtfsImport();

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

  // Asks for a folder: the chosen path, or empty when cancelled.
  QString askForFolder();
  // Lets the user change a colour button's colour.
  void chooseColor(ColorButton *button);
  // Opens folder box i in the desktop's file manager when it names an
  // existing folder; anything else is ignored, silently.
  void openFolder(int i);
  // A picked path into box, unless the settings file cannot hold it.
  void takePath(QLineEdit *box, const QString &path);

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
  void nameParts();
  void buildWindow();
  void applyRules();
  void onOk();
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
  // True while the controls are being set from the model (and while the
  // pages are being built).
  bool showing_ = true;
  int currentPage_ = 0;

  std::array<QPushButton *, PageCount> pageButtons_{};
  std::array<QGroupBox *, PageCount> pages_{};
  QButtonGroup *pageGroup_ = nullptr;
  QPushButton *okButton_ = nullptr;

  // The pages in order; the typed pointers below name the same objects.
  std::vector<std::unique_ptr<OptionsPage>> pageObjects_;
  FoldersPage *foldersPage_ = nullptr;
  LabelsPage *labelsPage_ = nullptr;
  DigitsPage *digitsPage_ = nullptr;
  StopNamePage *stopNamePage_ = nullptr;
  SoundsPage *soundsPage_ = nullptr;
  PluginPage *ticketPreviewPage_ = nullptr;
};

} // namespace soratobi
