/*
 * Builds the accessibility tree of the board. The factory gives Qt a ShowingWindow for the board
 * or its enlarged window, a BoardPart for a child widget of the board and a BoardMenu for a menu
 * owned by either window; BoardMenu makes the MenuItems itself, since actions are not widgets.
 * BoardWindow::shownWindow decides which window lists the parts, and each part names that same
 * window as its parent, so the tree agrees in both directions. Child lists are worked out anew at
 * each call, so an index holds just until visibility or the menu changes.
 */
#include "board/BoardAccessible.h"

#include "board/BoardWindow.h"
#include "board/BoardZoomWindow.h"
#include "board/DigitCell.h"
#include "board/TicketNumberLabel.h"
#include "stopname/StopNameDisplay.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace soratobi {

namespace BoardAccessible {

QString fareCellName(const QString &ticketCaption, const QString &shownFare) {
  // Full-width digits and spaces as plain ones, the spaces between the
  // characters of a caption such as "な し" left out.
  QString number = ticketCaption.normalized(QString::NormalizationForm_KC);
  // Has to follow the normalization, which has by then turned an ideographic space into the plain
  // one removed here.
  number.remove(QLatin1Char(' '));
  QString ticket;
  // The empty case must come first, as front() needs a non-empty string. A caption of "な し" over a
  // blank fare reads "整理券なし 表示なし"; a caption that is neither empty, "なし" nor led by a digit is
  // read as it stands.
  if (number.isEmpty())
    ticket = QStringLiteral("整理券");
  else if (number == QStringLiteral("なし"))
    ticket = QStringLiteral("整理券なし");
  else if (number.front().isDigit())
    ticket = QStringLiteral("整理券 ") + number;
  else
    ticket = number;
  const QString fare = shownFare.trimmed();
  return ticket + QLatin1Char(' ') +
         (fare.isEmpty() ? QStringLiteral("表示なし") : fare + QStringLiteral("円"));
}

namespace {

// What is seen of the board, in reading order: the stop name, then the
// fare cells (each read with its ticket number).
QList<QWidget *> readingOrder(const BoardWindow &board) {
  QList<QWidget *> parts;
  // isVisibleTo leaves the board's own visibility out of the question, so a part counts as long as
  // it is not itself hidden within the board.
  if (board.stopNameDisplay()->isVisibleTo(&board))
    parts << board.stopNameDisplay();
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    if (board.fareCell(i)->isVisibleTo(&board))
      parts << board.fareCell(i);
  return parts;
}

// Gives 0 for a part that is no numbered fare cell. The search starts at 1, so the spare cell 0
// gives 0 as well, and BoardPart::text can use the result as a condition.
int fareCellIndex(const BoardWindow &board, const QObject *part) {
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    if (board.fareCell(i) == part)
      return i;
  return 0;
}

// A window that shows the board: the board window on the screen, or the
// enlarged board.
class ShowingWindow : public QAccessibleWidget {
public:
  ShowingWindow(QWidget *window, BoardWindow &board)
      : QAccessibleWidget(window, QAccessible::Window), board_(board) {}

  int childCount() const override { return int(children().size()); }
  QAccessibleInterface *child(int index) const override {
    const QList<QWidget *> parts = children();
    if (index < 0 || index >= parts.size())
      return nullptr;
    return QAccessible::queryAccessibleInterface(parts.at(index));
  }
  int indexOfChild(const QAccessibleInterface *child) const override {
    if (!child)
      return -1;
    // A child's object is compared with the current list, so a part that has since been hidden
    // gives -1.
    return int(children().indexOf(child->object()));
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (!showsBoard()) {
      s.invisible = true;
      s.offscreen = true;
    }
    return s;
  }
  QRect rect() const override { return showsBoard() ? QAccessibleWidget::rect() : QRect(); }

protected:
  BoardWindow &board_;

private:
  bool showsBoard() const { return board_.shownWindow() == widget() && widget()->isVisible(); }
  QList<QWidget *> children() const {
    if (!showsBoard())
      return {};
    QList<QWidget *> parts = readingOrder(board_);
    // The menu's parent is the window it was opened from, so a menu opened on the enlarged board
    // is not listed under the board window. It comes last, which leaves the indices of the parts
    // before it unchanged.
    if (QMenu *menu = board_.openMenu(); menu && menu->parentWidget() == widget())
      parts << menu;
    return parts;
  }
};

// A part of the board (the stop name, a cell, a label): read as text, in
// the window that shows the board, where it is seen there.
class BoardPart : public QAccessibleWidget {
public:
  BoardPart(QWidget *part, BoardWindow &board)
      : QAccessibleWidget(part, QAccessible::StaticText), board_(board) {}

