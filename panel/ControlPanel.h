#pragma once

#include "options/Options.h"
#include "panel/KeypadEntry.h"
#include "panel/ReverseScrollBar.h"
#include "trip/TripAction.h"
#include "trip/TripPanel.h"

#include <QRegion>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <span>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace soratobi {

class Clock;
class BoardWindow;
class MessageSink;
class TicketPreview;
class TripController;
class Announcements;

// Everything the panel works on, owned by the simulator (or by a test).
struct PanelServices {
  // The trip the panel's trip controls drive.
  TripController *trip = nullptr;
  const Clock *clock = nullptr;
  BoardWindow *board = nullptr;
  // Opens the options dialog and returns when it is closed.
  std::function<void()> editOptions;
  // The announcements, whose group on the panel they enable.
  Announcements *tape = nullptr;
  // The program file's base name ("472") and version ("4.0.0").
  QString baseName;
  QString version;
  // Draws a ticket into the preview's image (the plug-in's drawing call).
  std::function<void(QImage &surface, const TicketDrawing &drawing)> drawTicket;
};

// The driver's control panel "集中操作盤": a fixed tool window that is not
// listed in the task bar. On the left the route entry (digit lists or
// keypad) with Reset; in the middle the display clear, the step buttons and
// the announcements; on the right the backlight, the scroll sliders with
// the late-night fare, the settings and version buttons and the opener of
// the ticket preview beside the panel. Closing it asks first and then ends
// the program.
class ControlPanel : public QWidget, public TripPanel {
  Q_OBJECT
public:
  static constexpr int ClientWidth = 353;
  static constexpr int ClientWidthOpen = 594; // with the ticket preview open
  static constexpr int ClientHeight = 173;
  static constexpr int KeypadKeys = 12;
  static constexpr int TwipsPerPixel = 15;

  explicit ControlPanel(MessageSink &messages, QWidget *parent = nullptr);
  ~ControlPanel() override;

  // Hands in what the panel works on; before it the trip controls do
  // nothing. Call once, before the panel is first shown.
  void attach(PanelServices services);

  // Runs once the user has confirmed the end of the program.
  void setShutdownHandler(std::function<void()> handler) { shutdown_ = std::move(handler); }

  // The backlight group "バックライト": OFF, ON1 and ON2, one always chosen.
  QGroupBox *backlightGroup() const { return backlightGroup_; }
  QPushButton *backlightButton(int i) const { return backlightButtons_.at(i); }
  // Applies backlight mode index (0 OFF, 1 ON1, 2 ON2) to the board; the
  // buttons and the options' apply step both come here.
  void setBacklight(int index);
  void setBacklightHandler(std::function<void(int)> handler) { backlight_ = std::move(handler); }

  // Entry panels: entryPanel(0) the digit lists, entryPanel(1) the keypad.
  QGroupBox *entryPanel(int i) const { return entryPanels_.at(i); }
  QListWidget *routeDigitList(int i) const { return routeDigitLists_.at(i); }
  QListWidget *sectionDigitList(int i) const { return sectionDigitLists_.at(i); }
  QPushButton *keypadKey(int i) const { return keypadKeys_.at(i); }
  // The keypad's window: keypadText(0) the route, (1) the dash, (2) the
  // section.
  QLabel *keypadText(int i) const { return keypadTexts_.at(i); }
  QLabel *keypadWindow() const { return keypadWindow_; }
  QPushButton *resetButton(int i) const { return resetButtons_.at(i); }
  // The panel in front (0 lists, 1 keypad), and the one last sent back.
  int frontEntryPanel() const;
  int16_t entryPanelMode() const { return entryPanelMode_; }
  int16_t keypadTarget() const { return keypadEntry_.target(); }
  // The date the ticket preview keeps from the last good Reset.
  QString routeSetDate() const;
  const QRegion &keypadShape(int i) const { return keypadShapes_.at(i); }

  QPushButton *clearDisplayButton() const { return clearDisplayButton_; }
  QPushButton *stepBackButton() const { return stepButtons_[0]; }
  QPushButton *stepForwardButton() const { return stepButtons_[1]; }
  QGroupBox *announcementGroup() const { return announcementGroup_; }
  QPushButton *announceBackButton() const { return announceBackButton_; }
  QPushButton *announceNextButton() const { return announceNextButton_; }
  QPushButton *stopAnnouncementButton() const { return stopAnnouncementButton_; }
  QPushButton *adjustVoiceButton() const { return adjustVoiceButton_; }
  QGroupBox *scrollGroup() const { return scrollGroup_; }
  QLabel *scrollCaption(int i) const { return scrollCaptions_.at(i); }
  ReverseScrollBar *scrollSlider(int i) const { return scrollSliders_.at(i); }
  QLabel *scrollValue(int i) const { return scrollValues_.at(i); }
  QCheckBox *lateNightBox() const { return lateNightBox_; }
  QPushButton *settingsButton() const { return settingsButton_; }
  QPushButton *versionButton() const { return versionButton_; }
  QPushButton *previewOpener() const { return previewOpener_; }
  QLabel *previewCaption() const { return previewCaption_; }
  TicketPreview *ticketPreview() const { return ticketPreview_; }
  QComboBox *companyList() const { return companyList_; }
  QMenu *ticketMenu() const { return ticketMenu_; }
  QAction *copyTicketAction() const { return copyTicketAction_; }

