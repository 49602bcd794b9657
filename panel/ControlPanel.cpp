/*
 * Builds the control panel's window and joins its controls to the trip controller, the board and
 * the announcement tape. The constructor creates and places the controls first, then binds, orders
 * and names them, because those last steps use the finished pointers. The services arrive
 * afterwards through attach(), so handlers test for a service when they run, not when they are
 * connected. Trip and backlight buttons go through PanelActions, which calls back into the small
 * methods here and reports each press to the observer. Enabling, locking and ticket drawing are
 * driven from outside, and state() and restoreState() carry the panel to and from the options.
 */
#include "panel/ControlPanel.h"

#include "board/BoardFaces.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/ButtonAccessible.h"
#include "common/Clock.h"
#include "common/MessageSink.h"
#include "panel/FlatButton.h"
#include "panel/LinedGroupBox.h"
#include "panel/NarrowScrollBar.h"
#include "panel/PanelKeyboard.h"
#include "panel/PanelLooks.h"
#include "panel/ReverseScrollBar.h"
#include "panel/TicketPreview.h"
#include "panel/TitleFaceGroupBox.h"
#include "panel/VersionDialog.h"
#include "panel/VersionText.h"
#include "sound/AnnouncementGroupWidgets.h"
#include "sound/Announcements.h"
#include "stopname/StopNameDisplay.h"
#include "trip/RouteEntry.h"
#include "trip/TripController.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace soratobi {

using namespace PanelLooks;

namespace {

// The panel is a window of its own: assistive technology lists it as one
// (a frame), not as a filler inside another.
QAccessibleInterface *panelWindowFactory(const QString &, QObject *object) {
  // Qt offers the factory objects of other classes too, so the cast picks out the panel alone.
  if (auto *panel = qobject_cast<ControlPanel *>(object))
    return new QAccessibleWidget(panel, QAccessible::Window);
  // Null means "not mine": Qt goes on to its other factories, and ordinary widgets keep their
  // usual interface.
  return nullptr;
}

} // namespace

