#pragma once

#include "lcd/LcdRules.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QString>

namespace soratobi {

class LcdBoardWidget;

// The LCD board for assistive technology: the header as a text, the next
// stop as one text for each language it has a name in, the whole fare
// table as a table (整理券, 大人, 小児 for every ticket number in use, not
// only the page on the screen) and the notice.
class LcdAccessible : public QAccessibleWidget {
public:
  explicit LcdAccessible(LcdBoardWidget *board);
  ~LcdAccessible() override;

  // Installs the factory that gives LcdBoardWidget this interface.
  static void install();

  // What each child reads.
  static QString headerText(const LcdBoardWidget &board);
  static QString nextStopText(const LcdStopNames &names, LcdLanguage language);
  static QStringList columnNames(bool childColumn);
  static QString cellText(const LcdBoardWidget &board, int row, int column);

  int childCount() const override;
  QAccessibleInterface *child(int index) const override;
  int indexOfChild(const QAccessibleInterface *child) const override;
  QAccessibleInterface *childAt(int x, int y) const override;

  LcdBoardWidget *board() const;
  QList<LcdLanguage> languages() const;

private:
  QAccessibleInterface *own(QAccessibleInterface *iface) const;

  mutable QAccessibleInterface *header_ = nullptr;
  mutable QAccessibleInterface *notice_ = nullptr;
  mutable QAccessibleInterface *table_ = nullptr;
  mutable QHash<int, QAccessibleInterface *> languages_;
  mutable QList<QAccessible::Id> owned_;
};

} // namespace soratobi
