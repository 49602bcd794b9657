#pragma once

#include "options/Options.h"
#include "panel/FareUpdate.h"
#include "panel/KeypadEntry.h"
#include "panel/ReverseScrollBar.h"

#include <QRegion>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <span>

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
class RouteTable;
class TicketPreview;
class SoundPlayer;
class UiWait;
class Announcements;

// The options of the ticket preview page that the board update reads at
// each drawing.
struct TicketPreviewOptions {
  bool use = false;                                             // chkUseSeiriPrev
  QString pluginPath;                                           // txtSeiriPlgDir
  FareUpdate::DateMode dateMode = FareUpdate::DateMode::System; // Option4(0..2)
  QString fixedDate;                                            // Label10, yyyy/mm/dd
};

// What the ticket plug-in draws a ticket from; the texts are code page 932
// byte strings.
struct TicketDrawing {
  QString pluginPath;
  QByteArray stopName;
  QByteArray date;
  QByteArray time;
  int32_t routeNo = 0;
  int16_t ticketNo = 0;
  int16_t stopNo = 0;
  int16_t companyIndex = -1;
};

// Everything the panel works on, owned by the simulator (or by a test).
struct PanelServices {
  UiWait *wait = nullptr;
  const Clock *clock = nullptr;
  RouteTable *route = nullptr;
  BoardWindow *board = nullptr;
  // The options the panel reads at each use; editOptions opens the options
  // dialog over them and returns when it is closed.
  Options *options = nullptr;
  std::function<void()> editOptions;
  SoundPlayer *sound = nullptr;
  Announcements *tape = nullptr;
  // The program file's base name ("472") and version ("4.0.0").
  QString baseName;
  QString version;
  // Draws a ticket into the preview's image (the plug-in's drawing call).
  std::function<void(QImage &surface, const TicketDrawing &drawing)> drawSeiriken;
};

