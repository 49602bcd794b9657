#pragma once

#include "options/Options.h"
#include "panel/KeypadEntry.h"
#include "panel/PanelActions.h"
#include "panel/ReverseScrollBar.h"
#include "panel/RouteEntryPanels.h"
#include "panel/TicketPreviewArea.h"
#include "trip/TripAction.h"
#include "trip/TripPanel.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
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
  // Opens the announcement editor on the announcement file of the route
  // number entered.
  std::function<void(const QString &routeNumber)> editAnnouncements;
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
// the program. The route entry (RouteEntryPanels) and the ticket preview
// (TicketPreviewArea) are parts of their own; every press a trip action
// stands for goes through its PanelActions.
class ControlPanel : public QWidget, public TripPanel {
  Q_OBJECT
public:
  static constexpr int ClientWidth = 353;
  static constexpr int ClientWidthOpen = 594; // with the ticket preview open
  static constexpr int ClientHeight = 173;
  static constexpr int KeypadKeys = RouteEntryPanels::KeypadKeys;
  static constexpr int TwipsPerPixel = 15;

  explicit ControlPanel(MessageSink &messages, QWidget *parent = nullptr);
  ~ControlPanel() override;

  // Hands in what the panel works on; before it the trip controls do
  // nothing. Call once, before the panel is first shown.
  void attach(PanelServices services);

  // Runs once the user has confirmed the end of the program.
  void setShutdownHandler(std::function<void()> handler) { shutdown_ = std::move(handler); }

  // The backlight buttons OFF, ON1 and ON2, one always chosen.
  QPushButton *backlightButton(int i) const { return backlightButtons_.at(size_t(i)); }
  // Applies backlight mode index (0 OFF, 1 ON1, 2 ON2) to the board; the
  // buttons and the options' apply step both come here.
  void setBacklight(int index);
  void setBacklightHandler(std::function<void(int)> handler) { backlight_ = std::move(handler); }

  // The route entry: the digit lists (0) and the keypad (1), one in front.
  RouteEntryPanels &routeEntry() const { return *routeEntry_; }
  QPushButton *keypadKey(int i) const;
  QPushButton *resetButton(int i) const;
  int frontEntryPanel() const;

  QPushButton *clearDisplayButton() const { return clearDisplayButton_; }
  QPushButton *stepBackButton() const { return stepButtons_[0]; }
  QPushButton *stepForwardButton() const { return stepButtons_[1]; }
  QGroupBox *announcementGroup() const { return announcementGroup_; }
  ReverseScrollBar *scrollSlider(int i) const { return scrollSliders_.at(size_t(i)); }
  QCheckBox *lateNightBox() const { return lateNightBox_; }
  TicketPreview *ticketPreview() const;
  QComboBox *companyList() const;
  // The ticket preview beside the panel, with its opener.
  TicketPreviewArea &previewArea() const { return *previewArea_; }

  // Every press of the driver's that a trip action stands for goes through
  // here, whoever makes it: the panel's buttons and keys, perform() for trip
  // scripts, a remote control.
  PanelActions &actions() const { return *actions_; }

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
  void copyTicket();
  void openOptions();
  void showVersion();
  // アナウンス編集...: the announcement editor on the route entered on the
  // entry panel in front (the panel's menu, also on its announcement group).
  void editAnnouncements();
  static inline const QString EditAnnouncementsCaption = QStringLiteral("アナウンス編集...");

  // Presses what the driver presses for action, through actions(): the same
  // button or key as the driver would, so a press the panel would not take
  // (a disabled button, anything during a Reset's lamp test) changes
  // nothing. A Reset enters its route and section on the entry panel in
  // front first, as digits chosen in the lists or typed on the keypad
  // (without them it resets with what is entered); the toggles press their
  // switch, the backlight its mode's button. End presses nothing.
  void perform(const TripAction &action);
  // Told of every press of the driver's that a trip action stands for, as
  // it is made (before anything it starts waits), however it was made
  // (click, key, assistive action, perform()); a Reset with the route and
  // section entered. The time of the action is left at 0. Steps an
  // announcement makes by itself and presses the panel does not take are
  // not told. (More observers connect to actions().pressed.)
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
  Options::ControlPanel state() const;
  void restoreState(const Options::ControlPanel &state);

  // The load handler: the board's title, the keypad shapes and the speech
  // component. Runs when the panel is first shown.
  void loadOnFirstShow();
  // Releases the twelve keypad shapes (shutdown).
  void releaseKeypadShapes();

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  void buildBacklightGroup();
  void buildTripControls();
  void buildAnnouncementGroup();
  void buildScrollGroup();
  void bindActions();
  void orderTabs();
  void nameParts();

  bool attached() const { return svc_.board != nullptr; }

  MessageSink &messages_;
  PanelServices svc_;
  QString japanese_; // the face of the Japanese captions
  std::function<void()> shutdown_;
  ActionObserver observer_;
  bool loaded_ = false;

  QGroupBox *backlightGroup_ = nullptr;
  std::array<QPushButton *, 3> backlightButtons_{};
  QButtonGroup *backlightButtonGroup_ = nullptr;
  std::function<void(int)> backlight_;

  RouteEntryPanels *routeEntry_ = nullptr;
  PanelActions *actions_ = nullptr;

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
  TicketPreviewArea *previewArea_ = nullptr;
};

} // namespace soratobi
