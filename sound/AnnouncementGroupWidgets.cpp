/*
 * Builds the callbacks through which a group box and its buttons are switched, captioned and given
 * a note. Each callback captures guarded pointers by value, so one called after a widget is
 * destroyed skips it. The note is a label made on first need and found again by its object name.
 */
#include "sound/AnnouncementGroupWidgets.h"

#include <QAbstractButton>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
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
  v.setNote = [g, bs](const QString &note) {
    if (!g)
      return;
    // Laid over the buttons, which do nothing while it shows.
    auto *label = g->findChild<QLabel *>(QStringLiteral("announcementNote"));
    // An empty note makes no label; one made earlier is hidden below.
    if (!label && !note.isEmpty()) {
      label = new QLabel(g);
      label->setObjectName(QStringLiteral("announcementNote"));
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignCenter);
      label->setAutoFillBackground(true);
      // Small enough for the whole note to fit over the buttons.
      QFont font = label->font();
      font.setPixelSize(9);
      label->setFont(font);
      label->setMargin(0);
      QPalette p = label->palette();
      p.setColor(QPalette::Window, QColor(0, 0, 0));
      p.setColor(QPalette::WindowText, Qt::white);
      // Disabling the group disables its child label too, and the note must stay white then.
      p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::white);
      label->setPalette(p);
    }
    if (label) {
      // Over every button of the group, whatever its layout.
      QRect over;
      // Geometry is in the parent's coordinates, so only direct children of the group can be
      // united.
      for (const QPointer<QAbstractButton> &b : bs)
        if (b && b->parentWidget() == g)
          over = over.united(b->geometry());
      // With no such button the note fills the contents, less 14 pixels at the top: 100 by 60
      // leaves 96 by 44.
      label->setGeometry(over.isEmpty() ? g->contentsRect().adjusted(2, 14, -2, -2) : over);
      label->setText(note);
      label->setVisible(!note.isEmpty());
      label->raise();
    }
    g->setToolTip(note);
    g->setAccessibleDescription(note);
  };
  v.owner = owner;
  return v;
}

} // namespace soratobi
