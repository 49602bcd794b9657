/*
 * Builds the driver's control window in code and turns its clicks into calls on the services that
 * attach hands over later; most handlers therefore test for their service first. A trip button
 * reports its action to the observer and then acts, while perform works the other way round and
 * clicks the same buttons, so both take one path. Route and section come from one of two entry
 * panels lying on the same place, of which one is shown at a time. storeState and restoreState
 * carry the window's place and settings to and from the options.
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

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace soratobi {

namespace {

constexpr int ListCount = 5;    // routeDigitList(0..4)
constexpr int SectionLists = 3; // sectionDigitList(0..2)

// Keypad places: 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間.
constexpr int KeyLeft = 19;
constexpr int KeyTop = 36;
constexpr int KeyWidth = 30;
constexpr int KeyHeight = 26;
constexpr int KeyStepX = 32;
constexpr int KeyStepY = 28;

// Column and row of a key in the keypad grid, row 0 at the top. Key 7 gives column 6 % 3 = 0 and
// row 2 - 6 / 3 = 0, the top left; key 3 gives column 2 and row 2 - 2 / 3 = 2, the right end of
// the third row.
QPoint keyCell(int index) {
  if (index == 0)
    return {0, 3};
  if (index == KeypadEntry::RouteKey)
    return {1, 3};
  if (index == KeypadEntry::SectionKey)
    return {2, 3};
  return {(index - 1) % 3, 2 - (index - 1) / 3};
}

// A flat button of the panel in face colour: black caption, grey when
// disabled, sunk while held down.
FlatButton::Look colouredButton(QRgb face) {
  FlatButton::Look look;
  look.face = QColor::fromRgb(face);
  look.disabledText = QColor(0x80, 0x80, 0x80);
  return look;
}

constexpr QRgb KeyGrey = 0xffe0e0e0;
constexpr QRgb StepYellow = 0xffffff00;
constexpr QRgb TapeGreen = 0xff00c000;

// The three text roles are set together so that labels, buttons and group titles can share this
// helper. The default background is an invalid QColor and leaves the fill alone; a valid one also
// needs autoFillBackground, without which a plain child widget would not paint it.
void setTextColour(QWidget *w, const QColor &text, const QColor &background = QColor()) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::ButtonText, text);
  if (background.isValid()) {
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Button, background); // check boxes fill with the button role
    w->setAutoFillBackground(true);
  }
  w->setPalette(pal);
}

// The application's colours, every role set, so a widget keeps them inside
// a coloured frame.
QPalette ownPalette() {
  const QPalette app = QGuiApplication::palette();
  QPalette pal = app;
  // Writing a colour back marks its role as set even when the value is unchanged. A plain copy of
  // the application's palette would leave roles unmarked, and Qt would fill those from the
  // parent's palette.
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r)
      pal.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                   app.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
  return pal;
}

// Japanese captions in a Japanese face of the widget's own size and weight:
// a Latin face would send every character through the font fallback first.
template <class W> W *inFace(W *w, const QString &family) {
  // Without a family the widget keeps the font it has. The widget is returned either way, so a
  // call can wrap the constructor.
  if (family.isEmpty())
    return w;
  QFont f = w->font();
  f.setFamilies({family});
  w->setFont(f);
  return w;
}

QLabel *label(QWidget *parent, const QString &text, QRect geometry) {
  auto *l = new QLabel(text, parent);
  l->setGeometry(geometry);
  return l;
}

// A one-line list of the digits 0-9 with a narrow scroll bar. The items are
// made whole before they join the list, so the list's model is told once.
QListWidget *digitList(QWidget *parent, QRect geometry, const QPalette &palette) {
  auto *list = new QListWidget(parent);
  list->setGeometry(geometry);
  list->setPalette(palette); // not the face colour of the entry panel
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list takes ownership of the bar and deletes its former one, so the new bar needs no parent
  // here.
  list->setVerticalScrollBar(new NarrowScrollBar(11, Qt::Vertical));
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(true);
  // An item is as high as the inside of the list, so one digit shows at a time: a list 24 high
  // with a frame of 1 gives items of 22.
  const int line = geometry.height() - 2 * list->frameWidth();
  // Row d holds digit d; chooseDigits relies on this when it looks up an item by the digit's
  // value.
  for (int d = 0; d <= 9; ++d) {
    auto *item = new QListWidgetItem(QString::number(d));
    item->setSizeHint(QSize(10, line));
    item->setTextAlignment(Qt::AlignCenter);
    list->addItem(item);
  }
  // Nothing is chosen at the start, and listDigits leaves out a list without a selection.
  list->setCurrentRow(-1);
  list->clearSelection();
  return list;
}

// An entry panel: the two lie on top of each other, in the face colour of
// ordinary controls on the black panel.
QGroupBox *newEntryPanel(QWidget *parent) {
  auto *f = new QGroupBox(parent);
  // Both panels get the same place, so which one the driver can use is decided only by hiding and
  // raising them.
  f->setGeometry(2, -4, 133, 175);
  setTextColour(f, Qt::black, QColor(212, 208, 200));
  return f;
}

} // namespace

// The title bar offers the system menu and the close button, and the size is fixed. The ticket
// preview is laid out beyond the closed width and comes into view when setPreviewOpen widens the
// window.
ControlPanel::ControlPanel(MessageSink &messages, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      messages_(messages) {
  setWindowTitle(QStringLiteral("集中操作盤"));
  setFixedSize(ClientWidth, ClientHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  // Has to be known before the build steps, which use this family for their captions.
  japanese_ = BoardFaces::firstInstalled(BoardFaces::defaultStandIns());
  buildListPanel();
  buildKeypadPanel();
  buildTripControls();
  buildAnnouncementGroup();
  buildBacklightGroup();
  buildScrollGroup();
  buildPreviewArea();
  // Needs all the controls in its chain to exist, so it comes after the last build step; a new
  // control has to be built before it.
  orderTabs();
  new PanelKeyboard(*this);
  // At a start without saved state the lists are in front.
  entryPanels_[1]->hide();
  entryPanels_[0]->raise();
}

ControlPanel::~ControlPanel() = default;

// Services arrive after construction, and the late-night box may have been switched by then
// without a trip controller to hear it. Its present state is therefore handed over here; later
// changes go through the toggled handler.
void ControlPanel::attach(PanelServices services) {
  svc_ = std::move(services);
  if (svc_.trip)
    svc_.trip->setLateNight(lateNightBox_->isChecked());
  if (svc_.tape)
    svc_.tape->setGroupView(tapeGroupViewFor(
        announcementGroup_,
        {announceNextButton_, announceBackButton_, stopAnnouncementButton_, adjustVoiceButton_},
        this));
}

// ---------------------------------------------------------------- layout

void ControlPanel::buildListPanel() {
  auto *f = newEntryPanel(this);
  entryPanels_[0] = f;
  inFace(label(f, QStringLiteral("系統設定"), {6, 8, 120, 16}), japanese_)
      ->setObjectName(QStringLiteral("routeSetCaption"));
  inFace(label(f, QStringLiteral("系　統"), {6, 26, 120, 14}), japanese_)
      ->setObjectName(QStringLiteral("routeCaption"));
  const QPalette listColours = ownPalette();
  for (int i = 0; i < ListCount; ++i) {
    routeDigitLists_[i] = digitList(f, {5 + i * 25, 42, 25, 24}, listColours);
    connect(routeDigitLists_[i], &QListWidget::itemClicked, this,
            [this, i] { chooseRouteDigit(i); });
  }
  entryDivider_ = new QFrame(f);
  entryDivider_->setGeometry(4, 70, 125, 3);
  entryDivider_->setAutoFillBackground(true);
  setTextColour(entryDivider_, Qt::black, Qt::black);
  inFace(label(f, QStringLiteral("区間"), {6, 78, 120, 14}), japanese_)
      ->setObjectName(QStringLiteral("sectionCaption"));
  for (int i = 0; i < SectionLists; ++i) {
    sectionDigitLists_[i] = digitList(f, {5 + i * 25, 94, 25, 24}, listColours);
    connect(sectionDigitLists_[i], &QListWidget::itemClicked, this,
            [this, i] { chooseSectionDigit(i); });
  }
  resetButtons_[0] = inFace(new QPushButton(QStringLiteral("リセット"), f), japanese_);
  resetButtons_[0]->setGeometry(6, 132, 121, 34);
  // The entry is read and told to the observer before the trip controller starts on the reset, so
  // the report does not depend on what the reset does.
  connect(resetButtons_[0], &QPushButton::clicked, this, [this] {
    tell(resetEntered(0));
    resetFrom(0);
  });
  // Lets eventFilter see a double click on the panel, which sends it to the back.
  f->installEventFilter(this);
}

void ControlPanel::buildKeypadPanel() {
  auto *f = newEntryPanel(this);
  entryPanels_[1] = f;
  // Made before the three texts: siblings created later lie on top, so the texts show against this
  // black window.
  keypadWindow_ = new QLabel(f);
  keypadWindow_->setGeometry(6, 10, 121, 22);
  keypadWindow_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setTextColour(keypadWindow_, Qt::black, Qt::black);
  const QColor orange(255, 128, 0);
  keypadTexts_[0] = label(f, QString(), {9, 13, 62, 16});
  keypadTexts_[1] = label(f, QStringLiteral("-"), {72, 13, 8, 16});
  keypadTexts_[2] = label(f, QString(), {81, 13, 43, 16});
  keypadTexts_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  keypadTexts_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel *l : keypadTexts_)
    setTextColour(l, orange);
  setTextColour(keypadTexts_[1], Qt::white);

  for (int i = 0; i < KeypadKeys; ++i) {
    const bool digit = i < 10;
    const QString caption =
        digit ? QString::number(i)
              : (i == KeypadEntry::RouteKey ? QStringLiteral("系統") : QStringLiteral("区間"));
    auto *key = new FlatButton(caption, colouredButton(digit ? KeyGrey : StepYellow), f);
    // Key 5 sits in column 1 and row 1, which puts it at 19 + 32 = 51 and 36 + 28 = 64.
    const QPoint c = keyCell(i);
    key->setGeometry(KeyLeft + c.x() * KeyStepX, KeyTop + c.y() * KeyStepY, KeyWidth,
                     i == 0 ? KeyHeight + 1 : KeyHeight);
    if (digit) {
      QFont bold = key->font();
      bold.setBold(true);
      key->setFont(bold);
    } else {
      inFace(key, japanese_);
    }
    // A click on a key leaves the focus where it was, and Tab does not stop at the keys; orderTabs
    // leaves them out for the same reason.
    key->setFocusPolicy(Qt::NoFocus);
    connect(key, &QPushButton::clicked, this, [this, i] { pressKeypadKey(i); });
    keypadKeys_[i] = key;
  }
  resetButtons_[1] = inFace(new QPushButton(QStringLiteral("リセット"), f), japanese_);
  resetButtons_[1]->setGeometry(6, 148, 121, 22);
  connect(resetButtons_[1], &QPushButton::clicked, this, [this] {
    tell(resetEntered(1));
    resetFrom(1);
  });
  f->installEventFilter(this);
}

void ControlPanel::buildTripControls() {
  clearDisplayButton_ = inFace(
      ButtonAccessible::actAsClick(new QPushButton(this), QStringLiteral("表示消去")), japanese_);
  // The checked state is what toggleDisplayClear hands to the trip controller. The button starts
  // disabled, like the two step buttons, until enableTripButtons releases all three.
  clearDisplayButton_->setCheckable(true);
  clearDisplayButton_->setGeometry(142, 5, 85, 25);
  clearDisplayButton_->setEnabled(false);
  onPress(clearDisplayButton_, TripAction::Kind::ClearDisplay, [this] { toggleDisplayClear(); });

  // Index 0 steps back and index 1 forward; perform presses the buttons by these numbers.
  const QString steps[2] = {QStringLiteral("データ戻し"), QStringLiteral("データ送り")};
  const QRect stepPlaces[2] = {{138, 33, 43, 50}, {182, 33, 46, 50}};
  for (int i = 0; i < 2; ++i) {
    auto *step = inFace(new FlatButton(steps[i], colouredButton(StepYellow), this), japanese_);
    step->setCaptionWraps(true);
    step->setGeometry(stepPlaces[i]);
    stepButtons_[i] = step;
    stepButtons_[i]->setEnabled(false);
    if (i == 0)
      onPress(step, TripAction::Kind::StepBack, [this] { stepBack(); });
    else
      onPress(step, TripAction::Kind::StepForward, [this] { stepForward(); });
  }

  settingsButton_ = inFace(new QPushButton(QStringLiteral("設定..."), this), japanese_);
  settingsButton_->setGeometry(230, 150, 56, 20);
  connect(settingsButton_, &QPushButton::clicked, this, &ControlPanel::openOptions);
  versionButton_ = inFace(new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this), japanese_);
  versionButton_->setGeometry(286, 150, 58, 20);
  connect(versionButton_, &QPushButton::clicked, this, &ControlPanel::showVersion);
}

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
  // Disabled one by one as well as through the group: enabling the group later does not wake a
  // button that was itself disabled.
  for (QPushButton *b :
       {announceBackButton_, announceNextButton_, stopAnnouncementButton_, adjustVoiceButton_})
    b->setEnabled(false);
  announcementGroup_->setEnabled(false);
  onPress(announceNextButton_, TripAction::Kind::AnnounceNext, [this] { announceNext(); });
  onPress(announceBackButton_, TripAction::Kind::AnnounceBack, [this] { announceBack(); });
  onPress(stopAnnouncementButton_, TripAction::Kind::AnnounceStop, [this] { stopAnnouncement(); });
  // Connected without onPress, as there is no action kind for it: the observer does not hear of
  // this button and perform cannot press it.
  connect(adjustVoiceButton_, &QPushButton::clicked, this, &ControlPanel::adjustVoice);
}

void ControlPanel::buildBacklightGroup() {
  auto *backlightGroup =
      new LinedGroupBox(QStringLiteral("バックライト"), QColor(0x80, 0x80, 0x80), this);
  backlightGroup->setTitleFamily(japanese_);
  backlightGroup_ = backlightGroup;
  backlightGroup_->setGeometry(231, 4, 113, 48);
  setTextColour(backlightGroup_, Qt::white);
  backlightButtonGroup_ = new QButtonGroup(this);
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
    // The button's id is the backlight mode itself, 0 for OFF to 2 for ON2, so idClicked can hand
    // it on unchanged.
    backlightButtonGroup_->addButton(button, i);
    backlightButtons_[i] = button;
  }
  // Checking a button from code emits no idClicked, so this start choice is neither reported nor
  // passed to setBacklight.
  backlightButtons_[0]->setChecked(true);
  connect(backlightButtonGroup_, &QButtonGroup::idClicked, this, [this](int mode) {
    TripAction chosen;
    chosen.kind = TripAction::Kind::Backlight;
    chosen.backlight = mode;
    tell(chosen);
    setBacklight(mode);
  });
}

// Passes the mode to the callback, if one is set; which button is checked is not changed here.
void ControlPanel::setBacklight(int index) {
  if (backlight_)
    backlight_(index);
}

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
  // Slider 0 is the speed, from 1 to 2000, and slider 1 the wait before scrolling, from 0 to 3000.
  // scrollSettingChanged, storeState and restoreState count on this order.
  const int lowest[2] = {1, 0};
  const int highest[2] = {2000, 3000};
  const QRect valuePlaces[2] = {{70, 9, 38, 16}, {70, 41, 38, 16}};
  for (int i = 0; i < 2; ++i) {
    auto *s = new ReverseScrollBar(highest[i], lowest[i], scrollGroup_);
    s->setGeometry(places[i]);
    s->setPalette(ownPalette()); // not the black of the frame
    s->bar()->setAccessibleName(scrollCaptions_[i]->text());
    scrollSliders_[i] = s;
    scrollValues_[i] = label(scrollGroup_, QString::number(lowest[i]), valuePlaces[i]);
    scrollValues_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scrollValues_[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    setTextColour(scrollValues_[i], Qt::black, Qt::white);
    connect(s, &ReverseScrollBar::valueChanged, this, [this, i] { scrollSettingChanged(i); });
  }

  lateNightBox_ = inFace(new QCheckBox(QStringLiteral("深夜料金"), scrollGroup_), japanese_);
  lateNightBox_->setGeometry(7, 75, 101, 18);
  setTextColour(lateNightBox_, QColor(255, 255, 192), QColor(0, 0, 128));
  // Restored settings switch it too, but only a click is the driver's.
  connect(lateNightBox_, &QCheckBox::toggled, this, [this](bool on) {
    if (svc_.trip)
      svc_.trip->setLateNight(on);
  });
  // Qt emits clicked after toggled, so here the trip controller has the new state before the
  // observer hears of it, the reverse of the order in onPress.
  connect(lateNightBox_, &QCheckBox::clicked, this, [this] { tell(TripAction::Kind::LateNight); });
}

void ControlPanel::buildPreviewArea() {
  previewOpener_ = ButtonAccessible::actAsClick(new QPushButton(this), QStringLiteral(">>"));
  previewOpener_->setCheckable(true);
  previewOpener_->setGeometry(329, 3, 22, 20);
  previewOpener_->setToolTip(QStringLiteral("整理券プレビューを開きます"));
  // Listens to toggled rather than clicked, so that restoreState opens the preview just by
  // checking the button.
  connect(previewOpener_, &QPushButton::toggled, this, [this] { togglePreview(); });

  previewCaption_ =
      inFace(label(this, QStringLiteral("整理券プレビュー"), {358, 9, 200, 14}), japanese_);
  setTextColour(previewCaption_, Qt::white);
  ticketPreview_ = new TicketPreview(this);
  ticketPreview_->move(361, 26);
  // The menu is made further down; the lambda reads ticketMenu_ only when the right button is
  // pressed, by which time it exists.
  connect(ticketPreview_, &TicketPreview::rightButtonPressed, this,
          [this](const QPoint &at) { ticketMenu_->popup(at); });

  companyList_ = new QComboBox(this);
  companyList_->setGeometry(362, 144, 200, 22);

  ticketMenu_ = new QMenu(this);
  copyTicketAction_ = ticketMenu_->addAction(QStringLiteral("コピー(&C)"));
  connect(copyTicketAction_, &QAction::triggered, this, &ControlPanel::copyTicket);
  // Beyond the closed panel's right edge: hidden, so neither Tab nor a
  // screen reader lands there.
  for (QWidget *w : previewParts())
    w->hide();
}

// The parts that are shown and hidden together with the preview. The opener is not one of them,
// since a closed preview could not be opened without it.
std::array<QWidget *, 3> ControlPanel::previewParts() const {
  return {previewCaption_, ticketPreview_, companyList_};
}

// Tab walks the panel as it is laid out: the entry panel in front with its
// Reset, the display clear, the steps, the announcements, the backlight,
// the sliders with the late-night switch, settings, version and the
// preview's opener, then the preview's company list while it is open.
// Hidden and disabled controls are passed over.
void ControlPanel::orderTabs() {
  QList<QWidget *> chain;
  for (QListWidget *l : routeDigitLists_)
    chain << l;
  for (QListWidget *l : sectionDigitLists_)
    chain << l;
  chain << resetButtons_[0] << resetButtons_[1] << clearDisplayButton_ << stepButtons_[0]
        << stepButtons_[1] << announceBackButton_ << announceNextButton_ << stopAnnouncementButton_
        << adjustVoiceButton_;
  for (QPushButton *b : backlightButtons_)
    chain << b;
  // For the sliders the inner bars join the chain, not the widgets around them.
  chain << scrollSliders_[0]->bar() << scrollSliders_[1]->bar() << lateNightBox_ << settingsButton_
        << versionButton_ << previewOpener_ << companyList_;
  // The pairs must be linked from first to last, each starting where the one before ended; in
  // another order setTabOrder would break up links already made.
  for (qsizetype i = 1; i < chain.size(); ++i)
    setTabOrder(chain[i - 1], chain[i]);
}

// ---------------------------------------------------------------- load, shapes, close

void ControlPanel::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (loaded_)
    return;
  // Show events come each time the window is shown, but loading runs once. The flag is set before
  // the call, so a show event raised during loading cannot start it again.
  loaded_ = true;
  loadOnFirstShow();
}

// Runs once, at the first show, so attach has to come earlier: without a board or tape at this
// moment the title or the speech start is skipped and not tried again.
void ControlPanel::loadOnFirstShow() {
  if (svc_.board)
    svc_.board->setWindowTitle(QStringLiteral("ソラトビ - 型番:") + svc_.baseName);
  createKeypadShapes();
  if (svc_.tape)
    svc_.tape->initSpeech();
}

// Rounded rectangle (2, 2)-(28, 25) with a 2 x 2 corner ellipse: the inner
// part of the key shows, its raised border is hidden.
void ControlPanel::createKeypadShapes() {
  // QRect counts pixels: 26 by 23 from (2, 2) covers columns 2 to 27 and rows 2 to 24. The loop
  // then takes off the four corner pixels, which makes the rounding.
  QRegion shape(QRect(2, 2, 26, 23));
  for (const QPoint corner : {QPoint(2, 2), QPoint(27, 2), QPoint(2, 24), QPoint(27, 24)})
    shape -= QRegion(corner.x(), corner.y(), 1, 1);
  for (int i = 0; i < KeypadKeys; ++i) {
    keypadShapes_[i] = shape;
    // A mask limits the mouse as well as the painting, so a click on the hidden border does not
    // press the key.
    keypadKeys_[i]->setMask(shape);
    keypadKeys_[i]->update();
  }
}

// Undoes createKeypadShapes: without a mask the keys show and take clicks over their whole
// rectangle again.
void ControlPanel::releaseKeypadShapes() {
  for (int i = 0; i < KeypadKeys; ++i) {
    keypadKeys_[i]->clearMask();
    keypadShapes_[i] = QRegion();
  }
}

void ControlPanel::closeEvent(QCloseEvent *event) {
  Message m;
  m.title = QStringLiteral("ソラトビの終了確認");
  m.text = QStringLiteral("ソラトビを終了しますか？");
  m.buttons = Message::Buttons::YesNo;
  m.icon = Message::Icon::Question;
  m.defaultAnswer = Message::Answer::Yes;
  // Any answer but Yes keeps the window open. shutdown_ runs only after the close has been
  // accepted, so a refused close has no effect on the rest of the program.
  if (messages_.show(m) != Message::Answer::Yes) {
    event->ignore();
    return;
  }
  event->accept();
  if (shutdown_)
    shutdown_();
}

// A double click on either entry panel is used up here by returning true; other events go on to
// the base class and reach their widget as usual.
bool ControlPanel::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 2; ++i) {
      if (watched == entryPanels_[i]) {
        sendEntryPanelBack(i);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- route entry

void ControlPanel::pressKeypadKey(int index) {
  if (svc_.trip)
    svc_.trip->playResetSound();
  // keypadEntry_ holds what was typed and the two labels only show it. resetFrom reads the labels,
  // so both must be refreshed after each press.
  keypadEntry_.press(index);
  keypadTexts_[0]->setText(keypadEntry_.routeText());
  keypadTexts_[2]->setText(keypadEntry_.sectionText());
}

// The click only makes a sound. The digit needs no storing, because listDigits reads the list's
// selection when the entry is wanted.
void ControlPanel::chooseRouteDigit(int) {
  if (svc_.trip)
    svc_.trip->playResetSound();
}

void ControlPanel::chooseSectionDigit(int) {
  if (svc_.trip)
    svc_.trip->playRouteSetSound();
}

// isVisibleTo leaves the window's own state out, so the answer also holds while the panel window
// is hidden. The front is read from the widgets because entryPanelMode_ holds the number of the
// panel sent to the back.
int ControlPanel::frontEntryPanel() const { return entryPanels_[1]->isVisibleTo(this) ? 1 : 0; }

// The double-clicked panel goes to the back, which brings the other one to
// the front.
void ControlPanel::sendEntryPanelBack(int index) {
  if (index != 0 && index != 1)
    return;
  // The number kept is that of the panel going to the back: a double click on the lists stores 0
  // and brings up the keypad. storeState saves this number and restoreState passes it to this
  // method again.
  entryPanelMode_ = int16_t(index);
  QGroupBox *back = entryPanels_[index];
  QGroupBox *front = entryPanels_[1 - index];
  back->lower();
  // Lowering alone would leave the covered panel within reach of Tab, and frontEntryPanel could
  // not tell which one is in front.
  back->hide();
  front->show();
  front->raise();
}

QString ControlPanel::listDigits(std::span<QListWidget *const> lists) const {
  QStringList chosen;
  // A list without a choice adds nothing and leaves no gap: with 1, none and 5 chosen,
  // joinListDigits gets the two digits 1 and 5.
  for (QListWidget *list : lists) {
    const QList<QListWidgetItem *> items = list->selectedItems();
    if (!items.isEmpty())
      chosen << items.first()->text();
  }
  return RouteEntry::joinListDigits(chosen);
}

// Reset with what the entry panel shows: the keypad's texts, or the digits
// chosen in the lists.
void ControlPanel::resetFrom(int entryPanel) {
  if (!svc_.trip)
    return;
  const bool keypad = entryPanel == 1;
  svc_.trip->reset(keypad ? keypadTexts_[0]->text() : listDigits(routeDigitLists_),
                   keypad ? keypadTexts_[2]->text() : listDigits(sectionDigitLists_));
}

QString ControlPanel::routeSetDate() const {
  return svc_.trip ? svc_.trip->routeSetDate() : QString();
}

// ---------------------------------------------------------------- trip actions

void ControlPanel::onPress(QAbstractButton *button, TripAction::Kind kind,
                           std::function<void()> handler) {
  // The connection keeps the handler alive inside the lambda. click() emits clicked too, so an
  // action pressed by perform is reported to the observer just like one by the driver.
  connect(button, &QAbstractButton::clicked, this, [this, kind, handler = std::move(handler)] {
    tell(kind);
    handler();
  });
}

void ControlPanel::tell(const TripAction &action) const {
  if (observer_)
    observer_(action);
}

void ControlPanel::tell(TripAction::Kind kind) const {
  TripAction action;
  action.kind = kind;
  tell(action);
}

// Describes a press of Reset from the same texts that resetFrom gives to the trip controller. The
// route stays text, so leading zeros are kept, while the section becomes a number.
TripAction ControlPanel::resetEntered(int entryPanel) const {
  const bool keypad = entryPanel == 1;
  TripAction reset;
  reset.kind = TripAction::Kind::Reset;
  reset.route = keypad ? keypadTexts_[0]->text() : listDigits(routeDigitLists_);
  reset.section = RouteEntry::sectionFromText(keypad ? keypadTexts_[2]->text()
                                                     : listDigits(sectionDigitLists_));
  return reset;
}

void ControlPanel::perform(const TripAction &action) {
  // The lamp test holds back the driver's input.
  if (svc_.trip && svc_.trip->resetRunning())
    return;
  using Kind = TripAction::Kind;
  // The real buttons are clicked instead of calling their handlers. click() does nothing on a
  // disabled button, so an action is refused wherever the driver could not press either. An action
  // that comes while a reset runs has been dropped above and is not kept for later.
  switch (action.kind) {
  case Kind::Reset: performReset(action); break;
  case Kind::StepForward: stepButtons_[1]->click(); break;
  case Kind::StepBack: stepButtons_[0]->click(); break;
  case Kind::AnnounceNext: announceNextButton_->click(); break;
  case Kind::AnnounceBack: announceBackButton_->click(); break;
  case Kind::AnnounceStop: stopAnnouncementButton_->click(); break;
  case Kind::ClearDisplay: clearDisplayButton_->click(); break;
  case Kind::Backlight:
    if (action.backlight >= 0 && action.backlight < int(backlightButtons_.size()))
      backlightButtons_[size_t(action.backlight)]->click();
    break;
  case Kind::LateNight: lateNightBox_->click(); break;
  case Kind::End: break;
  }
}

namespace {

// What the entry panels can take: up to five route digits, up to three
// section digits.
bool enterable(const TripAction &reset) {
  // Route and section are each optional. One that is not given passes, and performReset then
  // leaves that entry as it stands; an empty route passes as well and clears the route lists.
  if (reset.route) {
    if (reset.route->size() > KeypadEntry::RouteDigits)
      return false;
    // Only the plain digits 0 to 9 pass. For a letter digitValue gives -1, which enterRoute would
    // go on to use as a key index.
    for (QChar c : *reset.route)
      if (c < u'0' || c > u'9')
        return false;
  }
  return !reset.section || (*reset.section >= 0 && *reset.section <= 999);
}

} // namespace

// Route and section are entered on the panel in front, as the driver would
// there, and its Reset pressed; a panel that takes no input (the display
// cleared) is left as it is, and so is one given what it cannot take.
void ControlPanel::performReset(const TripAction &action) {
  const int front = frontEntryPanel();
  QPushButton *reset = resetButtons_[size_t(front)];
  // Both tests come before the first key is pressed, so a refused action leaves nothing half
  // entered. While the display is cleared the entry panels are disabled, and their Reset buttons
  // with them.
  if (!reset->isEnabled() || !enterable(action))
    return;
  if (action.route)
    enterRoute(front, *action.route);
  if (action.section)
    enterSection(front, *action.section);
  // The handler behind this click reads the entry back from the panel, so what is reported and set
  // is what the panel really shows.
  reset->click();
}

void ControlPanel::enterRoute(int entryPanel, const QString &route) {
  if (entryPanel == 0) {
    // Lists that already give this route are left alone, so no sound is played for them.
    if (listDigits(routeDigitLists_) != route)
      chooseDigits(routeDigitLists_, route, [this](int list) { chooseRouteDigit(list); });
    return;
  }
  if (keypadEntry_.routeText() == route)
    return;
  // Goes through the keys themselves, so each press sounds and refreshes the labels as it does by
  // hand. The route key comes first, then the digits from left to right.
  keypadKeys_[KeypadEntry::RouteKey]->click();
  for (QChar digit : route)
    keypadKeys_[size_t(digit.digitValue())]->click();
}

void ControlPanel::enterSection(int entryPanel, int section) {
  const QString digits = QString::number(section);
  if (entryPanel == 0) {
    // Compares section numbers rather than their spelling, so an entry that already means this
    // section is kept as the driver left it.
    if (RouteEntry::sectionFromText(listDigits(sectionDigitLists_)) != section)
      chooseDigits(sectionDigitLists_, digits, [this](int list) { chooseSectionDigit(list); });
    return;
  }
  if (RouteEntry::sectionFromText(keypadEntry_.sectionText()) == section)
    return;
  keypadKeys_[KeypadEntry::SectionKey]->click();
  for (QChar digit : digits)
    keypadKeys_[size_t(digit.digitValue())]->click();
}

void ControlPanel::chooseDigits(std::span<QListWidget *const> lists, const QString &digits,
                                const std::function<void(int list)> &chosen) {
  // The digits are set against the right end of the lists. Route 123 on five lists gives blank =
  // 2: lists 0 and 1 are cleared, and lists 2, 3 and 4 take 1, 2 and 3. There must not be more
  // digits than lists, which enterable has seen to.
  const qsizetype blank = qsizetype(lists.size()) - digits.size();
  for (qsizetype i = 0; i < qsizetype(lists.size()); ++i) {
    QListWidget *list = lists[size_t(i)];
    QListWidgetItem *wanted = i < blank ? nullptr : list->item(digits[i - blank].digitValue());
    const QList<QListWidgetItem *> now = list->selectedItems();
    // A list that already stands as wanted is passed over, so its sound is not played.
    if (now.isEmpty() ? wanted == nullptr : now.first() == wanted)
      continue;
    if (wanted) {
      // In single selection mode making an item current also selects it, and selection is what
      // listDigits reads.
      list->setCurrentItem(wanted);
    } else {
      // Clearing the selection leaves the current item in place, so that is dropped separately.
      list->clearSelection();
      list->setCurrentItem(nullptr);
    }
    // Choosing from code emits no itemClicked, so what a click would have set off is called here.
    chosen(int(i));
  }
}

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
  // By the time clicked arrives the button has changed its state, so isChecked already tells the
  // new one: down clears the display, up brings it back.
  if (svc_.trip)
    svc_.trip->setDisplayCleared(clearDisplayButton_->isChecked());
}

void ControlPanel::enableTripButtons() {
  stepButtons_[0]->setEnabled(true);
  stepButtons_[1]->setEnabled(true);
  clearDisplayButton_->setEnabled(true);
}

// The display clear button is left out on purpose of this list, because a second press on it has
// to end the cleared state. Disabling a panel or group disables the controls inside it.
void ControlPanel::lockForClearedDisplay() {
  for (QWidget *w :
       std::initializer_list<QWidget *>{entryPanels_[0], entryPanels_[1], stepButtons_[0],
                                        stepButtons_[1], announcementGroup_, scrollGroup_})
    w->setEnabled(false);
}

void ControlPanel::unlockAfterClearedDisplay(bool announcementsUsable) {
  for (QWidget *w : std::initializer_list<QWidget *>{
           entryPanels_[0], entryPanels_[1], stepButtons_[0], stepButtons_[1], scrollGroup_})
    w->setEnabled(true);
  // Set from the argument instead of simply enabled, so the group stays locked when there are no
  // announcements to use.
  announcementGroup_->setEnabled(announcementsUsable);
}

void ControlPanel::clearTicket() { ticketPreview_->clear(); }

void ControlPanel::drawTicket(const TicketDrawing &drawing) {
  if (!svc_.drawTicket)
    return;
  // The drawing is made on the preview's image and not through the widget, so the repaint has to
  // be asked for afterwards.
  svc_.drawTicket(ticketPreview_->image(), drawing);
  ticketPreview_->update();
}

// -1 when the list is empty or nothing is chosen in it.
int ControlPanel::ticketCompany() const { return companyList_->currentIndex(); }

// ---------------------------------------------------------------- panel controls

void ControlPanel::scrollSettingChanged(int index) {
  scrollValues_[index]->setText(QString::number(scrollSliders_[index]->value()));
  // The value beside the slider is updated in any case; only the display needs the services, and
  // svc_.board must not be followed before they are attached.
  if (!attached())
    return;
  StopNameDisplay *chimei = svc_.board->stopNameDisplay();
  // Both values are sent whichever slider moved. The highest, 2000 and 3000, fit the narrower
  // types.
  chimei->setSpeed(int16_t(scrollSliders_[0]->value()));
  chimei->setScrollStartWait(int32_t(scrollSliders_[1]->value()));
}

void ControlPanel::togglePreview() {
  const bool open = previewOpener_->isChecked();
  // The size has to change first, because keepPreviewOnScreen measures the window as it is after
  // opening.
  setPreviewOpen(open);
  keepPreviewOnScreen(open);
}

// A panel at the screen's right edge (where the first start puts it) would
// open its preview off the screen: it moves left as far as the preview needs,
// and back by as much when the preview closes.
void ControlPanel::keepPreviewOnScreen(bool open) {
  if (!open) {
    // Undoes the shift made at opening and then forgets it, so closing again would not move the
    // panel further. Without a shift the move is by 0.
    move(pos() + QPoint(previewShift_, 0));
    previewShift_ = 0;
    return;
  }
  const QScreen *s = screen();
  // Before the window is first shown its geometry does not yet include the frame, so there is
  // nothing reliable to measure.
  if (!s || !isVisible())
    return;
  const QRect area = s->availableGeometry();
  const QRect frame = frameGeometry();
  // With the screen's right edge at 1919 and the frame's at 1999 the panel moves left by 80. If
  // only 50 are free on its left it moves by 50, so its left edge stays on the screen. The inner
  // max keeps the upper bound from falling below 0, which std::clamp requires.
  previewShift_ =
      std::clamp(frame.right() - area.right(), 0, std::max(frame.left() - area.left(), 0));
  move(pos() - QPoint(previewShift_, 0));
}

// The panel grows and shrinks on its right side; its left edge stays.
void ControlPanel::setPreviewOpen(bool open) {
  const QPoint at = pos();
  setFixedSize(open ? ClientWidthOpen : ClientWidth, ClientHeight);
  move(at);
  for (QWidget *w : previewParts())
    w->setVisible(open);
  previewOpener_->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
  previewOpener_->setToolTip(open ? QStringLiteral("整理券プレビューを隠します")
                                  : QStringLiteral("整理券プレビューを開きます"));
}

void ControlPanel::copyTicket() {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  clipboard->clear();
  clipboard->setImage(ticketPreview_->image());
}

void ControlPanel::openOptions() {
  if (!attached())
    return;
  BoardWindow &board = *svc_.board;
  // Board and panel take no input while the options are edited. This relies on editOptions
  // returning only when the dialog is done, since both are enabled again right after it. Enabling
  // the panel does not wake controls inside it that were disabled on their own.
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

void ControlPanel::showVersion() {
  const int year = svc_.clock ? svc_.clock->now().date().year() : QDate::currentDate().year();
  const QString text = VersionText::build(svc_.baseName, svc_.version, year);
  if (svc_.board)
    svc_.board->setEnabled(false);
  // The board is enabled again as soon as this call returns, so it is locked for just as long as
  // the call lasts.
  Call_dlg110(this, 1, text);
  if (svc_.board)
    svc_.board->setEnabled(true);
}

// ---------------------------------------------------------------- settings record

void ControlPanel::storeState(Options::ControlPanel &state) const {
  // pos is the corner of the window with its frame, which is also what move expects, so a stored
  // place comes back without drifting by the frame's width.
  state.leftTwips = pos().x() * TwipsPerPixel;
  state.topTwips = pos().y() * TwipsPerPixel;
  state.scrollSpeed = scrollSliders_[0]->value();
  state.scrollWait = scrollSliders_[1]->value();
  state.entryPanel = entryPanelMode_;
  state.previewOpen = previewOpener_->isChecked();
  state.lateNight = lateNightBox_->isChecked();
}

void ControlPanel::restoreState(const Options::ControlPanel &state) {
  // A settings file may hold twips that are no whole number of pixels; rounding takes the nearest
  // pixel. The move comes before the preview is opened, so that any shift is measured from the
  // restored place.
  move(qRound(state.leftTwips / double(TwipsPerPixel)),
       qRound(state.topTwips / double(TwipsPerPixel)));
  scrollSliders_[0]->setValue(int16_t(state.scrollSpeed));
  scrollSliders_[1]->setValue(int16_t(state.scrollWait));
  // Any stored value other than 1 counts as 0, so the number is a valid panel index from here on.
  entryPanelMode_ = state.entryPanel == 1 ? 1 : 0;
  previewOpener_->setChecked(state.previewOpen);
  // Emits toggled but not clicked: the trip controller learns the restored state, while the
  // observer is not told of a press that nobody made.
  lateNightBox_->setChecked(state.lateNight);
  sendEntryPanelBack(entryPanelMode_);
}

} // namespace soratobi