  QAccessibleInterface *parent() const override {
    // The widget's real parent is the board window, but the parent reported here moves with the
    // view; otherwise a part would name a window that lists no children.
    return QAccessible::queryAccessibleInterface(board_.shownWindow());
  }
  QRect rect() const override {
    // shownRect asks the board's shownPlace_ callback for the place in the enlarged view first,
    // and falls back to the part's own place on the screen.
    return widget()->isVisible() ? board_.shownRect(*widget()) : QRect();
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      // The name is put together at each request from the label's present text and the cell's
      // accessible name, which serves as the fare shown. Parts with index 0 go on to the
      // QAccessibleWidget text.
      if (const int i = fareCellIndex(board_, widget()))
        return fareCellName(board_.ticketNumberLabel(i)->text(), widget()->accessibleName());
    }
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }

private:
  BoardWindow &board_;
};

// An item of the board's menu: read with its key, checked where it is the
// size shown, pressed as a click would.
class MenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  MenuItem(QMenu *menu, QAction *action) : menu_(menu), action_(action) {}

  bool isValid() const override { return menu_ && action_; }
  QObject *object() const override { return action_; }
  QWindow *window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface *parent() const override {
    return QAccessible::queryAccessibleInterface(menu_);
  }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid())
      return {};
    // text() returns a copy, so taking out the mnemonic mark leaves the action itself unchanged:
    // "&Size" reads "Size".
    if (t == QAccessible::Name)
      return action_->text().remove(QLatin1Char('&'));
    if (t == QAccessible::Accelerator)
      return action_->shortcut().toString(QKeySequence::NativeText);
    return {};
  }
  void setText(QAccessible::Text, const QString &) override {}
  QRect rect() const override {
    if (!isValid() || !menu_->isVisible())
      return {};
    // actionGeometry is relative to the menu, while accessibility clients expect screen
    // coordinates.
    const QRect r = menu_->actionGeometry(action_);
    return {menu_->mapToGlobal(r.topLeft()), r.size()};
  }
  QAccessible::Role role() const override {
    return isValid() && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid())
      return s;
    s.focusable = true;
    // The highlighted entry counts as the focused one, since an action cannot hold keyboard focus
    // itself.
    s.focused = menu_->activeAction() == action_;
    s.checkable = action_->isCheckable();
    s.checked = action_->isChecked();
    s.disabled = !action_->isEnabled();
    s.invisible = !menu_->isVisible();
    return s;
  }
  void *interface_cast(QAccessible::InterfaceType t) override {
    // The cast must be made before the pointer becomes void *: the action interface is the second
    // base and may lie at another address than this.
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                             : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString &name) override {
    if (name == pressAction() && isValid() && action_->isEnabled()) {
      menu_->setActiveAction(action_);
      action_->trigger();
      // trigger() alone leaves the menu open; closing it ends the exec() in BoardWindow::showMenu.
      menu_->close();
    }
  }
  QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
  // QPointer turns null when its object is deleted, which is how isValid notices that the menu or
  // the action is gone.
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

// The board's menu, in the window it was opened from.
class BoardMenu : public QAccessibleWidget {
public:
  explicit BoardMenu(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  QAccessibleInterface *parent() const override {
    return QAccessible::queryAccessibleInterface(widget()->parentWidget());
  }
  int childCount() const override { return int(widget()->actions().size()); }
  QAccessibleInterface *child(int index) const override {
    // value() gives null for an index out of range, negative ones included.
    QAction *action = widget()->actions().value(index);
    if (!action)
      return nullptr;
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(action);
    if (!item) {
      // The factory turns away anything but widgets, so the first query for an action finds
      // nothing. Registering hands the new item to Qt's cache, which owns it from then on and
      // returns it to later queries, so an action keeps one interface.
      item = new MenuItem(static_cast<QMenu *>(widget()), action);
      QAccessible::registerAccessibleInterface(item);
    }
    return item;
  }
  int indexOfChild(const QAccessibleInterface *child) const override {
    return child ? int(widget()->actions().indexOf(child->object())) : -1;
  }
};

// A null result leaves the object to Qt's other factories. The class-name key is not needed, as
// qobject_cast does the sorting.
QAccessibleInterface *factory(const QString &, QObject *object) {
  if (!object || !object->isWidgetType())
    return nullptr;
  auto *widget = static_cast<QWidget *>(object);
  if (auto *board = qobject_cast<BoardWindow *>(widget))
    return new ShowingWindow(board, *board);
  if (auto *zoom = qobject_cast<BoardZoomWindow *>(widget))
    return new ShowingWindow(zoom, zoom->board());
  // Must stand before the isWindow() test, because a popup menu is a window too and would be
  // turned away there.
  if (auto *menu = qobject_cast<QMenu *>(widget)) {
    QWidget *owner = menu->parentWidget();
    if (qobject_cast<BoardWindow *>(owner) || qobject_cast<BoardZoomWindow *>(owner))
      return new BoardMenu(menu);
    return nullptr;
  }
  // A separate window can have the board as its parent, as a dialog does, and would otherwise pass
  // for a part of it below.
  if (widget->isWindow())
    return nullptr;
  if (auto *board = qobject_cast<BoardWindow *>(widget->parentWidget()))
    return new BoardPart(widget, *board);
  return nullptr;
}

} // namespace

// BoardWindow::build calls this for each board; the initializer of the static runs on the first
// call only, so the factory is installed once.
void install() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  Q_UNUSED(installed);
}

} // namespace BoardAccessible

} // namespace soratobi