// With CustomizeWindowHint the window gets just the decorations named here: title, system menu and
// close button, without minimise or maximise.
ControlPanel::ControlPanel(MessageSink &messages, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      messages_(messages) {
  // Accessibility factories are registered for the whole process, so a local static runs the
  // installation for the first panel only, however many are built.
  static const bool installed = [] {
    QAccessible::installFactory(panelWindowFactory);
    return true;
  }();
  Q_UNUSED(installed);
  setWindowTitle(QStringLiteral("集中操作盤"));
  setFixedSize(ClientWidth, ClientHeight);
  setAutoFillBackground(true);
  // Child widgets without colours of their own inherit this palette, so a control that should not
  // sit on black must be given its own.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  // Looked up before any control is built, because the builders below hand this family to the
  // captions they create.
  japanese_ = BoardFaces::firstInstalled(BoardFaces::defaultStandIns());
  routeEntry_ = new RouteEntryPanels(*this, japanese_);
  actions_ = new PanelActions(this);
  buildTripControls();
  buildAnnouncementGroup();
  buildBacklightGroup();
  buildScrollGroup();
  // The two sizes are the window's with the preview closed and with it open; only the width
  // differs.
  previewArea_ = new TicketPreviewArea(*this, {ClientWidth, ClientHeight},
                                       {ClientWidthOpen, ClientHeight}, japanese_);
  // Must follow all the build steps: binding, tab order and naming take the control pointers as
  // they are at this moment.
  bindActions();
  orderTabs();
  nameParts();
  new PanelKeyboard(*this);
}

// The names tests and assistive tools find the panel's controls by.
void ControlPanel::nameParts() {
  // The list copies the pointers when it is made and the loop uses each one unchecked, so a
  // control added here has to be created earlier in the constructor.
  const std::initializer_list<std::pair<QObject *, const char *>> parts{
      {clearDisplayButton_, "clearDisplayButton"},
      {stepButtons_[0], "stepBackButton"},
      {stepButtons_[1], "stepForwardButton"},
      {announcementGroup_, "announcementGroup"},
      {announceBackButton_, "announceBackButton"},
      {announceNextButton_, "announceNextButton"},
      {stopAnnouncementButton_, "stopAnnouncementButton"},
      {adjustVoiceButton_, "adjustVoiceButton"},
      {backlightGroup_, "backlightGroup"},
      {backlightButtons_[0], "backlightOff"},
      {backlightButtons_[1], "backlightOn1"},
      {backlightButtons_[2], "backlightOn2"},
      {scrollGroup_, "scrollGroup"},
      {scrollCaptions_[0], "scrollSpeedCaption"},
      {scrollCaptions_[1], "scrollWaitCaption"},
      {scrollSliders_[0], "scrollSpeedSlider"},
      {scrollSliders_[1], "scrollWaitSlider"},
      {scrollValues_[0], "scrollSpeedValue"},
      {scrollValues_[1], "scrollWaitValue"},
      {lateNightBox_, "lateNightBox"},
      {settingsButton_, "settingsButton"},
      {versionButton_, "versionButton"},
      {previewArea_->opener(), "previewOpener"},
      {previewArea_->caption(), "previewCaption"},
      {previewArea_->preview(), "ticketPreview"},
      {previewArea_->companyList(), "companyList"},
      {previewArea_->menu(), "ticketMenu"},
      {previewArea_->copyAction(), "copyTicketAction"}};
  for (const auto &[part, name] : parts)
    part->setObjectName(QLatin1String(name));
}

ControlPanel::~ControlPanel() = default;

// May run after the window's state was restored. What the controls already show is therefore
// handed to the new trip here, not only on later changes.
void ControlPanel::attach(PanelServices services) {
  svc_ = std::move(services);
  routeEntry_->setTrip(svc_.trip);
  // The box's toggled handler does nothing without a trip. If the box was ticked before attach(),
  // this line is what brings the late-night state to the trip.
  if (svc_.trip)
    svc_.trip->setLateNight(lateNightBox_->isChecked());
  // The buttons are listed next before back, the reverse of their order on the panel; keep the
  // order when editing, since only the position tells them apart.
  if (svc_.tape)
    svc_.tape->setGroupView(tapeGroupViewFor(
        announcementGroup_,
        {announceNextButton_, announceBackButton_, stopAnnouncementButton_, adjustVoiceButton_},
        this));
}

// ---------------------------------------------------------------- layout

void ControlPanel::buildTripControls() {
  clearDisplayButton_ = inFace(
      ButtonAccessible::actAsClick(new QPushButton(this), QStringLiteral("表示消去")), japanese_);
  // Checkable because the pressed-in state is the setting itself: toggleDisplayClear() reads it.
  // The button stays disabled until enableTripButtons().
  clearDisplayButton_->setCheckable(true);
  clearDisplayButton_->setGeometry(142, 5, 85, 25);
  clearDisplayButton_->setEnabled(false);

  // Index 0 is back and 1 is forward here, in stepButtons_, in the names and in the bindings.
  const QString steps[2] = {QStringLiteral("データ戻し"), QStringLiteral("データ送り")};
  const QRect stepPlaces[2] = {{138, 33, 43, 50}, {182, 33, 46, 50}};
  for (int i = 0; i < 2; ++i) {
    auto *step = inFace(new FlatButton(steps[i], colouredButton(StepYellow), this), japanese_);
    // The captions are too long for buttons 43 and 46 pixels wide, so they may break into lines.
    step->setCaptionWraps(true);
    step->setGeometry(stepPlaces[i]);
    stepButtons_[i] = step;
    stepButtons_[i]->setEnabled(false);
  }

  settingsButton_ = inFace(new QPushButton(QStringLiteral("設定..."), this), japanese_);
  settingsButton_->setGeometry(230, 150, 56, 20);
  // Connected directly and not through PanelActions, so the observer hears nothing of the settings
  // and version buttons.
  connect(settingsButton_, &QPushButton::clicked, this, &ControlPanel::openOptions);
  versionButton_ = inFace(new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this), japanese_);
  versionButton_->setGeometry(286, 150, 58, 20);
  connect(versionButton_, &QPushButton::clicked, this, &ControlPanel::showVersion);
}

