/*
 * Gives assistive technology a readable tree of the LCD board. Qt calls the factory for a board
 * widget and gets an LcdAccessible, whose child() makes the header, next-stop, table and notice
 * interfaces on first request and caches them. Their callbacks read the board's model and scene
 * when asked, so a cached child follows the board. The table makes its cells in the same lazy way.
 * Children and cells are registered with QAccessible, and the object that made them deletes them
 * by id in its destructor.
 */
#include "lcd/LcdAccessible.h"

#include "lcd/LcdBoardModel.h"
#include "lcd/LcdBoardWidget.h"

#include <QPointer>

#include <functional>

namespace soratobi {

namespace {

// A part of the board that is no object of its own: its text, its role
// and its place come from the board when asked.
class PartAccessible : public QAccessibleInterface {
public:
  // The board is held in a QPointer, which turns null when the widget is destroyed. parent_ is a
  // plain pointer, so the parent must outlive the part; it does, since its destructor deletes the
  // part.
  PartAccessible(LcdAccessible *parent, QAccessible::Role role, std::function<QString()> text,
                 std::function<QRect()> rect)
      : parent_(parent), board_(parent->board()), role_(role), text_(std::move(text)),
        rect_(std::move(rect)) {}

  // Once the widget is gone, text() and rect() return empty results without running the callbacks,
  // which dereference the board.
  bool isValid() const override { return !board_.isNull(); }
  QObject *object() const override { return nullptr; }
  QWindow *window() const override { return parent_->window(); }
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }
  QAccessibleInterface *parent() const override { return parent_; }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
      return {};
    return text_();
  }
  void setText(QAccessible::Text, const QString &) override {}
  QRect rect() const override { return isValid() ? rect_() : QRect(); }
  QAccessible::Role role() const override { return role_; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    // What is not on the screen now, such as a language waiting for its turn, has an empty
    // rectangle. The part can still be read but is marked invisible.
    s.invisible = rect().isEmpty();
    return s;
  }

protected:
  LcdAccessible *parent_;
  QPointer<LcdBoardWidget> board_;

private:
  QAccessible::Role role_;
  std::function<QString()> text_;
  std::function<QRect()> rect_;
};

class TableAccessible;

// One cell of the fare table, or a column's header (row -1).
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
  CellAccessible(TableAccessible *table, int row, int column)
      : table_(table), row_(row), column_(column) {}

  bool isValid() const override;
  QObject *object() const override { return nullptr; }
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }
  QAccessibleInterface *parent() const override;
  QAccessibleInterface *child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString &) override {}
  QRect rect() const override;
  QAccessible::Role role() const override {
    return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = rect().isEmpty();
    return s;
  }
  // The static_cast matters: the table-cell base is the second base class and lies at another
  // address than this, and the void pointer must carry that address.
  void *interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this)
                                                : nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface *> columnHeaderCells() const override;
  QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface *table() const override;

private:
  TableAccessible *table_;
  int row_;
  int column_;
};

class TableAccessible : public PartAccessible, public QAccessibleTableInterface {
public:
  explicit TableAccessible(LcdAccessible *parent)
      : PartAccessible(
            parent, QAccessible::Table, [] { return QStringLiteral("運賃表"); },
            [this] { return tableRect(); }) {}
  ~TableAccessible() override {
    for (QAccessible::Id id : std::as_const(cells_))
      QAccessible::deleteAccessibleInterface(id);
  }

  LcdBoardWidget *board() const { return board_; }

