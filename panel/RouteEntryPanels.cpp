/*
 * Builds two stacked entry panels, digit lists and a keypad, and turns what either shows into a
 * Reset action. A key's click goes through pressKey to the keypad entry, whose texts are copied to
 * labels, while a list keeps its digit as its own selection. entered() reads those labels or
 * selections; enter() goes the other way, clicking keys or choosing list digits on the panel in
 * front. The two panels keep separate entries, so switching copies nothing across. Sounds need a
 * trip from setTrip; without one everything else still works.
 */
#include "panel/RouteEntryPanels.h"

#include "panel/FlatButton.h"
#include "panel/NarrowScrollBar.h"
#include "panel/PanelLooks.h"
#include "route/RouteNumber.h"
#include "trip/RouteEntry.h"
#include "trip/TripController.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace soratobi {

using namespace PanelLooks;

namespace {

// Keypad places: 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間.
constexpr int KeyLeft = 19;
constexpr int KeyTop = 36;
constexpr int KeyWidth = 30;
constexpr int KeyHeight = 26;
// Two pixels more than the key in each direction, which leaves the gap between neighbours.
constexpr int KeyStepX = 32;
constexpr int KeyStepY = 28;

// Column and row of a key. The digits 1-9 count from the bottom row up: 7 gives column 6 % 3 = 0
// and row 2 - 6 / 3 = 0, the top left, and 3 gives column 2, row 2. The keys of row 3 do not fit
// the formula and have their own cases.
QPoint keyCell(int index) {
  if (index == 0)
    return {0, 3};
  if (index == KeypadEntry::RouteKey)
    return {1, 3};
  if (index == KeypadEntry::SectionKey)
    return {2, 3};
  return {(index - 1) % 3, 2 - (index - 1) / 3};
}

// The keys in the order they are laid out, row by row.
constexpr std::array<int, RouteEntryPanels::KeypadKeys> KeysInRows{7, 8, 9, 4, 5,  6,
                                                                   1, 2, 3, 0, 10, 11};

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
  // An item is as tall as the space inside the frame, so one digit shows at a time: a height of 24
  // with a frame of 1 leaves 22.
  const int line = geometry.height() - 2 * list->frameWidth();
  for (int d = 0; d <= 9; ++d) {
    auto *item = new QListWidgetItem(QString::number(d));
    item->setSizeHint(QSize(10, line));
    item->setTextAlignment(Qt::AlignCenter);
    list->addItem(item);
  }
  // Starts without a choice, which listDigits reads as a blank place.
  list->setCurrentRow(-1);
  list->clearSelection();
  return list;
}

// An entry panel: the two lie on top of each other, in the face colour of
// ordinary controls on the black panel.
QGroupBox *newEntryPanel(QWidget *parent, const QString &name, const QString &switchTip) {
  auto *f = named(new QGroupBox(parent), name);
  f->setGeometry(2, -4, 133, 175);
  f->setToolTip(switchTip);
  setTextColour(f, Qt::black, QColor(212, 208, 200));
  return f;
}

} // namespace

// Being a child of the panel, this object is deleted with it; the widgets in its arrays belong to
// their Qt parents, not to the arrays.
RouteEntryPanels::RouteEntryPanels(QWidget &panel, const QString &japaneseFace)
    : QObject(&panel), host_(panel), japanese_(japaneseFace) {
  buildLists();
  buildKeypad();
  // At a start without saved state the lists are in front.
  panels_[Keypad]->hide();
  panels_[Lists]->raise();
}

