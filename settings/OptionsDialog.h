#pragma once

#include "common/Pickers.h"
#include "options/Options.h"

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
// 6 (the ticket preview) is filled in by its own page object inside
// Frame1(5).
class OptionsDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int OuterWidth = 638;
  static constexpr int OuterHeight = 374;
  static constexpr int PageCount = 6;
  static constexpr int SoundCount = 11; // txtSelectSound(0..10); 2 is unused

  OptionsDialog(Options &options, MessageSink &messages, QWidget *parent = nullptr);
  ~OptionsDialog() override;

  // Page buttons and page frames.
  QPushButton *Option1(int i) const { return option1_.at(i); }
  QGroupBox *Frame1(int i) const { return frame1_.at(i); }
  // The page in front (0-based).
  int currentPage() const { return currentPage_; }
  void showPage(int i);

  // Page 1: fare and announcement folders.
  QLineEdit *Text2(int i) const { return text2_.at(i); }
  QPushButton *Command3(int i) const { return command3_.at(i); }
  QPushButton *Command10(int i) const { return command10_.at(i); }
  // "GTFS-JPから取り込む...": opens the import dialog over these folders.
  QPushButton *cmdGtfsImport() const { return cmdGtfsImport_; }
  void openGtfsImport();

  // Page 2: ticket numbers and panel images.
  QCheckBox *Check1() const { return check1_; }
  QGroupBox *Frame3() const { return frame3_; }
  ColorButton *Command5(int i) const { return command5_.at(i); }
  QComboBox *Combo2() const { return combo2_; }
  QCheckBox *Check2() const { return check2_; }
  QGroupBox *Frame4() const { return frame4_; }
  QRadioButton *Option3(int i) const { return option3_.at(i); }
  QGroupBox *Frame6(int i) const { return frame6_.at(i); }
  QLineEdit *txtSelectPanel(int i) const { return txtSelectPanel_.at(i); }
  QPushButton *Command6(int i) const { return command6_.at(i); }

  // Page 3: digit colours and information digits.
  ColorButton *Command8(int i) const { return command8_.at(i); }
  DigitCell *M_Degit1() const { return m_Degit1_; }
  QCheckBox *Check3(int i) const { return check3_.at(i); }
  QComboBox *Combo4(int i) const { return combo4_.at(i); }

  // Page 4: stop-name display.
  ColorButton *Command9(int i) const { return command9_.at(i); }
  QComboBox *Combo3() const { return combo3_; }
  QCheckBox *Check4() const { return check4_; }

  // Page 5: sounds. No control exists for index 2.
  QLineEdit *txtSelectSound(int i) const { return txtSelectSound_.at(i); }
  QPushButton *cmdSelectSound(int i) const { return cmdSelectSound_.at(i); }
  QRadioButton *Option2(int i) const { return option2_.at(i); }
  QRadioButton *Option5(int i) const { return option5_.at(i); }
  QRadioButton *Option6(int i) const { return option6_.at(i); }
  QRadioButton *Option7(int i) const { return option7_.at(i); }
  QGroupBox *Frame2(int i) const { return frame2_.at(i); }
  QComboBox *Combo1() const { return combo1_; }

  QPushButton *Command4() const { return command4_; }

  // Fills the numbering list Combo2 with its twelve schemes, item 0 chosen.
  void AddComboItem();

  // The collaborators the dialog reaches: the pickers (Qt's own unless
  // replaced), the board that OK shows the options on, and the panel's side
  // (backlight mode, ticket preview).
  void setPickers(Pickers &pickers) { pickers_ = &pickers; }
  void setBoard(BoardWindow *board) { board_ = board; }
  void setHost(OptionsHost *host) { host_ = host; }
  MessageSink &messages() { return messages_; }
  Pickers &pickers() const { return *pickers_; }
  OptionsHost *host() const { return host_; }
  Options &options() { return options_; }
  const Options &options() const { return options_; }
  // Page 6, the ticket preview page, built with the dialog.
  PluginPage *page6() const { return page6_.get(); }

  // Asks for a folder: the chosen path, or empty when cancelled.
  QString GetPathString();
  // Lets the user change a colour button's colour.
  void GetBtnColor(ColorButton *button);
  // Opens Text2(i) in the desktop's file manager when it names an existing
  // folder; anything else is ignored, silently.
  void openFolder(int i);

  // The controls show the model (each time the dialog is shown).
  void showModel();
  // Every control into the model, then the enabling rules (each edit).
  void storeControls();
  // Carries the options onto the board: labels, cell colours, stop-name
  // colours and font, backlight.
  void SetProp();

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
  void loadHandler();
  void connectPickers();

  void applyRules();
  void onOption5Click(int i);
  void onCommand8Click(int i);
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
  std::unique_ptr<PluginPage> page6_;
  // True while the controls are being set from the model.
  bool showing_ = false;
  int currentPage_ = 0;

  std::array<QPushButton *, PageCount> option1_{};
  std::array<QGroupBox *, PageCount> frame1_{};
  QButtonGroup *pageGroup_ = nullptr;

  std::array<QLineEdit *, 2> text2_{};
  std::array<QPushButton *, 2> command3_{};
  std::array<QPushButton *, 2> command10_{};
  QPushButton *cmdGtfsImport_ = nullptr;

  QCheckBox *check1_ = nullptr;
  QGroupBox *frame3_ = nullptr;
  std::array<ColorButton *, 3> command5_{};
  QComboBox *combo2_ = nullptr;
  QCheckBox *check2_ = nullptr;
  QGroupBox *frame4_ = nullptr;
  std::array<QRadioButton *, 8> option3_{};
  std::array<QGroupBox *, 3> frame6_{};
  std::array<QLineEdit *, 3> txtSelectPanel_{};
  std::array<QPushButton *, 3> command6_{};

  std::array<ColorButton *, 3> command8_{};
  DigitCell *m_Degit1_ = nullptr;
  std::array<QCheckBox *, 5> check3_{};
  std::array<QComboBox *, 5> combo4_{};

  std::array<ColorButton *, 2> command9_{};
  QComboBox *combo3_ = nullptr;
  QCheckBox *check4_ = nullptr;

  std::array<QLineEdit *, SoundCount> txtSelectSound_{};
  std::array<QPushButton *, SoundCount> cmdSelectSound_{};
  std::array<QRadioButton *, 4> option2_{};
  std::array<QRadioButton *, 2> option5_{};
  std::array<QRadioButton *, 2> option6_{};
  std::array<QRadioButton *, 2> option7_{};
  std::array<QGroupBox *, 2> frame2_{};
  QComboBox *combo1_ = nullptr;

  QPushButton *command4_ = nullptr;
};

} // namespace soratobi