  QRect tableRect() const {
    if (!board_)
      return {};
    // The scene's rectangles are in the widget's coordinates, while accessibility rectangles are
    // in screen coordinates, so the corner is mapped and the size kept.
    const QRectF r = board_->scene().layout.fares;
    return QRect(board_->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
  }
  QRect cellRect(int row, int column) const {
    if (!board_ || row >= rowCount())
      return {};
    const LcdScene s = board_->scene();
    const int perPage = s.layout.perPage();
    // Rows count through the whole table and pages count from 0. With 10 lines a page, row 23 lies
    // on page 2 at place 3, and has no rectangle while another page is up. The heading, row -1,
    // skips this test.
    if (row >= 0 && (perPage <= 0 || row / perPage != s.page))
      return {}; // on another page
    const QRectF cell = row < 0 ? s.layout.heading(0) : s.layout.cellAt(row % perPage);
    const int columns = columnCount();
    const QRectF part(cell.left() + cell.width() * column / columns, cell.top(),
                      cell.width() / columns, cell.height());
    return QRect(board_->mapToGlobal(part.topLeft().toPoint()), part.size().toSize());
  }

  int childCount() const override { return (rowCount() + 1) * columnCount(); }
  QAccessibleInterface *child(int index) const override {
    const int columns = columnCount();
    if (index < 0 || index >= childCount())
      return nullptr;
    // Children run row by row, the heading first. Two fares in three columns make 9 children, and
    // index 4 gives row 4 / 3 - 1 = 0 and column 4 % 3 = 1.
    return cell(index / columns - 1, index % columns);
  }
  int indexOfChild(const QAccessibleInterface *child) const override {
    const auto *c = dynamic_cast<const CellAccessible *>(child);
    if (!c)
      return -1;
    return (c->rowIndex() + 1) * columnCount() + c->columnIndex();
  }
  void *interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this)
                                            : nullptr;
  }

  QAccessibleInterface *cell(int row, int column) const {
    // Four keys are set aside for a row: row -1 takes 0 to 3, row 0 takes 4 to 7. A key therefore
    // does not change when the child column is shown or hidden, but a fifth column would make keys
    // collide.
    const int key = (row + 1) * 4 + column;
    if (const auto found = cells_.constFind(key); found != cells_.cend())
      return QAccessible::accessibleInterface(*found);
    // A cell is kept even when the table gets shorter; beyond the last row its text and rectangle
    // are empty.
    auto *c = new CellAccessible(const_cast<TableAccessible *>(this), row, column);
    cells_.insert(key, QAccessible::registerAccessibleInterface(c));
    return c;
  }

  QAccessibleInterface *caption() const override { return nullptr; }
  QAccessibleInterface *summary() const override { return nullptr; }
  QAccessibleInterface *cellAt(int row, int column) const override {
    // The heading is not one of the table's own rows, so -1 is refused here; it is reached through
    // child() or a cell's columnHeaderCells().
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
      return nullptr;
    return cell(row, column);
  }
  int columnCount() const override {
    // Once the board is gone the count is 0, which makes childCount() 0 too, so child() returns
    // before it divides by the number of columns.
    return board_ ? int(LcdAccessible::columnNames(board_->model().childColumnShown()).size()) : 0;
  }
  int rowCount() const override { return board_ ? int(board_->model().fares().size()) : 0; }
  int selectedCellCount() const override { return 0; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QString columnDescription(int column) const override {
    return board_ ? LcdAccessible::columnNames(board_->model().childColumnShown()).value(column)
                  : QString();
  }
  QString rowDescription(int row) const override {
    return LcdAccessible::cellText(*board_, row, 0);
  }
  QList<QAccessibleInterface *> selectedCells() const override { return {}; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
  mutable QHash<int, QAccessible::Id> cells_;
};

bool CellAccessible::isValid() const { return table_->board() != nullptr; }
QAccessibleInterface *CellAccessible::parent() const { return table_; }
QAccessibleInterface *CellAccessible::table() const { return table_; }
QList<QAccessibleInterface *> CellAccessible::columnHeaderCells() const {
  return {table_->cell(-1, column_)};
}
QRect CellAccessible::rect() const { return table_->cellRect(row_, column_); }
QString CellAccessible::text(QAccessible::Text t) const {
  if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
    return {};
  if (row_ < 0)
    return table_->columnDescription(column_);
  return LcdAccessible::cellText(*table_->board(), row_, column_);
}

QAccessibleInterface *factory(const QString &, QObject *object) {
  if (auto *board = qobject_cast<LcdBoardWidget *>(object))
    return new LcdAccessible(board);
  return nullptr;
}

// One screen rectangle around all the items, for a text drawn in several pieces. With no item
// drawn it is empty, which state() reports as invisible.
QRect globalRect(const LcdBoardWidget &board, const QList<LcdItem> &items) {
  QRectF r;
  for (const LcdItem &item : items)
    r = r.united(item.rect);
  if (r.isEmpty())
    return {};
  return QRect(board.mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
}

QString fareText(const std::optional<int> &fare) {
  return fare ? QStringLiteral("%1円").arg(*fare) : QStringLiteral("運賃なし");
}

} // namespace

LcdAccessible::LcdAccessible(LcdBoardWidget *board) : QAccessibleWidget(board, QAccessible::Pane) {}

// Deleting the table by its id runs its destructor, which in turn deletes the cells.
LcdAccessible::~LcdAccessible() {
  for (QAccessible::Id id : std::as_const(owned_))
    QAccessible::deleteAccessibleInterface(id);
}

void LcdAccessible::install() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  Q_UNUSED(installed);
}

LcdBoardWidget *LcdAccessible::board() const { return static_cast<LcdBoardWidget *>(widget()); }

// Takes ownership: Qt keeps the interface under an id, and the destructor deletes by the ids
// collected here. Call it once for a new object, as a second call would list the object again.
QAccessibleInterface *LcdAccessible::own(QAccessibleInterface *iface) const {
  owned_ << QAccessible::registerAccessibleInterface(iface);
  return iface;
}

QString LcdAccessible::headerText(const LcdBoardWidget &board) {
  const LcdBoardModel &m = board.model();
  if (m.screen() == LcdBoardModel::Screen::Start)
    return m.startText();
  QStringList parts;
  // Empty parts are left out, so route 12 to 駅前 with the clock stopped reads "12系統 駅前 行".
  if (!m.routeNumber().isEmpty())
    parts << QStringLiteral("%1系統").arg(m.routeNumber());
  if (!m.destination().isEmpty())
    parts << m.destination() + QStringLiteral(" 行");
  if (const auto t = m.clockTime())
    parts << t->time().toString(QStringLiteral("H:mm"));
  return parts.join(QLatin1Char(' '));
}

