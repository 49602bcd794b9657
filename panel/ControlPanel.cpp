#include "panel/ControlPanel.h"

#include "board/BoardFaces.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/ButtonAccessible.h"
#include "common/Clock.h"
#include "common/Cp932.h"
#include "common/MessageSink.h"
#include "common/UiWait.h"
#include "panel/FlatButton.h"
#include "panel/LinedGroupBox.h"
#include "panel/NarrowScrollBar.h"
#include "panel/PanelKeyboard.h"
#include "panel/ReverseScrollBar.h"
#include "panel/RouteEntry.h"
#include "panel/StopStep.h"
#include "panel/TicketPreview.h"
#include "panel/TitleFaceGroupBox.h"
#include "panel/VersionDialog.h"
#include "panel/VersionText.h"
#include "route/RouteTable.h"
#include "sound/AnnouncementGroupWidgets.h"
#include "sound/Announcements.h"
#include "sound/SoundPlayer.h"
#include "stopname/StopNameDisplay.h"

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
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace soratobi {

namespace {

constexpr int ListCount = 5;    // List2(0..4)
constexpr int SectionLists = 3; // List3(0..2)

// Keypad places: 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間.
constexpr int KeyLeft = 19;
constexpr int KeyTop = 36;
constexpr int KeyWidth = 30;
constexpr int KeyHeight = 26;
constexpr int KeyStepX = 32;
constexpr int KeyStepY = 28;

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
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r)
      pal.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                   app.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
  return pal;
}

// Japanese captions in a Japanese face of the widget's own size and weight:
// a Latin face would send every character through the font fallback first.
template <class W> W *inFace(W *w, const QString &family) {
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
  list->setVerticalScrollBar(new NarrowScrollBar(11, Qt::Vertical));
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(true);
  const int line = geometry.height() - 2 * list->frameWidth();
  for (int d = 0; d <= 9; ++d) {
    auto *item = new QListWidgetItem(QString::number(d));
    item->setSizeHint(QSize(10, line));
    item->setTextAlignment(Qt::AlignCenter);
    list->addItem(item);
  }
  list->setCurrentRow(-1);
  list->clearSelection();
  return list;
}

// An entry panel: the two lie on top of each other, in the face colour of
// ordinary controls on the black panel.
QGroupBox *entryPanel(QWidget *parent) {
  auto *f = new QGroupBox(parent);
  f->setGeometry(2, -4, 133, 175);
  setTextColour(f, Qt::black, QColor(212, 208, 200));
  return f;
}

// Clears the flag whatever way the function is left.
class Running {
public:
  explicit Running(bool &flag) : flag_(flag) { flag_ = true; }
  ~Running() { flag_ = false; }

private:
  bool &flag_;
};

} // namespace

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
  japanese_ = BoardFaces::firstInstalled(BoardFaces::defaultStandIns());
  buildListPanel();
  buildKeypadPanel();
  buildTripControls();
  buildTapeGroup();
  buildBacklightGroup();
  buildFrame6();
  buildPreviewArea();
  orderTabs();
  new PanelKeyboard(*this);
  // At a start without saved state the lists are in front.
  frame1_[1]->hide();
  frame1_[0]->raise();
}

ControlPanel::~ControlPanel() = default;

void ControlPanel::attach(PanelServices services) {
  svc_ = std::move(services);
  if (svc_.tape)
    svc_.tape->setGroupView(tapeGroupViewFor(
        grpM_Tape_, {cmdTapeNext_, cmdTapeBack_, cmdTapeStop_, cmdTapeSet_}, this));
}

// ---------------------------------------------------------------- layout