void RouteEntryPanels::buildLists() {
  QGroupBox *f =
      newEntryPanel(&host_, QStringLiteral("routeLists"),
                    QStringLiteral("ダブルクリックまたは F2 キーで数字キーに切り替えます"));
  panels_[Lists] = f;
  named(inFace(label(f, QStringLiteral("系統設定"), {6, 8, 120, 16}), japanese_),
        QStringLiteral("routeSetCaption"));
  named(inFace(label(f, QStringLiteral("系　統"), {6, 26, 120, 14}), japanese_),
        QStringLiteral("routeCaption"));
  const QPalette listColours = ownPalette();
  for (int i = 0; i < int(routeLists_.size()); ++i) {
    // Columns of 25 from x = 5: the fifth list starts at 5 + 4 * 25 = 105 and ends at 130, inside
    // the panel's width of 133.
    routeLists_[size_t(i)] = named(digitList(f, {5 + i * 25, 42, 25, 24}, listColours),
                                   QStringLiteral("routeDigitList%1").arg(i));
    routeLists_[size_t(i)]->setAccessibleName(QStringLiteral("系統 %1 桁目").arg(i + 1));
    // itemClicked comes from the mouse, not from a selection set in code, so chooseInFocusedList
    // and chooseDigits call the handler themselves.
    connect(routeLists_[size_t(i)], &QListWidget::itemClicked, this,
            [this, i] { routeDigitChosen(i); });
  }
  divider_ = new QFrame(f);
  divider_->setGeometry(4, 70, 125, 3);
  divider_->setAutoFillBackground(true);
  setTextColour(divider_, Qt::black, Qt::black);
  named(inFace(label(f, QStringLiteral("区間"), {6, 78, 120, 14}), japanese_),
        QStringLiteral("sectionCaption"));
  for (int i = 0; i < int(sectionLists_.size()); ++i) {
    sectionLists_[size_t(i)] = named(digitList(f, {5 + i * 25, 94, 25, 24}, listColours),
                                     QStringLiteral("sectionDigitList%1").arg(i));
    sectionLists_[size_t(i)]->setAccessibleName(QStringLiteral("区間 %1 桁目").arg(i + 1));
    connect(sectionLists_[size_t(i)], &QListWidget::itemClicked, this,
            [this, i] { sectionDigitChosen(i); });
  }
  resetButtons_[Lists] = named(inFace(new QPushButton(QStringLiteral("リセット"), f), japanese_),
                               QStringLiteral("listsReset"));
  resetButtons_[Lists]->setGeometry(6, 132, 121, 34);
  f->installEventFilter(this);
}

void RouteEntryPanels::buildKeypad() {
  QGroupBox *f =
      newEntryPanel(&host_, QStringLiteral("routeKeypad"),
                    QStringLiteral("ダブルクリックまたは F2 キーで系統設定に切り替えます"));
  panels_[Keypad] = f;
  keypadWindow_ = named(new QLabel(f), QStringLiteral("keypadWindow"));
  keypadWindow_->setGeometry(6, 10, 121, 22);
  keypadWindow_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  keypadWindow_->setToolTip(QStringLiteral("キーボード: Backspace で 1 桁消します"));
  setTextColour(keypadWindow_, Qt::black, Qt::black);
  const QColor orange(255, 128, 0);
  // The texts are siblings of the window and made after it, so they are stacked above it; made
  // earlier they would be covered.
  keypadTexts_[0] = named(label(f, QString(), {9, 13, 62, 16}), QStringLiteral("keypadRoute"));
  keypadTexts_[1] = label(f, QStringLiteral("-"), {72, 13, 8, 16});
  keypadTexts_[2] = named(label(f, QString(), {81, 13, 43, 16}), QStringLiteral("keypadSection"));
  keypadTexts_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  keypadTexts_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel *l : keypadTexts_)
    setTextColour(l, orange);
  // Has to follow the loop, which has just coloured the dash orange too.
  setTextColour(keypadTexts_[1], Qt::white);

  // i is the index in keys_ and also the value pressKey receives, so the enter functions can find
  // a digit's key by its value.
  for (int i = 0; i < KeypadKeys; ++i) {
    const bool digit = i < 10;
    const QString caption =
        digit ? QString::number(i)
              : (i == KeypadEntry::RouteKey ? QStringLiteral("系統") : QStringLiteral("区間"));
    auto *key = named(new FlatButton(caption, colouredButton(digit ? KeyGrey : StepYellow), f),
                      QStringLiteral("keypadKey%1").arg(i));
    // Key 5 is in column 1, row 1, so it lies at x = 19 + 32 = 51 and y = 36 + 28 = 64.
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
    // Reached with Tab (a click leaves the focus where it was); Space
    // presses the key that has it.
    key->setFocusPolicy(Qt::TabFocus);
    connect(key, &QPushButton::clicked, this, [this, i] { pressKey(i); });
    keys_[size_t(i)] = key;
  }
  resetButtons_[Keypad] = named(inFace(new QPushButton(QStringLiteral("リセット"), f), japanese_),
                                QStringLiteral("keypadReset"));
  resetButtons_[Keypad]->setGeometry(6, 148, 121, 22);
  f->installEventFilter(this);
}