// Buttons and group are disabled separately. Qt keeps a button that was disabled itself disabled
// when its group is enabled again, so locking and unlocking the group leaves each button's own
// state as it was.
void ControlPanel::buildAnnouncementGroup() {
  auto *announcementGroup = new TitleFaceGroupBox(Announcements::CaptionUnavailable, this);
  announcementGroup->setTitleFamily(japanese_);
  announcementGroup_ = announcementGroup;
  announcementGroup_->setGeometry(139, 84, 86, 85);
  setTextColour(announcementGroup_, Qt::white);
  // The buttons' dark captions are their own, not the group's white.
  announceBackButton_ =
      inFace(new FlatButton(QStringLiteral("戻し"), colouredButton(TapeGreen), announcementGroup_),
             japanese_);
  announceBackButton_->setGeometry(4, 18, 38, 30);
  announceNextButton_ =
      inFace(new FlatButton(QStringLiteral("送り"), colouredButton(TapeGreen), announcementGroup_),
             japanese_);
  announceNextButton_->setGeometry(44, 18, 38, 30);
  stopAnnouncementButton_ =
      new FlatButton(QStringLiteral("■"), colouredButton(KeyGrey), announcementGroup_);
  stopAnnouncementButton_->setGeometry(4, 52, 38, 26);
  adjustVoiceButton_ =
      inFace(new FlatButton(QStringLiteral("調整"), colouredButton(KeyGrey), announcementGroup_),
             japanese_);
  adjustVoiceButton_->setGeometry(44, 52, 38, 26);
  for (QPushButton *b :
       {announceBackButton_, announceNextButton_, stopAnnouncementButton_, adjustVoiceButton_})
    b->setEnabled(false);
  announcementGroup_->setEnabled(false);
  // The only button of this group that bindActions() leaves out, so a press goes straight to the
  // trip without reaching the observer.
  connect(adjustVoiceButton_, &QPushButton::clicked, this, &ControlPanel::adjustVoice);
}

// The index 0, 1, 2 of a button is also its id in the button group and the backlight mode passed
// to setBacklight(), matching Options::Off, On1 and On2.
void ControlPanel::buildBacklightGroup() {
  auto *backlightGroup =
      new LinedGroupBox(QStringLiteral("バックライト"), QColor(0x80, 0x80, 0x80), this);
  backlightGroup->setTitleFamily(japanese_);
  backlightGroup_ = backlightGroup;
  backlightGroup_->setGeometry(231, 4, 113, 48);
  setTextColour(backlightGroup_, Qt::white);
  backlightButtonGroup_ = new QButtonGroup(this);
  // Checking one button releases the others, and clicking the checked one leaves it checked, so
  // one mode is always selected.
  backlightButtonGroup_->setExclusive(true);
  static const char *const Captions[3] = {"OFF", "ON1", "ON2"};
  const QColor lettering[3] = {Qt::black, Qt::red, Qt::blue};
  static const int Left[3] = {5, 41, 76};
  for (int i = 0; i < 3; ++i) {
    FlatButton::Look look;
    look.face = QColor(0xd4, 0xd0, 0xc8);
    look.text = lettering[i];
    look.sinks = false;
    look.checkedFace = QColor(0xe8, 0xe8, 0xe8);
    look.checkedBevel = QColor(0x80, 0x80, 0x80);
    auto *button = ButtonAccessible::actAsClick(new FlatButton(QString(), look, backlightGroup_),
                                                QString::fromLatin1(Captions[i]));
    button->setGeometry(Left[i], 22, 34, 22);
    button->setCheckable(true);
    backlightButtonGroup_->addButton(button, i);
    backlightButtons_[i] = button;
  }
  // Done before bindActions() has connected anything, so the starting mode is shown without a call
  // of the backlight callback.
  backlightButtons_[0]->setChecked(true);
}

// The panel does not switch the light itself: the mode goes to the callback, and without one it is
// dropped.
void ControlPanel::setBacklight(int index) {
  if (backlight_)
    backlight_(index);
}