// The driver's control panel "集中操作盤": a fixed tool window that is not
// listed in the task bar. On the left the route entry (digit lists or
// keypad) with Reset; in the middle the display clear, the step buttons and
// the announcements; on the right the backlight, the scroll sliders with
// the late-night fare, the settings and version buttons and the opener of
// the ticket preview beside the panel. Closing it asks first and then ends
// the program.
class ControlPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr int ClientWidth = 353;
  static constexpr int ClientWidthOpen = 594; // with the ticket preview open
  static constexpr int ClientHeight = 173;
  static constexpr int KeypadKeys = 12;
  static constexpr int TwipsPerPixel = 15;
  static inline const QString AppTitle = QStringLiteral("ソラトビRod4");
  static inline const QString RouteSelecting = QStringLiteral("系統選別中");
  static constexpr int LampTestMs = 3000;

  explicit ControlPanel(MessageSink &messages, QWidget *parent = nullptr);
  ~ControlPanel() override;

  // Hands in what the panel works on; before it the trip controls do
  // nothing. Call once, before the panel is first shown.
  void attach(PanelServices services);

  // Runs once the user has confirmed the end of the program.
  void setShutdownHandler(std::function<void()> handler) { shutdown_ = std::move(handler); }

  // The backlight group "バックライト": OFF, ON1 and ON2, one always chosen.
  QGroupBox *Frame2() const { return frame2_; }
  QPushButton *Option4(int i) const { return option4_.at(i); }
  // Applies backlight mode index (0 OFF, 1 ON1, 2 ON2) to the board; the
  // buttons and the options' apply step both come here.
  void Option4_Click(int index);
  void setBacklightHandler(std::function<void(int)> handler) { backlight_ = std::move(handler); }

  // Entry panels: Frame1(0) the digit lists, Frame1(1) the keypad.
  QGroupBox *Frame1(int i) const { return frame1_.at(i); }
  QListWidget *List2(int i) const { return list2_.at(i); }
  QListWidget *List3(int i) const { return list3_.at(i); }
  QPushButton *CommandButton1(int i) const { return keypad_.at(i); }
  QLabel *Label2(int i) const { return label2_.at(i); }
  QLabel *Label9() const { return label9_; }
  QPushButton *Command1(int i) const { return command1_.at(i); }
  // The panel in front (0 lists, 1 keypad), and the one last sent back.
  int frontEntryPanel() const;
  int16_t EntryPanelMode() const { return entryPanelMode_; }
  int16_t KeypadTarget() const { return keypadEntry_.target(); }
  const QString &RouteSetDate() const { return routeSetDate_; }
  const QRegion &KeypadShape(int i) const { return keypadShapes_.at(i); }

  QPushButton *Check1() const { return check1_; }
  QPushButton *Command2(int i) const { return command2_.at(i); }
  QGroupBox *grpM_Tape() const { return grpM_Tape_; }
  QPushButton *cmdTapeBack() const { return cmdTapeBack_; }
  QPushButton *cmdTapeNext() const { return cmdTapeNext_; }
  QPushButton *cmdTapeStop() const { return cmdTapeStop_; }
  QPushButton *cmdTapeSet() const { return cmdTapeSet_; }
  QGroupBox *Frame6() const { return frame6_; }
  QLabel *Label3(int i) const { return label3_.at(i); }
  ReverseScrollBar *HScroll1(int i) const { return hscroll1_.at(i); }
  QLabel *Label1(int i) const { return label1_.at(i); }
  QCheckBox *Check2() const { return check2_; }
  QPushButton *Command4() const { return command4_; }
  QPushButton *Command8() const { return command8_; }
  QPushButton *Check4() const { return check4_; }
  QLabel *Label4() const { return label4_; }
  TicketPreview *picSeirikenPrev() const { return picSeirikenPrev_; }
  QComboBox *Combo1() const { return combo1_; }
  QMenu *MnuHide() const { return mnuHide_; }
  QAction *MnuHideCopy() const { return mnuHideCopy_; }

  // Handlers; indexed collections share one handler that takes the index.
  void CommandButton1_Click(int index);
  void List2_Click(int index);
  void List3_Click(int index);
  void Frame1_DblClick(int index);
  void Command1_Click(int index);
  void Command2_Click(int index);
  void cmdTapeNext_Click();
  void cmdTapeBack_Click();
  void cmdTapeStop_Click();
  void cmdTapeSet_Click();
  void Check1_Click();
  void HScroll1_Change(int index);
  void Check4_Click();
  void MnuHideCopy_Click();
  void Command4_Click();
  void Command8_Click();

  // Brings the board up to date for RouteTable entry n (1..301). The
  // failure's description when a late-night fare overflows or an index is
  // out of range; the writes before it stay on the board.
  [[nodiscard]] std::optional<QString> DispData(int16_t n);

  // The panel's state that the settings file keeps, and back.
  void storeState(Options::ControlPanel &state) const;
  void restoreState(const Options::ControlPanel &state);

  // The load handler: the board's title, the keypad shapes and the speech
  // component. Runs when the panel is first shown.
  void Form_Load();
  // Releases the twelve keypad shapes (shutdown).
  void ReleaseKeypadShapes();

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void buildBacklightGroup();
  void buildListPanel();
  void buildKeypadPanel();
  void buildTripControls();
  void buildTapeGroup();
  void buildFrame6();
  void buildPreviewArea();
  void orderTabs();
  void CreateKeypadShapes();

  bool attached() const { return svc_.route != nullptr; }
  void playS1(int soundBox);
  void showResetMessage(const QString &text);
  void reportUpdateFailure(const std::optional<QString> &failure);
  QString listDigits(std::span<QListWidget *const> lists) const;
  FareUpdate::InfoDigits infoDigits() const;
  TicketPreviewOptions previewOptions() const;
  void setPreviewOpen(bool open);
  void keepPreviewOnScreen(bool open);
  // What only the open panel shows, beyond the closed panel's right edge.
  std::array<QWidget *, 3> previewParts() const;

  MessageSink &messages_;
  PanelServices svc_;
  QString japanese_; // the face of the Japanese captions
  std::function<void()> shutdown_;
  bool loaded_ = false;
  bool resetRunning_ = false;
  int previewShift_ = 0; // how far the open preview moved the panel left

  QGroupBox *frame2_ = nullptr;
  std::array<QPushButton *, 3> option4_{};
  QButtonGroup *option4Group_ = nullptr;
  std::function<void(int)> backlight_;

  std::array<QGroupBox *, 2> frame1_{};
  std::array<QListWidget *, 5> list2_{};
  std::array<QListWidget *, 3> list3_{};
  QFrame *picture1_ = nullptr;
  std::array<QPushButton *, 2> command1_{};
  std::array<QPushButton *, KeypadKeys> keypad_{};
  std::array<QRegion, KeypadKeys> keypadShapes_;
  std::array<QLabel *, 3> label2_{};
  QLabel *label9_ = nullptr;
  KeypadEntry keypadEntry_;
  int16_t entryPanelMode_ = 0;
  QString routeSetDate_;

  QPushButton *check1_ = nullptr;
  std::array<QPushButton *, 2> command2_{};
  QGroupBox *grpM_Tape_ = nullptr;
  QPushButton *cmdTapeBack_ = nullptr;
  QPushButton *cmdTapeNext_ = nullptr;
  QPushButton *cmdTapeStop_ = nullptr;
  QPushButton *cmdTapeSet_ = nullptr;
  QGroupBox *frame6_ = nullptr;
  std::array<QLabel *, 2> label3_{};
  std::array<ReverseScrollBar *, 2> hscroll1_{};
  std::array<QLabel *, 2> label1_{};
  QCheckBox *check2_ = nullptr;
  QPushButton *command4_ = nullptr;
  QPushButton *command8_ = nullptr;
  QPushButton *check4_ = nullptr;
  QLabel *label4_ = nullptr;
  TicketPreview *picSeirikenPrev_ = nullptr;
  QComboBox *combo1_ = nullptr;
  QMenu *mnuHide_ = nullptr;
  QAction *mnuHideCopy_ = nullptr;
};

} // namespace soratobi
