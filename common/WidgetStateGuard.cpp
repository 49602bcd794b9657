/*
 * Takes a snapshot of the input state of the application's widgets, blocks their signals, and
 * undoes the changes on destruction. The constructor fills one list per kind of widget and a list
 * of blocked objects. The destructor runs restore while signals are still blocked, and only then
 * gives the objects their former blocking state. Objects are held by QPointer, so one deleted in
 * between is skipped.
 */
#include "common/WidgetStateGuard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace soratobi {

WidgetStateGuard::WidgetStateGuard() {
  focus_ = QApplication::focusWidget();
  popup_ = QApplication::activePopupWidget();
  const QWidgetList widgets = QApplication::allWidgets();
  for (QWidget *w : widgets) {
    block(w);
    // Button groups are not widgets, so allWidgets does not list them. Direct children suffice, as
    // each widget has its own turn in this loop.
    for (QButtonGroup *group : w->findChildren<QButtonGroup *>(Qt::FindDirectChildrenOnly))
      block(group);
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
      buttons_.append({b, b->isChecked(), b->isDown()});
    } else if (auto *s = qobject_cast<QAbstractSlider *>(w)) {
      sliders_.append({s, s->value()});
    } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
      if (QItemSelectionModel *m = v->selectionModel()) {
        block(m);
        // The persistent index keeps pointing at the same item when rows are inserted or removed
        // above it.
        views_.append({v, m->selection(), QPersistentModelIndex(m->currentIndex())});
      }
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
      combos_.append({c, c->currentIndex()});
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
      edits_.append({e, e->text()});
    }
  }
}

WidgetStateGuard::~WidgetStateGuard() {
  restore();
  for (const Blocked &b : blocked_) {
    if (b.object)
      b.object->blockSignals(b.wasBlocked);
  }
}

void WidgetStateGuard::block(QObject *object) {
  blocked_.append({object, object->signalsBlocked()});
  object->blockSignals(true);
}

QList<QAbstractButton *> WidgetStateGuard::pushedDown() const {
  QList<QAbstractButton *> out;
  for (const Button &b : buttons_) {
    if (b.button && b.button->isDown() && !b.down)
      out << b.button.data();
  }
  return out;
}

void WidgetStateGuard::restore() {
  // The buttons that were checked first: in an exclusive group checking
  // the old choice is what unchecks the new one.
  for (bool checked : {true, false}) {
    for (const Button &b : buttons_) {
      // Say A was checked in an exclusive group and B is now: the first pass checks A, which
      // unchecks B, and the second finds nothing to do. Unchecking B first would be refused, as
      // the group keeps its checked button.
      if (b.button && b.checked == checked && b.button->isCheckable() &&
          b.button->isChecked() != checked)
        b.button->setChecked(checked);
    }
  }
  for (const Slider &s : sliders_) {
    if (s.slider && s.slider->value() != s.value)
      s.slider->setValue(s.value);
  }
  for (const View &v : views_) {
    if (!v.view)
      continue;
    QItemSelectionModel *m = v.view->selectionModel();
    if (!m)
      continue;
    if (m->selection() != v.selection)
      m->select(v.selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current item without touching the selection just put back.
    if (m->currentIndex() != QModelIndex(v.current))
      m->setCurrentIndex(v.current, QItemSelectionModel::NoUpdate);
  }
  for (const Combo &c : combos_) {
    if (c.combo && c.combo->currentIndex() != c.index)
      c.combo->setCurrentIndex(c.index);
  }
  for (const Edit &e : edits_) {
    if (e.edit && e.edit->text() != e.text)
      e.edit->setText(e.text);
  }
  QWidget *popup = QApplication::activePopupWidget();
  if (popup && popup != popup_)
    popup->close();
  QWidget *focus = QApplication::focusWidget();
  if (focus != focus_) {
    // With no earlier focus widget, or one deleted since, the present one just loses the focus.
    if (focus_)
      focus_->setFocus();
    else if (focus)
      focus->clearFocus();
  }
}

} // namespace soratobi
