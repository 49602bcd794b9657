/*
 * Wraps a group box and its buttons in callbacks that hold guarded pointers, so calling one after
 * its widget is deleted does nothing instead of touching freed memory.
 */
#include "sound/AnnouncementGroupWidgets.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPointer>

namespace soratobi {

AnnouncementGroupView tapeGroupViewFor(QGroupBox *group, const QList<QAbstractButton *> &buttons,
                                       QWidget *owner) {
  QPointer<QGroupBox> g(group);
  QList<QPointer<QAbstractButton>> bs;
  for (QAbstractButton *b : buttons)
    bs.append(b);
  AnnouncementGroupView v;
  v.setGroupEnabled = [g](bool on) {
    if (g)
      g->setEnabled(on);
  };
  v.setGroupCaption = [g](const QString &caption) {
    if (g)
      g->setTitle(caption);
  };
  v.setButtonsEnabled = [bs](bool on) {
    for (const QPointer<QAbstractButton> &b : bs)
      if (b)
        b->setEnabled(on);
  };
  // Stays a plain pointer, so the window must outlive the view.
  v.owner = owner;
  return v;
}

} // namespace soratobi