  // What the controls do; the trip's controls forward to the trip
  // controller. The keypad's key index is a digit or KeypadEntry's route and
  // section keys; an entry panel index is 0 (lists) or 1 (keypad).
  void pressKeypadKey(int index);
  void chooseRouteDigit(int list);
  void chooseSectionDigit(int list);
  // The double-clicked panel goes to the back, the other one to the front.
  void sendEntryPanelBack(int entryPanel);
  void resetFrom(int entryPanel);
  void stepBack();
  void stepForward();
  void announceNext();
  void announceBack();
  void stopAnnouncement();
  void adjustVoice();
  void toggleDisplayClear();
  // Both slider values go to the stop-name display (0 speed, 1 pause).
  void scrollSettingChanged(int slider);
  void togglePreview();
  void copyTicket();
  void openOptions();
  void showVersion();

  // Presses what the driver presses for action, through the same button or
  // key as the driver would, so a press the panel would not take (a
  // disabled button, anything during a Reset's lamp test) changes nothing.
  // A Reset enters its route and section on the entry panel in front
  // first, as digits chosen in the lists or typed on the keypad (without
  // them it resets with what is entered); the toggles press their switch,
  // the backlight its mode's button. End presses nothing.
  void perform(const TripAction &action);
  // Told of every press of the driver's that a trip action stands for, as
  // it is made (before anything it starts waits), however it was made
  // (click, key, assistive action, perform()); a Reset with the route and
  // section entered. The time of the action is left at 0. Steps an
  // announcement makes by itself and presses the panel does not take are
  // not told.
  using ActionObserver = std::function<void(const TripAction &action)>;
  void setActionObserver(ActionObserver observer) { observer_ = std::move(observer); }

  // The trip controls and the ticket preview as the trip controller
  // switches and draws them.
  void enableTripButtons() override;
  void lockForClearedDisplay() override;
  void unlockAfterClearedDisplay(bool announcementsUsable) override;
  void clearTicket() override;
  void drawTicket(const TicketDrawing &drawing) override;
  int ticketCompany() const override;

  // The panel's state that the settings file keeps, and back.
  void storeState(Options::ControlPanel &state) const;
  void restoreState(const Options::ControlPanel &state);

  // The load handler: the board's title, the keypad shapes and the speech
  // component. Runs when the panel is first shown.
  void loadOnFirstShow();
  // Releases the twelve keypad shapes (shutdown).
  void releaseKeypadShapes();

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void buildBacklightGroup();
  void buildListPanel();
  void buildKeypadPanel();
  void buildTripControls();
  void buildAnnouncementGroup();
  void buildScrollGroup();
  void buildPreviewArea();
  void orderTabs();
  void createKeypadShapes();

  bool attached() const { return svc_.board != nullptr; }
  // A click on button tells the observer of kind before the handler runs.
  void onPress(QAbstractButton *button, TripAction::Kind kind, std::function<void()> handler);
  void tell(const TripAction &action) const;
  void tell(TripAction::Kind kind) const;
  // What a Reset from entry panel would take, as its action.
  TripAction resetEntered(int entryPanel) const;
  void performReset(const TripAction &action);
  void enterRoute(int entryPanel, const QString &route);
  void enterSection(int entryPanel, int section);
  // Chooses digits in lists, the last digit in the last list, the lists
  // before them without a choice; each list changed runs chosen(list) as a
  // click on it would.
  static void chooseDigits(std::span<QListWidget *const> lists, const QString &digits,
                           const std::function<void(int list)> &chosen);
  QString listDigits(std::span<QListWidget *const> lists) const;
  void setPreviewOpen(bool open);
  void keepPreviewOnScreen(bool open);
  // What only the open panel shows, beyond the closed panel's right edge.
  std::array<QWidget *, 3> previewParts() const;

  MessageSink &messages_;
  PanelServices svc_;
  QString japanese_; // the face of the Japanese captions
  std::function<void()> shutdown_;
  ActionObserver observer_;
  bool loaded_ = false;
  int previewShift_ = 0; // how far the open preview moved the panel left

  QGroupBox *backlightGroup_ = nullptr;
  std::array<QPushButton *, 3> backlightButtons_{};
  QButtonGroup *backlightButtonGroup_ = nullptr;
  std::function<void(int)> backlight_;

  std::array<QGroupBox *, 2> entryPanels_{};
  std::array<QListWidget *, 5> routeDigitLists_{};
  std::array<QListWidget *, 3> sectionDigitLists_{};
  QFrame *entryDivider_ = nullptr;
  std::array<QPushButton *, 2> resetButtons_{};
  std::array<QPushButton *, KeypadKeys> keypadKeys_{};
  std::array<QRegion, KeypadKeys> keypadShapes_;
  std::array<QLabel *, 3> keypadTexts_{};
  QLabel *keypadWindow_ = nullptr;
  KeypadEntry keypadEntry_;
  int16_t entryPanelMode_ = 0;

  QPushButton *clearDisplayButton_ = nullptr;
  std::array<QPushButton *, 2> stepButtons_{};
  QGroupBox *announcementGroup_ = nullptr;
  QPushButton *announceBackButton_ = nullptr;
  QPushButton *announceNextButton_ = nullptr;
  QPushButton *stopAnnouncementButton_ = nullptr;
  QPushButton *adjustVoiceButton_ = nullptr;
  QGroupBox *scrollGroup_ = nullptr;
  std::array<QLabel *, 2> scrollCaptions_{};
  std::array<ReverseScrollBar *, 2> scrollSliders_{};
  std::array<QLabel *, 2> scrollValues_{};
  QCheckBox *lateNightBox_ = nullptr;
  QPushButton *settingsButton_ = nullptr;
  QPushButton *versionButton_ = nullptr;
  QPushButton *previewOpener_ = nullptr;
  QLabel *previewCaption_ = nullptr;
  TicketPreview *ticketPreview_ = nullptr;
  QComboBox *companyList_ = nullptr;
  QMenu *ticketMenu_ = nullptr;
  QAction *copyTicketAction_ = nullptr;
};

} // namespace soratobi