// Acts on a double-click that reaches one of the two group boxes and consumes it; other events
// pass on unchanged.
bool RouteEntryPanels::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 2; ++i) {
      if (watched == panels_[size_t(i)]) {
        sendBack(i);
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

// Asked relative to the host, so the answer is right even while the host itself is not shown;
// isVisible() would then report the lists whichever panel is in front.
int RouteEntryPanels::front() const { return panels_[Keypad]->isVisibleTo(&host_) ? 1 : 0; }

// The panel goes to the back, which brings the other one to the front. The
// focus, when it was on the panel sent back, goes to the other's first
// control.
void RouteEntryPanels::sendBack(int index) {
  if (index != Lists && index != Keypad)
    return;
  // Records the panel sent away, the opposite of front(): after sendBack(Lists) the mode is 0 and
  // front() gives 1.
  mode_ = index;
  QGroupBox *back = panels_[size_t(index)];
  QGroupBox *front = panels_[size_t(1 - index)];
  const QWidget *focus = QApplication::focusWidget();
  // Taken before hide(), since Qt moves the focus off a widget that gets hidden.
  const bool hadFocus = focus && back->isAncestorOf(focus);
  back->lower();
  back->hide();
  front->show();
  front->raise();
  if (hadFocus)
    (index == Lists ? static_cast<QWidget *>(keys_[size_t(KeysInRows[0])]) : routeLists_[0])
        ->setFocus(Qt::TabFocusReason);
}

// Runs from the clicked signal, so the mouse, Space and the click() calls of enterRoute and
// enterSection all sound and refresh alike.
void RouteEntryPanels::pressKey(int index) {
  if (trip_)
    trip_->playResetSound();
  keypad_.press(index);
  showKeypad();
}

void RouteEntryPanels::deleteDigit() {
  if (trip_)
    trip_->playResetSound();
  keypad_.deleteDigit();
  showKeypad();
}

// routeEntered and sectionEntered read these labels rather than keypad_, so a change to keypad_
// must be followed by this call.
void RouteEntryPanels::showKeypad() {
  keypadTexts_[0]->setText(keypad_.routeText());
  keypadTexts_[2]->setText(keypad_.sectionText());
}

void RouteEntryPanels::routeDigitChosen(int) {
  if (trip_)
    trip_->playResetSound();
}

// Plays another sound than the route lists do. The index goes unused, as the digit itself stays in
// the list's selection.
void RouteEntryPanels::sectionDigitChosen(int) {
  if (trip_)
    trip_->playRouteSetSound();
}

bool RouteEntryPanels::chooseInFocusedList(std::optional<int> digit) {
  const QWidget *focus = QApplication::focusWidget();
  for (size_t i = 0; i < routeLists_.size() + sectionLists_.size(); ++i) {
    // One index runs over both groups: with five route lists, i = 6 is sectionLists_[1].
    const bool route = i < routeLists_.size();
    QListWidget *list = route ? routeLists_[i] : sectionLists_[i - routeLists_.size()];
    if (list != focus)
      continue;
    // Rows equal digits because digitList adds 0-9 in order. A number outside that range finds no
    // item and clears the choice, just as no digit does.
    QListWidgetItem *wanted = digit ? list->item(*digit) : nullptr;
    const QList<QListWidgetItem *> now = list->selectedItems();
    // The choice is already as wanted: no sound, but still true, because a list had the focus.
    if (now.isEmpty() ? wanted == nullptr : now.first() == wanted)
      return true;
    if (wanted) {
      list->setCurrentItem(wanted);
      list->scrollToItem(wanted);
    } else {
      list->clearSelection();
    }
    if (route)
      routeDigitChosen(int(i));
    else
      sectionDigitChosen(int(i - routeLists_.size()));
    return true;
  }
  return false;
}

// A list without a choice is skipped and leaves no gap: blank, 1, blank, 2, 5 hands over the same
// digits as blank, blank, 1, 2, 5.
QString RouteEntryPanels::listDigits(std::span<QListWidget *const> lists) {
  QStringList chosen;
  for (QListWidget *list : lists) {
    const QList<QListWidgetItem *> items = list->selectedItems();
    if (!items.isEmpty())
      chosen << items.first()->text();
  }
  return RouteEntry::joinListDigits(chosen);
}

QString RouteEntryPanels::routeEntered(int panel) const {
  return panel == Keypad ? keypadTexts_[0]->text() : listDigits(routeLists_);
}

QString RouteEntryPanels::sectionEntered(int panel) const {
  return panel == Keypad ? keypadTexts_[2]->text() : listDigits(sectionLists_);
}

// The route goes in as the text shown, possibly empty, while the section is turned into a number,
// an empty one giving 1.
TripAction RouteEntryPanels::entered(int panel) const {
  TripAction reset;
  reset.kind = TripAction::Kind::Reset;
  reset.route = routeEntered(panel);
  reset.section = RouteEntry::sectionFromText(sectionEntered(panel));
  return reset;
}

// Each part stands alone: one that is absent or fails its check leaves that entry untouched. The
// checks come first because the helpers turn characters into key or row numbers, and digitValue()
// gives -1 for a non-digit.
void RouteEntryPanels::enter(const TripAction &action) {
  if (action.route && RouteNumber::isRoute(*action.route))
    enterRoute(*action.route);
  if (action.section && RouteNumber::isSection(*action.section))
    enterSection(*action.section);
}

void RouteEntryPanels::enterRoute(const QString &route) {
  if (front() == Lists) {
    if (listDigits(routeLists_) != route)
      chooseDigits(routeLists_, route, [this](int list) { routeDigitChosen(list); });
    return;
  }
  // An entry that already matches is left alone, so no key is clicked and no sound plays.
  if (keypad_.routeText() == route)
    return;
  // The route key goes before the digits: route 52 clicks the route key, then 5, then 2, each
  // click passing through pressKey.
  keys_[KeypadEntry::RouteKey]->click();
  for (QChar digit : route)
    keys_[size_t(digit.digitValue())]->click();
}

void RouteEntryPanels::enterSection(int section) {
  const QString digits = QString::number(section);
  if (front() == Lists) {
    // Compared as numbers, not as text, so 005 and 5 both count as section 5 and stay as they are.
    // An empty entry already counts as 1, so asking for section 1 then changes nothing.
    if (RouteEntry::sectionFromText(listDigits(sectionLists_)) != section)
      chooseDigits(sectionLists_, digits, [this](int list) { sectionDigitChosen(list); });
    return;
  }
  if (RouteEntry::sectionFromText(keypad_.sectionText()) == section)
    return;
  keys_[KeypadEntry::SectionKey]->click();
  for (QChar digit : digits)
    keys_[size_t(digit.digitValue())]->click();
}

// Chooses digits in lists, the last digit in the last list, the lists
// before them without a choice; each list changed runs chosen(list) as a
// click on it would.
void RouteEntryPanels::chooseDigits(std::span<QListWidget *const> lists, const QString &digits,
                                    const std::function<void(int list)> &chosen) {
  // For route 52 in five lists blank is 5 - 2 = 3: lists 0 to 2 lose their choice, list 3 takes
  // digits[0] = 5 and list 4 takes digits[1] = 2.
  const qsizetype blank = qsizetype(lists.size()) - digits.size();
  for (qsizetype i = 0; i < qsizetype(lists.size()); ++i) {
    QListWidget *list = lists[size_t(i)];
    QListWidgetItem *wanted = i < blank ? nullptr : list->item(digits[i - blank].digitValue());
    const QList<QListWidgetItem *> now = list->selectedItems();
    // A list that is already right is passed over, so chosen() and its sound run for changed lists
    // only.
    if (now.isEmpty() ? wanted == nullptr : now.first() == wanted)
      continue;
    if (wanted) {
      list->setCurrentItem(wanted);
    } else {
      list->clearSelection();
      // Clearing the selection leaves the current item set; dropping it as well returns the list
      // to the state digitList gave it.
      list->setCurrentItem(nullptr);
    }
    chosen(int(i));
  }
}

QList<QWidget *> RouteEntryPanels::tabChain() const {
  QList<QWidget *> chain;
  for (QListWidget *l : routeLists_)
    chain << l;
  for (QListWidget *l : sectionLists_)
    chain << l;
  chain << resetButtons_[Lists];
  // Follows the rows on screen, so Tab starts at 7; going by key number would start at 0 in the
  // bottom row.
  for (int key : KeysInRows)
    chain << keys_[size_t(key)];
  chain << resetButtons_[Keypad];
  return chain;
}

// Rounded rectangle (2, 2)-(28, 25) with a 2 x 2 corner ellipse: the inner
// part of the key shows, its raised border is hidden.
void RouteEntryPanels::createKeypadShapes() {
  // QRect takes a width and a height, so x runs from 2 to 27 and y from 2 to 24; the four points
  // removed below are exactly the corner pixels.
  QRegion shape(QRect(2, 2, 26, 23));
  for (const QPoint corner : {QPoint(2, 2), QPoint(27, 2), QPoint(2, 24), QPoint(27, 24)})
    shape -= QRegion(corner.x(), corner.y(), 1, 1);
  for (int i = 0; i < KeypadKeys; ++i) {
    shapes_[size_t(i)] = shape;
    // The mask limits the mouse as well as the drawing: clicks on the hidden border do not reach
    // the key.
    keys_[size_t(i)]->setMask(shape);
    keys_[size_t(i)]->update();
  }
}

// Drops the masks and the stored copies together: the keys show their full rectangles again, and
// keypadShape() returns an empty region from here on.
void RouteEntryPanels::releaseKeypadShapes() {
  for (int i = 0; i < KeypadKeys; ++i) {
    keys_[size_t(i)]->clearMask();
    shapes_[size_t(i)] = QRegion();
  }
}

} // namespace soratobi
