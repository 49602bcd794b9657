#pragma once

#include "sound/AnnouncementGroupView.h"

#include <QList>

class QAbstractButton;
class QGroupBox;

namespace soratobi {

// The announcement group of the panel as real widgets: the group box, its
// four buttons (送り, 戻し, ■, 調整) and the window the speech dialog opens
// over. The widgets must outlive the announcement module's use of the view.
AnnouncementGroupView
announcementGroupViewFor(QGroupBox *group, const QList<QAbstractButton *> &buttons, QWidget *owner);

} // namespace soratobi