QString LcdAccessible::nextStopText(const LcdStopNames &names, LcdLanguage language) {
  const QString name = names.in(language);
  if (language == LcdLanguage::Japanese && !names.reading.isEmpty())
    return QStringLiteral("%1 %2（%3）").arg(nextStopCaption(language), name, names.reading);
  return nextStopCaption(language) + QLatin1Char(' ') + name;
}

QStringList LcdAccessible::columnNames(bool childColumn) {
  QStringList names{QStringLiteral("整理券番号"), QStringLiteral("大人")};
  if (childColumn)
    names << QStringLiteral("小児");
  return names;
}

QString LcdAccessible::cellText(const LcdBoardWidget &board, int row, int column) {
  const QList<LcdFare> fares = board.model().fares();
  if (row < 0 || row >= fares.size())
    return {};
  const LcdFare &f = fares[row];
  switch (column) {
  case 0: return QString::number(f.ticket);
  case 1: return fareText(f.adult);
  // Without an adult fare the child column is empty, so "運賃なし" is not read twice for one line.
  case 2: return f.adult ? fareText(f.child) : QString();
  default: return {};
  }
}

QList<LcdLanguage> LcdAccessible::languages() const {
  const LcdBoardWidget *b = board();
  // Without a Japanese name the other languages are left out too, even if they have names.
  if (!b || b->model().names().japanese.isEmpty() ||
      b->model().screen() != LcdBoardModel::Screen::Trip)
    return {};
  QList<LcdLanguage> out;
  for (LcdLanguage l :
       {LcdLanguage::Japanese, LcdLanguage::English, LcdLanguage::Chinese, LcdLanguage::Korean}) {
    if (!b->model().names().in(l).trimmed().isEmpty())
      out << l;
  }
  return out;
}

int LcdAccessible::childCount() const {
  // Header, next-stop texts, table, and the notice if it has text. A stop named in Japanese and
  // English, with a notice, gives 1 + 2 + 1 + 1 = 5.
  return 1 + int(languages().size()) + 1 + (board()->model().notice().isEmpty() ? 0 : 1);
}

QAccessibleInterface *LcdAccessible::child(int index) const {
  // Indexes move with the number of languages, but the objects do not change: the table is child 3
  // with two languages and child 5 with four, and is the same interface in both cases.
  auto *self = const_cast<LcdAccessible *>(this);
  const QList<LcdLanguage> langs = languages();
  if (index == 0) {
    if (!header_)
      header_ = own(new PartAccessible(
          self, QAccessible::StaticText, [self] { return headerText(*self->board()); },
          [self] {
            const LcdScene s = self->board()->scene();
            return QRect(self->board()->mapToGlobal(s.layout.header.topLeft().toPoint()),
                         s.layout.header.size().toSize());
          }));
    return header_;
  }
  if (index >= 1 && index <= langs.size()) {
    const LcdLanguage l = langs[index - 1];
    // Kept under the language and not under the index, so a language has the same interface when
    // another one comes or goes. The callbacks capture l by value and read the names of whatever
    // stop is current.
    auto &iface = languages_[int(l)];
    if (!iface)
      iface = own(new PartAccessible(
          self, QAccessible::StaticText,
          [self, l] { return nextStopText(self->board()->model().names(), l); },
          [self, l] {
            // On the screen while its language has its turn.
            if (self->board()->model().language() != l)
              return QRect();
            return globalRect(*self->board(), self->board()->scene().find(LcdItem::Part::StopName));
          }));
    return iface;
  }
  const int tableIndex = int(langs.size()) + 1;
  if (index == tableIndex) {
    if (!table_)
      table_ = own(new TableAccessible(self));
    return table_;
  }
  // The notice has an index only while its text is not empty; its interface stays cached for the
  // next text.
  if (index == tableIndex + 1 && !board()->model().notice().isEmpty()) {
    if (!notice_)
      notice_ = own(new PartAccessible(
          self, QAccessible::StaticText,
          [self] { return QStringLiteral("お知らせ ") + self->board()->model().notice(); },
          [self] {
            return globalRect(*self->board(), self->board()->scene().find(LcdItem::Part::Notice));
          }));
    return notice_;
  }
  return nullptr;
}

int LcdAccessible::indexOfChild(const QAccessibleInterface *child) const {
  // Comparing pointers works because child() returns the cached interfaces. A text whose language
  // has dropped out gives -1, and so does a table cell, which is the table's child.
  for (int i = 0; i < childCount(); ++i) {
    if (this->child(i) == child)
      return i;
  }
  return -1;
}

QAccessibleInterface *LcdAccessible::childAt(int x, int y) const {
  for (int i = 0; i < childCount(); ++i) {
    QAccessibleInterface *c = child(i);
    // A child that is not on the screen has an empty rectangle, which contains no point, so it is
    // passed over.
    if (c && c->rect().contains(x, y))
      return c;
  }
  return nullptr;
}

} // namespace soratobi