void ControlPanel::buildListPanel() {
  auto *f = entryPanel(this);
  frame1_[0] = f;
  inFace(label(f, QStringLiteral("系統設定"), {6, 8, 120, 16}), japanese_)
      ->setObjectName(QStringLiteral("Label5"));
  inFace(label(f, QStringLiteral("系　統"), {6, 26, 120, 14}), japanese_)
      ->setObjectName(QStringLiteral("Label6"));
  const QPalette listColours = ownPalette();
  for (int i = 0; i < ListCount; ++i) {
    list2_[i] = digitList(f, {5 + i * 25, 42, 25, 24}, listColours);
    connect(list2_[i], &QListWidget::itemClicked, this, [this, i] { List2_Click(i); });
  }
  picture1_ = new QFrame(f);
  picture1_->setGeometry(4, 70, 125, 3);
  picture1_->setAutoFillBackground(true);
  setTextColour(picture1_, Qt::black, Qt::black);
  inFace(label(f, QStringLiteral("区間"), {6, 78, 120, 14}), japanese_)
      ->setObjectName(QStringLiteral("Label7"));
  for (int i = 0; i < SectionLists; ++i) {
    list3_[i] = digitList(f, {5 + i * 25, 94, 25, 24}, listColours);
    connect(list3_[i], &QListWidget::itemClicked, this, [this, i] { List3_Click(i); });
  }
  command1_[0] = inFace(new QPushButton(QStringLiteral("リセット"), f), japanese_);
  command1_[0]->setGeometry(6, 132, 121, 34);
  connect(command1_[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
  f->installEventFilter(this);
}

void ControlPanel::buildKeypadPanel() {
  auto *f = entryPanel(this);
  frame1_[1] = f;
  label9_ = new QLabel(f);
  label9_->setGeometry(6, 10, 121, 22);
  label9_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setTextColour(label9_, Qt::black, Qt::black);
  const QColor orange(255, 128, 0);
  label2_[0] = label(f, QString(), {9, 13, 62, 16});
  label2_[1] = label(f, QStringLiteral("-"), {72, 13, 8, 16});
  label2_[2] = label(f, QString(), {81, 13, 43, 16});
  label2_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label2_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel *l : label2_)
    setTextColour(l, orange);
  setTextColour(label2_[1], Qt::white);

  for (int i = 0; i < KeypadKeys; ++i) {
    const bool digit = i < 10;
    const QString caption =
        digit ? QString::number(i)
              : (i == KeypadEntry::RouteKey ? QStringLiteral("系統") : QStringLiteral("区間"));
    auto *key = new FlatButton(caption, colouredButton(digit ? KeyGrey : StepYellow), f);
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
    key->setFocusPolicy(Qt::NoFocus);
    connect(key, &QPushButton::clicked, this, [this, i] { CommandButton1_Click(i); });
    keypad_[i] = key;
  }
  command1_[1] = inFace(new QPushButton(QStringLiteral("リセット"), f), japanese_);
  command1_[1]->setGeometry(6, 148, 121, 22);
  connect(command1_[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
  f->installEventFilter(this);
}

void ControlPanel::buildTripControls() {
  check1_ = inFace(ButtonAccessible::actAsClick(new QPushButton(this), QStringLiteral("表示消去")),
                   japanese_);
  check1_->setCheckable(true);
  check1_->setGeometry(142, 5, 85, 25);
  check1_->setEnabled(false);
  connect(check1_, &QPushButton::clicked, this, [this] { Check1_Click(); });

  const QString steps[2] = {QStringLiteral("データ戻し"), QStringLiteral("データ送り")};
  const QRect stepPlaces[2] = {{138, 33, 43, 50}, {182, 33, 46, 50}};
  for (int i = 0; i < 2; ++i) {
    auto *step = inFace(new FlatButton(steps[i], colouredButton(StepYellow), this), japanese_);
    step->setCaptionWraps(true);
    step->setGeometry(stepPlaces[i]);
    command2_[i] = step;
    command2_[i]->setEnabled(false);
    connect(command2_[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }

  command4_ = inFace(new QPushButton(QStringLiteral("設定..."), this), japanese_);
  command4_->setGeometry(230, 150, 56, 20);
  connect(command4_, &QPushButton::clicked, this, &ControlPanel::Command4_Click);
  command8_ = inFace(new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this), japanese_);
  command8_->setGeometry(286, 150, 58, 20);
  connect(command8_, &QPushButton::clicked, this, &ControlPanel::Command8_Click);
}

void ControlPanel::buildTapeGroup() {
  auto *tapeGroup = new TitleFaceGroupBox(Announcements::CaptionUnavailable, this);
  tapeGroup->setTitleFamily(japanese_);
  grpM_Tape_ = tapeGroup;
  grpM_Tape_->setGeometry(139, 84, 86, 85);
  setTextColour(grpM_Tape_, Qt::white);
  // The buttons' dark captions are their own, not the group's white.
  cmdTapeBack_ = inFace(
      new FlatButton(QStringLiteral("戻し"), colouredButton(TapeGreen), grpM_Tape_), japanese_);
  cmdTapeBack_->setGeometry(4, 18, 38, 30);
  cmdTapeNext_ = inFace(
      new FlatButton(QStringLiteral("送り"), colouredButton(TapeGreen), grpM_Tape_), japanese_);
  cmdTapeNext_->setGeometry(44, 18, 38, 30);
  cmdTapeStop_ = new FlatButton(QStringLiteral("■"), colouredButton(KeyGrey), grpM_Tape_);
  cmdTapeStop_->setGeometry(4, 52, 38, 26);
  cmdTapeSet_ = inFace(new FlatButton(QStringLiteral("調整"), colouredButton(KeyGrey), grpM_Tape_),
                       japanese_);
  cmdTapeSet_->setGeometry(44, 52, 38, 26);
  for (QPushButton *b : {cmdTapeBack_, cmdTapeNext_, cmdTapeStop_, cmdTapeSet_})
    b->setEnabled(false);
  grpM_Tape_->setEnabled(false);
  connect(cmdTapeNext_, &QPushButton::clicked, this, &ControlPanel::cmdTapeNext_Click);
  connect(cmdTapeBack_, &QPushButton::clicked, this, &ControlPanel::cmdTapeBack_Click);
  connect(cmdTapeStop_, &QPushButton::clicked, this, &ControlPanel::cmdTapeStop_Click);
  connect(cmdTapeSet_, &QPushButton::clicked, this, &ControlPanel::cmdTapeSet_Click);
}

void ControlPanel::buildBacklightGroup() {
  auto *frame2 = new LinedGroupBox(QStringLiteral("バックライト"), QColor(0x80, 0x80, 0x80), this);
  frame2->setTitleFamily(japanese_);
  frame2_ = frame2;
  frame2_->setGeometry(231, 4, 113, 48);
  setTextColour(frame2_, Qt::white);
  option4Group_ = new QButtonGroup(this);
  option4Group_->setExclusive(true);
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
    auto *button = ButtonAccessible::actAsClick(new FlatButton(QString(), look, frame2_),
                                                QString::fromLatin1(Captions[i]));
    button->setGeometry(Left[i], 22, 34, 22);
    button->setCheckable(true);
    option4Group_->addButton(button, i);
    option4_[i] = button;
  }
  option4_[0]->setChecked(true);
  connect(option4Group_, &QButtonGroup::idClicked, this, &ControlPanel::Option4_Click);
}

void ControlPanel::Option4_Click(int index) {
  if (backlight_)
    backlight_(index);
}

void ControlPanel::buildFrame6() {
  frame6_ = new QGroupBox(this);
  frame6_->setGeometry(230, 52, 115, 94);
  setTextColour(frame6_, Qt::white, Qt::black);
  label3_[0] = inFace(label(frame6_, QStringLiteral("ｽｸﾛｰﾙ速度"), {4, 10, 64, 14}), japanese_);
  label3_[1] = inFace(label(frame6_, QStringLiteral("ｽｸﾛｰﾙ間隔"), {4, 43, 64, 14}), japanese_);
  for (QLabel *l : label3_)
    setTextColour(l, Qt::white);

  // Right to left: moving the thumb to the right lowers the value.
  const QRect places[2] = {{8, 27, 96, 12}, {9, 60, 94, 12}};
  const int lowest[2] = {1, 0};
  const int highest[2] = {2000, 3000};
  const QRect valuePlaces[2] = {{70, 9, 38, 16}, {70, 41, 38, 16}};
  for (int i = 0; i < 2; ++i) {
    auto *s = new ReverseScrollBar(highest[i], lowest[i], frame6_);
    s->setGeometry(places[i]);
    s->setPalette(ownPalette()); // not the black of the frame
    s->bar()->setAccessibleName(label3_[i]->text());
    hscroll1_[i] = s;
    label1_[i] = label(frame6_, QString::number(lowest[i]), valuePlaces[i]);
    label1_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label1_[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    setTextColour(label1_[i], Qt::black, Qt::white);
    connect(s, &ReverseScrollBar::valueChanged, this, [this, i] { HScroll1_Change(i); });
  }

  check2_ = inFace(new QCheckBox(QStringLiteral("深夜料金"), frame6_), japanese_);
  check2_->setGeometry(7, 75, 101, 18);
  setTextColour(check2_, QColor(255, 255, 192), QColor(0, 0, 128));
}

void ControlPanel::buildPreviewArea() {
  check4_ = ButtonAccessible::actAsClick(new QPushButton(this), QStringLiteral(">>"));
  check4_->setCheckable(true);
  check4_->setGeometry(329, 3, 22, 20);
  check4_->setToolTip(QStringLiteral("整理券プレビューを開きます"));
  connect(check4_, &QPushButton::toggled, this, [this] { Check4_Click(); });

  label4_ = inFace(label(this, QStringLiteral("整理券プレビュー"), {358, 9, 200, 14}), japanese_);
  setTextColour(label4_, Qt::white);
  picSeirikenPrev_ = new TicketPreview(this);
  picSeirikenPrev_->move(361, 26);
  connect(picSeirikenPrev_, &TicketPreview::rightButtonPressed, this,
          [this](const QPoint &at) { mnuHide_->popup(at); });

  combo1_ = new QComboBox(this);
  combo1_->setGeometry(362, 144, 200, 22);

  mnuHide_ = new QMenu(this);
  mnuHideCopy_ = mnuHide_->addAction(QStringLiteral("コピー(&C)"));
  connect(mnuHideCopy_, &QAction::triggered, this, &ControlPanel::MnuHideCopy_Click);
  // Beyond the closed panel's right edge: hidden, so neither Tab nor a
  // screen reader lands there.
  for (QWidget *w : previewParts())
    w->hide();
}

std::array<QWidget *, 3> ControlPanel::previewParts() const {
  return {label4_, picSeirikenPrev_, combo1_};
}

// Tab walks the panel as it is laid out: the entry panel in front with its
// Reset, the display clear, the steps, the announcements, the backlight,
// the sliders with the late-night switch, settings, version and the
// preview's opener, then the preview's company list while it is open.
// Hidden and disabled controls are passed over.
void ControlPanel::orderTabs() {
  QList<QWidget *> chain;
  for (QListWidget *l : list2_)
    chain << l;
  for (QListWidget *l : list3_)
    chain << l;
  chain << command1_[0] << command1_[1] << check1_ << command2_[0] << command2_[1] << cmdTapeBack_
        << cmdTapeNext_ << cmdTapeStop_ << cmdTapeSet_;
  for (QPushButton *b : option4_)
    chain << b;
  chain << hscroll1_[0]->bar() << hscroll1_[1]->bar() << check2_ << command4_ << command8_
        << check4_ << combo1_;
  for (qsizetype i = 1; i < chain.size(); ++i)
    setTabOrder(chain[i - 1], chain[i]);
}

// ---------------------------------------------------------------- load, shapes, close

void ControlPanel::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (loaded_)
    return;
  loaded_ = true;
  Form_Load();
}

void ControlPanel::Form_Load() {
  if (svc_.board)
    svc_.board->setWindowTitle(QStringLiteral("ソラトビ - 型番:") + svc_.baseName);
  CreateKeypadShapes();
  if (svc_.tape)
    svc_.tape->initSpeech();
}

// Rounded rectangle (2, 2)-(28, 25) with a 2 x 2 corner ellipse: the inner
// part of the key shows, its raised border is hidden.
void ControlPanel::CreateKeypadShapes() {
  QRegion shape(QRect(2, 2, 26, 23));
  for (const QPoint corner : {QPoint(2, 2), QPoint(27, 2), QPoint(2, 24), QPoint(27, 24)})
    shape -= QRegion(corner.x(), corner.y(), 1, 1);
  for (int i = 0; i < KeypadKeys; ++i) {
    keypadShapes_[i] = shape;
    keypad_[i]->setMask(shape);
    keypad_[i]->update();
  }
}

void ControlPanel::ReleaseKeypadShapes() {
  for (int i = 0; i < KeypadKeys; ++i) {
    keypad_[i]->clearMask();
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
  if (messages_.show(m) != Message::Answer::Yes) {
    event->ignore();
    return;
  }
  event->accept();
  if (shutdown_)
    shutdown_();
}

bool ControlPanel::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 2; ++i) {
      if (watched == frame1_[i]) {
        Frame1_DblClick(i);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- route entry

void ControlPanel::playS1(int soundBox) {
  if (!attached() || !svc_.sound)
    return;
  const Options::Sounds &sounds = svc_.options->sounds;
  svc_.sound->PlaySoundFile(soundBox == 0 ? sounds.routeSet : sounds.reset, QStringLiteral("S1"), 0,
                            0);
}

void ControlPanel::CommandButton1_Click(int index) {
  playS1(1);
  keypadEntry_.press(index);
  label2_[0]->setText(keypadEntry_.routeText());
  label2_[2]->setText(keypadEntry_.sectionText());
}

void ControlPanel::List2_Click(int) { playS1(1); }

void ControlPanel::List3_Click(int) { playS1(0); }

int ControlPanel::frontEntryPanel() const { return frame1_[1]->isVisibleTo(this) ? 1 : 0; }

// The double-clicked panel goes to the back, which brings the other one to
// the front.
void ControlPanel::Frame1_DblClick(int index) {
  if (index != 0 && index != 1)
    return;
  entryPanelMode_ = int16_t(index);
  QGroupBox *back = frame1_[index];
  QGroupBox *front = frame1_[1 - index];
  back->lower();
  back->hide();
  front->show();
  front->raise();
}

QString ControlPanel::listDigits(std::span<QListWidget *const> lists) const {
  QStringList chosen;
  for (QListWidget *list : lists) {
    const QList<QListWidgetItem *> items = list->selectedItems();
    if (!items.isEmpty())
      chosen << items.first()->text();
  }
  return RouteEntry::joinListDigits(chosen);
}

void ControlPanel::showResetMessage(const QString &text) {
  Message m;
  m.title = AppTitle;
  m.text = text;
  m.buttons = Message::Buttons::Ok;
  m.icon = Message::Icon::None;
  messages_.show(m);
}

void ControlPanel::reportUpdateFailure(const std::optional<QString> &failure) {
  if (failure)
    showResetMessage(*failure);
}

void ControlPanel::Command1_Click(int index) {
  if (!attached() || resetRunning_)
    return;
  const Running running(resetRunning_);
  RouteTable &route = *svc_.route;
  BoardWindow &board = *svc_.board;
  const Options::Folders &folders = svc_.options->folders;

  // The folders from the options, and the route-entry sound.
  const QString fareDir = RouteEntry::folderWithSeparator(folders.fares);
  const QString tapeDir = RouteEntry::folderWithSeparator(folders.announcements);
  playS1(0);

  // The entry; the route and section are taken back if the load fails.
  const RouteEntry::TripState before = RouteEntry::TripState::of(route);
  route.RouteNo = index == 1 ? label2_[0]->text() : listDigits(list2_);
  route.SectionNo =
      RouteEntry::sectionFromText(index == 1 ? label2_[2]->text() : listDigits(list3_));
  const QString key = route.RouteKey();

  // The announcements, whatever becomes of the fare file.
  if (svc_.tape)
    svc_.tape->loadForRoute(tapeDir, key);

  // The route fare file; a failed load says why and changes nothing else.
  const RouteLoadResult result =
      route.LoadRouteFile(fareDir + key + QStringLiteral(".hy3"), route.SectionNo);
  if (result.code != RouteLoadCode::RouteLoaded) {
    RouteEntry::restoreAfterFailedLoad(route, result.code, before);
    showResetMessage(RouteEntry::loadFailureText(result));
    return;
  }

  // The lamp test: every segment of every fare cell lit for three
  // seconds while the windows keep painting and input is held back.
  board.ChimeiCtl()->SetChimei(RouteSelecting);
  for (int i = 1; i <= FareUpdate::FareCells; ++i)
    board.Degit(i)->ResetDegit(true);
  svc_.wait->wait(LampTestMs);
  for (int i = 1; i <= FareUpdate::FareCells; ++i)
    board.Degit(i)->setValue(QVariant(int16_t(0)));

  // Stepping and display clear work from now on.
  command2_[0]->setEnabled(true);
  command2_[1]->setEnabled(true);
  check1_->setEnabled(true);

  // The date the ticket preview prints for this trip.
  const TicketPreviewOptions preview = previewOptions();
  routeSetDate_ = preview.dateMode == FareUpdate::DateMode::Fixed
                      ? preview.fixedDate
                      : FareUpdate::systemDate(svc_.clock->now().date());

  // The section's stop on the board.
  reportUpdateFailure(DispData(int16_t(route.CurStop + 1)));
}

// ---------------------------------------------------------------- board update

FareUpdate::InfoDigits ControlPanel::infoDigits() const {
  const Options::Digits &o = svc_.options->digits;
  FareUpdate::InfoDigits d;
  d.showStopPos = o.showStopPosition;
  d.stopPosFromZero = o.stopPositionFromZero;
  d.stopPosCell = o.stopPositionCell;
  d.showTicketNo = o.showTicketNumber;
  d.ticketNoCell = o.ticketNumberCell;
  d.showRouteNo = o.showRouteNumber;
  d.routeNoCell = o.routeNumberCell;
  d.showDataColumn = o.showDataColumn;
  d.dataColumnCell = o.dataColumnCell;
  d.dataColumn = o.dataColumn;
  return d;
}

TicketPreviewOptions ControlPanel::previewOptions() const {
  const Options::TicketPreview &o = svc_.options->ticketPreview;
  TicketPreviewOptions p;
  p.use = o.use;
  p.pluginPath = o.pluginPath;
  switch (o.date) {
  case Options::TicketPreview::Date::System: p.dateMode = FareUpdate::DateMode::System; break;
  case Options::TicketPreview::Date::KeptAtRouteSet:
    p.dateMode = FareUpdate::DateMode::KeptAtRouteSet;
    break;
  // No date chosen prints the fixed date.
  case Options::TicketPreview::Date::Fixed:
  case Options::TicketPreview::Date::Unset: p.dateMode = FareUpdate::DateMode::Fixed; break;
  }
  p.fixedDate = o.fixedDate;
  return p;
}

std::optional<QString> ControlPanel::DispData(int16_t n) {
  if (!attached())
    return std::nullopt;
  if (n < 1 || n > RouteTable::MaxEntries)
    return FareUpdate::indexText();
  const RouteTable &route = *svc_.route;
  BoardWindow &board = *svc_.board;
  const RouteStop &e = route.entry(n);

  // Fares, then the information digits over them.
  const FareUpdate::Plan plan =
      FareUpdate::plan(e, n, route.SectionNo, route.RouteNo, check2_->isChecked(), infoDigits());
  for (const FareUpdate::CellWrite &w : plan.writes)
    board.Degit(w.cell)->setValue(w.value);
  if (plan.failure)
    return plan.failure;

  // The ticket preview.
  const TicketPreviewOptions preview = previewOptions();
  const QDateTime now = svc_.clock->now();
  const QString date =
      FareUpdate::ticketDate(preview.dateMode, now.date(), routeSetDate_, preview.fixedDate);
  picSeirikenPrev_->Cls();
  if (preview.use && svc_.drawSeiriken) {
    TicketDrawing d;
    d.pluginPath = preview.pluginPath;
    d.stopName = Cp932::encode(e.StopName);
    d.date = Cp932::encode(date);
    d.time = Cp932::encode(FareUpdate::ticketTime(now.time()));
    d.routeNo = RouteEntry::routeNumberValue(route.RouteNo);
    d.ticketNo = e.TicketNo;
    d.stopNo = n;
    d.companyIndex = int16_t(combo1_->currentIndex());
    svc_.drawSeiriken(picSeirikenPrev_->image(), d);
    picSeirikenPrev_->update();
  }

  // The stop's name in the strip.
  board.ChimeiCtl()->SetChimei(e.StopName);
  return std::nullopt;
}

// ---------------------------------------------------------------- stepping

void ControlPanel::Command2_Click(int index) {
  if (!attached() || (index != 0 && index != 1))
    return;
  RouteTable &route = *svc_.route;
  const Options::Sounds &o = svc_.options->sounds;
  const auto dir = index == 0 ? StopStep::Direction::Back : StopStep::Direction::Forward;
  const std::optional<int16_t> next =
      StopStep::target(dir, route.CurStop, route.StopCount, route.storedCount());
  if (!next)
    return;
  route.CurStop = *next;

  const bool always = o.stepWhen == Options::Sounds::When::Always;
  int16_t columnValue = 0;
  const int k = o.stepColumn + 1;
  if (!always && k >= 1 && k <= RouteStop::FareCount)
    columnValue = route.entry(route.CurStop + 1).fare(k);
  const int box = StopStep::soundBox(always, columnValue);
  if (box >= 0 && svc_.sound)
    svc_.sound->PlaySoundFile(box == 7 ? o.step : o.stepByColumn[size_t(box - 8)],
                              QStringLiteral("S2"),
                              int16_t(o.stepTiming == Options::Sounds::Timing::Wait ? -1 : 0), 0);

  reportUpdateFailure(DispData(int16_t(route.CurStop + 1)));
}

void ControlPanel::cmdTapeNext_Click() {
  if (!svc_.tape)
    return;
  svc_.tape->announceNext();
  if (svc_.tape->linkFlag(svc_.tape->position()) == 1)
    Command2_Click(1);
}

void ControlPanel::cmdTapeBack_Click() {
  if (!svc_.tape)
    return;
  svc_.tape->announceBack();
  if (svc_.tape->linkFlag(svc_.tape->position()) == 1)
    Command2_Click(0);
}

void ControlPanel::cmdTapeStop_Click() {
  if (svc_.tape)
    svc_.tape->stopSpeaking();
}

void ControlPanel::cmdTapeSet_Click() {
  if (svc_.tape)
    svc_.tape->showSpeechAdjust();
}

// ---------------------------------------------------------------- panel controls

void ControlPanel::Check1_Click() {
  if (!attached())
    return;
  BoardWindow &board = *svc_.board;
  if (check1_->isChecked()) {
    board.ChimeiCtl()->SetChimei(QString());
    for (int i = 1; i <= FareUpdate::FareCells; ++i)
      board.Degit(i)->ResetDegit(false);
    board.Timer1()->stop();
    board.TimeDegit(0)->setValue(QString());
    board.TimeDegit(1)->setValue(QString());
    for (QWidget *w : std::initializer_list<QWidget *>{frame1_[0], frame1_[1], command2_[0],
                                                       command2_[1], grpM_Tape_, frame6_})
      w->setEnabled(false);
    return;
  }
  for (QWidget *w : std::initializer_list<QWidget *>{frame1_[0], frame1_[1], command2_[0],
                                                     command2_[1], frame6_})
    w->setEnabled(true);
  if (board.TimeDegit(0)->isVisibleTo(&board))
    board.Timer1()->start();
  grpM_Tape_->setEnabled(svc_.tape && svc_.tape->SpeechAvailable());
  reportUpdateFailure(DispData(int16_t(svc_.route->CurStop + 1)));
}

// Both values go to the stop-name display on every change of either slider.
void ControlPanel::HScroll1_Change(int index) {
  label1_[index]->setText(QString::number(hscroll1_[index]->value()));
  if (!attached())
    return;
  StopNameDisplay *chimei = svc_.board->ChimeiCtl();
  chimei->setSpeed(int16_t(hscroll1_[0]->value()));
  chimei->setScrollStartWait(int32_t(hscroll1_[1]->value()));
}

void ControlPanel::Check4_Click() {
  const bool open = check4_->isChecked();
  setPreviewOpen(open);
  keepPreviewOnScreen(open);
}

// A panel at the screen's right edge (where the first start puts it) would
// open its preview off the screen: it moves left as far as the preview needs,
// and back by as much when the preview closes.
void ControlPanel::keepPreviewOnScreen(bool open) {
  if (!open) {
    move(pos() + QPoint(previewShift_, 0));
    previewShift_ = 0;
    return;
  }
  const QScreen *s = screen();
  if (!s || !isVisible())
    return;
  const QRect area = s->availableGeometry();
  const QRect frame = frameGeometry();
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
  check4_->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
  check4_->setToolTip(open ? QStringLiteral("整理券プレビューを隠します")
                           : QStringLiteral("整理券プレビューを開きます"));
}

void ControlPanel::MnuHideCopy_Click() {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  clipboard->clear();
  clipboard->setImage(picSeirikenPrev_->image());
}

void ControlPanel::Command4_Click() {
  if (!attached())
    return;
  BoardWindow &board = *svc_.board;
  board.setEnabled(false);
  setEnabled(false);
  if (svc_.editOptions)
    svc_.editOptions();
  board.setEnabled(true);
  setEnabled(true);
  // The stop name starts afresh in whatever the dialog set; a cleared
  // display stays clear.
  board.ChimeiCtl()->SetChimei(QString());
  if (!check1_->isChecked())
    board.ChimeiCtl()->SetChimei(svc_.route->entry(svc_.route->CurStop + 1).StopName);
}

void ControlPanel::Command8_Click() {
  const int year = svc_.clock ? svc_.clock->now().date().year() : QDate::currentDate().year();
  const QString text = VersionText::build(svc_.baseName, svc_.version, year);
  if (svc_.board)
    svc_.board->setEnabled(false);
  Call_dlg110(this, 1, text);
  if (svc_.board)
    svc_.board->setEnabled(true);
}

// ---------------------------------------------------------------- settings record

void ControlPanel::storeState(Options::ControlPanel &state) const {
  state.leftTwips = pos().x() * TwipsPerPixel;
  state.topTwips = pos().y() * TwipsPerPixel;
  state.scrollSpeed = hscroll1_[0]->value();
  state.scrollWait = hscroll1_[1]->value();
  state.entryPanel = entryPanelMode_;
  state.previewOpen = check4_->isChecked();
  state.lateNight = check2_->isChecked();
}

void ControlPanel::restoreState(const Options::ControlPanel &state) {
  move(qRound(state.leftTwips / double(TwipsPerPixel)),
       qRound(state.topTwips / double(TwipsPerPixel)));
  hscroll1_[0]->setValue(int16_t(state.scrollSpeed));
  hscroll1_[1]->setValue(int16_t(state.scrollWait));
  entryPanelMode_ = state.entryPanel == 1 ? 1 : 0;
  check4_->setChecked(state.previewOpen);
  check2_->setChecked(state.lateNight);
  Frame1_DblClick(entryPanelMode_);
}

} // namespace soratobi