// Index 0 is the speed and 1 the wait in all the arrays here and in scrollSettingChanged(), so
// captions, sliders and values must keep the same order.
void ControlPanel::buildScrollGroup() {
  scrollGroup_ = new QGroupBox(this);
  scrollGroup_->setGeometry(230, 52, 115, 94);
  setTextColour(scrollGroup_, Qt::white, Qt::black);
  scrollCaptions_[0] =
      inFace(label(scrollGroup_, QStringLiteral("ｽｸﾛｰﾙ速度"), {4, 10, 64, 14}), japanese_);
  scrollCaptions_[1] =
      inFace(label(scrollGroup_, QStringLiteral("ｽｸﾛｰﾙ間隔"), {4, 43, 64, 14}), japanese_);
  for (QLabel *l : scrollCaptions_)
    setTextColour(l, Qt::white);

  // Right to left: moving the thumb to the right lowers the value.
  const QRect places[2] = {{8, 27, 96, 12}, {9, 60, 94, 12}};
  // The speed runs from 1 to 2000 and never reaches 0, while the wait runs from 0 to 3000.
  const int lowest[2] = {1, 0};
  const int highest[2] = {2000, 3000};
  const QRect valuePlaces[2] = {{70, 9, 38, 16}, {70, 41, 38, 16}};
  for (int i = 0; i < 2; ++i) {
    // The highest value is passed first: for the speed the left end is 2000 and the right end 1.
    auto *s = new ReverseScrollBar(highest[i], lowest[i], scrollGroup_);
    s->setGeometry(places[i]);
    s->setPalette(ownPalette()); // not the black of the frame
    // The name goes on the inner bar, since that is the widget orderTabs() puts in the tab chain.
    s->bar()->setAccessibleName(scrollCaptions_[i]->text());
    scrollSliders_[i] = s;
    // Shows the lowest value, 1 or 0, until the first valueChanged lets scrollSettingChanged()
    // write the real one.
    scrollValues_[i] = label(scrollGroup_, QString::number(lowest[i]), valuePlaces[i]);
    scrollValues_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scrollValues_[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    setTextColour(scrollValues_[i], Qt::black, Qt::white);
    // The index is captured by value because the loop variable is gone by the time a slider moves.
    connect(s, &ReverseScrollBar::valueChanged, this, [this, i] { scrollSettingChanged(i); });
  }

  lateNightBox_ = inFace(new QCheckBox(QStringLiteral("深夜料金"), scrollGroup_), japanese_);
  lateNightBox_->setGeometry(7, 75, 101, 18);
  setTextColour(lateNightBox_, QColor(255, 255, 192), QColor(0, 0, 128));
  // Restored settings switch it too, but only a click is the driver's.
  connect(lateNightBox_, &QCheckBox::toggled, this, [this](bool on) {
    // Without a trip the tick only stays in the box, and attach() passes it on later.
    if (svc_.trip)
      svc_.trip->setLateNight(on);
  });
}

TicketPreview *ControlPanel::ticketPreview() const { return previewArea_->preview(); }

QComboBox *ControlPanel::companyList() const { return previewArea_->companyList(); }

// Tab walks the panel as it is laid out: the entry panel in front with its
// Reset, the display clear, the steps, the announcements, the backlight,
// the sliders with the late-night switch, settings, version and the
// preview's opener, then the preview's company list while it is open.
// Hidden and disabled controls are passed over.
void ControlPanel::orderTabs() {
  QList<QWidget *> chain = routeEntry_->tabChain();
  chain << clearDisplayButton_ << stepButtons_[0] << stepButtons_[1] << announceBackButton_
        << announceNextButton_ << stopAnnouncementButton_ << adjustVoiceButton_;
  for (QPushButton *b : backlightButtons_)
    chain << b;
  chain << scrollSliders_[0]->bar() << scrollSliders_[1]->bar() << lateNightBox_ << settingsButton_
        << versionButton_ << previewArea_->opener() << previewArea_->companyList();
  // Each call places the second widget right after the first, so the pairs must be joined from
  // front to back: for A, B, C first A-B, then B-C.
  for (qsizetype i = 1; i < chain.size(); ++i)
    setTabOrder(chain[i - 1], chain[i]);
}

// ---------------------------------------------------------------- load, shapes, close

void ControlPanel::showEvent(QShowEvent *event) {
  // A show event comes again whenever a hidden window is shown, so loaded_ limits the loading to
  // the first one.
  QWidget::showEvent(event);
  if (loaded_)
    return;
  // Set before the loading, so a show event arriving during it cannot start it a second time.
  loaded_ = true;
  loadOnFirstShow();
}

// Runs at the first show because the services are not there yet in the constructor. attach() has
// to come before that: a board or tape attached later gets no title or speech start from here, as
// loaded_ is already set.
void ControlPanel::loadOnFirstShow() {
  if (svc_.board)
    svc_.board->setWindowTitle(QStringLiteral("ソラトビ - 型番:") + svc_.baseName);
  routeEntry_->createKeypadShapes();
  if (svc_.tape)
    svc_.tape->initSpeech();
}

void ControlPanel::releaseKeypadShapes() { routeEntry_->releaseKeypadShapes(); }

// Every attempt to close the window passes through this question, whether it comes from the title
// bar or from a call of close().
void ControlPanel::closeEvent(QCloseEvent *event) {
  Message m;
  m.title = QStringLiteral("ソラトビの終了確認");
  m.text = QStringLiteral("ソラトビを終了しますか？");
  m.buttons = Message::Buttons::YesNo;
  m.icon = Message::Icon::Question;
  m.defaultAnswer = Message::Answer::Yes;
  // Anything other than Yes keeps the window open, including an answer that is neither Yes nor No.
  if (messages_.show(m) != Message::Answer::Yes) {
    event->ignore();
    return;
  }
  event->accept();
  // Called only after the close was accepted, so a refused close never starts the shutdown.
  if (shutdown_)
    shutdown_();
}

// ---------------------------------------------------------------- route entry

void ControlPanel::pressKeypadKey(int index) { routeEntry_->pressKey(index); }

void ControlPanel::chooseRouteDigit(int list) { routeEntry_->routeDigitChosen(list); }

void ControlPanel::chooseSectionDigit(int list) { routeEntry_->sectionDigitChosen(list); }

int ControlPanel::frontEntryPanel() const { return routeEntry_->front(); }

void ControlPanel::sendEntryPanelBack(int index) { routeEntry_->sendBack(index); }

QPushButton *ControlPanel::keypadKey(int i) const { return routeEntry_->keypadKey(i); }

QPushButton *ControlPanel::resetButton(int i) const { return routeEntry_->resetButton(i); }

// Reset with what the entry panel shows: the keypad's texts, or the digits
// chosen in the lists.
void ControlPanel::resetFrom(int entryPanel) {
  // Route and section are both read from the panel given, whichever panel is in front at the time.
  if (svc_.trip)
    svc_.trip->reset(routeEntry_->routeEntered(entryPanel),
                     routeEntry_->sectionEntered(entryPanel));
}

// ---------------------------------------------------------------- trip actions

// Each kind by its control and what it does; the observer hears of every
// press the actions take.
void ControlPanel::bindActions() {
  using Kind = TripAction::Kind;
  // Evaluated when it is asked, not now: svc_ is still empty during construction. Without a trip
  // it yields false, so nothing is held back.
  actions_->setHeldBack([this] { return svc_.trip && svc_.trip->resetRunning(); });
  // In order: the Reset button of each entry panel, then how to tell the front panel, read a
  // panel's entry, write an action's entry into the panel, and start the reset.
  actions_->bindReset({{routeEntry_->resetButton(0), routeEntry_->resetButton(1)},
                       [this] { return routeEntry_->front(); },
                       [this](int panel) { return routeEntry_->entered(panel); },
                       [this](const TripAction &a) { routeEntry_->enter(a); },
                       [this](int panel) { resetFrom(panel); }});
  // Forward is the button at index 1 and back the one at index 0, so the indexes run against the
  // order of these two lines.
  actions_->bind(Kind::StepForward, stepButtons_[1], [this] { stepForward(); });
  actions_->bind(Kind::StepBack, stepButtons_[0], [this] { stepBack(); });
  actions_->bind(Kind::AnnounceNext, announceNextButton_, [this] { announceNext(); });
  actions_->bind(Kind::AnnounceBack, announceBackButton_, [this] { announceBack(); });
  actions_->bind(Kind::AnnounceStop, stopAnnouncementButton_, [this] { stopAnnouncement(); });
  actions_->bind(Kind::ClearDisplay, clearDisplayButton_, [this] { toggleDisplayClear(); });
  // The box's own toggle switches the trip (restored settings switch it
  // too, but only a click is the driver's).
  actions_->bind(Kind::LateNight, lateNightBox_, {});
  for (int mode = 0; mode < int(backlightButtons_.size()); ++mode)
    actions_->bindBacklight(mode, backlightButtons_[size_t(mode)],
                            [this, mode] { setBacklight(mode); });
  // The observer is tested at each press, so it can be set or removed after construction.
  connect(actions_, &PanelActions::pressed, this, [this](const TripAction &action) {
    if (observer_)
      observer_(action);
  });
}

// Takes the way through PanelActions instead of calling the trip directly, so the hold during a
// reset and the report to the observer apply here too.
void ControlPanel::perform(const TripAction &action) { actions_->press(action); }

// ---------------------------------------------------------------- trip

void ControlPanel::stepBack() {
  if (svc_.trip)
    svc_.trip->stepBack();
}

void ControlPanel::stepForward() {
  if (svc_.trip)
    svc_.trip->stepForward();
}

void ControlPanel::announceNext() {
  if (svc_.trip)
    svc_.trip->announceNext();
}

void ControlPanel::announceBack() {
  if (svc_.trip)
    svc_.trip->announceBack();
}

void ControlPanel::stopAnnouncement() {
  if (svc_.trip)
    svc_.trip->stopAnnouncement();
}

void ControlPanel::adjustVoice() {
  if (svc_.trip)
    svc_.trip->adjustVoice();
}

void ControlPanel::toggleDisplayClear() {
  // Has to run after the click has flipped the button: pressed in gives true and clears the
  // display, released gives false and brings it back.
  if (svc_.trip)
    svc_.trip->setDisplayCleared(clearDisplayButton_->isChecked());
}

// Undoes the disabled start state of these three buttons. The announcement group is left alone,
// since its use depends on the announcements.
void ControlPanel::enableTripButtons() {
  stepButtons_[0]->setEnabled(true);
  stepButtons_[1]->setEnabled(true);
  clearDisplayButton_->setEnabled(true);
}

// The clear button is left out on purpose of the list, because releasing it is the way back. The
// late-night box and both sliders lie inside scrollGroup_ and are locked with it.
void ControlPanel::lockForClearedDisplay() {
  for (QWidget *w : std::initializer_list<QWidget *>{routeEntry_->panel(0), routeEntry_->panel(1),
                                                     stepButtons_[0], stepButtons_[1],
                                                     announcementGroup_, scrollGroup_})
    w->setEnabled(false);
}

// The step buttons can be enabled outright, because the clear button only becomes usable together
// with them in enableTripButtons().
void ControlPanel::unlockAfterClearedDisplay(bool announcementsUsable) {
  for (QWidget *w :
       std::initializer_list<QWidget *>{routeEntry_->panel(0), routeEntry_->panel(1),
                                        stepButtons_[0], stepButtons_[1], scrollGroup_})
    w->setEnabled(true);
  // The lock does not remember whether the announcements were usable, so the caller has to say;
  // with false the group stays disabled.
  announcementGroup_->setEnabled(announcementsUsable);
}

void ControlPanel::clearTicket() { previewArea_->clear(); }

void ControlPanel::drawTicket(const TicketDrawing &drawing) {
  // The drawing service is handed over with each call, so the one attached at that time is used.
  previewArea_->draw(svc_.drawTicket, drawing);
}

int ControlPanel::ticketCompany() const { return previewArea_->company(); }

// ---------------------------------------------------------------- panel controls

void ControlPanel::scrollSettingChanged(int index) {
  // The number beside the slider follows even when nothing is attached; only the stop-name display
  // below needs the services.
  scrollValues_[index]->setText(QString::number(scrollSliders_[index]->value()));
  if (!attached())
    return;
  // The board is used without a test of its own, so attached() must not hold without one.
  StopNameDisplay *stopName = svc_.board->stopNameDisplay();
  // Both settings are sent whichever slider moved. The highest speed, 2000, fits well into 16
  // bits.
  stopName->setSpeed(int16_t(scrollSliders_[0]->value()));
  stopName->setScrollStartWait(int32_t(scrollSliders_[1]->value()));
}

void ControlPanel::copyTicket() { previewArea_->copy(); }

void ControlPanel::openOptions() {
  if (!attached())
    return;
  BoardWindow &board = *svc_.board;
  // Board and panel take no input while the options are edited. This relies on editOptions()
  // returning only once the dialog is closed, since both are enabled again right after it.
  board.setEnabled(false);
  setEnabled(false);
  if (svc_.editOptions)
    svc_.editOptions();
  board.setEnabled(true);
  setEnabled(true);
  // The stop name starts afresh in whatever the dialog set.
  if (svc_.trip)
    svc_.trip->restartStopName();
}

void ControlPanel::editAnnouncements() {
  // The editor opens on the route shown by the entry panel in front, which need not be the route
  // the trip is running.
  if (svc_.editAnnouncements)
    svc_.editAnnouncements(routeEntry_->routeEntered(frontEntryPanel()));
}

// The panel's menu: the announcement editor. A disabled announcement group
// (no announcements loaded yet) passes the press on to the panel.
void ControlPanel::contextMenuEvent(QContextMenuEvent *event) {
  // Without an editor there is nothing to offer, and ignoring the event lets it travel on as if
  // the panel had no menu.
  if (!svc_.editAnnouncements) {
    event->ignore();
    return;
  }
  // The menu can live on the stack because exec() returns only after it has closed, and the chosen
  // action is triggered before that.
  QMenu menu(this);
  menu.setAccessibleName(QStringLiteral("集中操作盤のメニュー"));
  connect(menu.addAction(EditAnnouncementsCaption), &QAction::triggered, this,
          &ControlPanel::editAnnouncements);
  menu.exec(event->globalPos());
  event->accept();
}

void ControlPanel::showVersion() {
  // An attached clock decides the year, so the text follows the program's time; the computer's
  // date serves only without one.
  const int year = svc_.clock ? svc_.clock->now().date().year() : QDate::currentDate().year();
  const QString text = VersionText::build(svc_.baseName, svc_.version, year);
  // Unlike openOptions(), this also works without a board, so the board is tested both before and
  // after the dialog.
  if (svc_.board)
    svc_.board->setEnabled(false);
  Call_dlg110(this, 1, text);
  if (svc_.board)
    svc_.board->setEnabled(true);
}

// ---------------------------------------------------------------- settings record

Options::ControlPanel ControlPanel::state() const {
  Options::ControlPanel state;
  // pos() includes the window frame, and so does move() in restoreState(), so saving and restoring
  // does not shift the window.
  state.leftTwips = pos().x() * TwipsPerPixel;
  state.topTwips = pos().y() * TwipsPerPixel;
  state.scrollSpeed = scrollSliders_[0]->value();
  state.scrollWait = scrollSliders_[1]->value();
  state.entryPanel = routeEntry_->mode();
  state.previewOpen = previewArea_->isOpen();
  state.lateNight = lateNightBox_->isChecked();
  return state;
}

void ControlPanel::restoreState(const Options::ControlPanel &state) {
  // Dividing as double and rounding picks the nearest pixel for a value that is no multiple of
  // TwipsPerPixel; integer division would cut it off. Values written by state() come back exactly.
  move(qRound(state.leftTwips / double(TwipsPerPixel)),
       qRound(state.topTwips / double(TwipsPerPixel)));
  // Changes made from here on run the same handlers as the driver's: a new slider value updates
  // its number and, once attached, the stop-name display.
  scrollSliders_[0]->setValue(state.scrollSpeed);
  scrollSliders_[1]->setValue(state.scrollWait);
  previewArea_->setOpen(state.previewOpen);
  lateNightBox_->setChecked(state.lateNight);
  // Any stored number other than 1 counts as 0, so a value such as 7 still gives a valid panel
  // index.
  routeEntry_->sendBack(state.entryPanel == 1 ? 1 : 0);
}

} // namespace soratobi
