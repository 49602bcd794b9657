#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QString>
#include <QWidget>

namespace soratobi {

// Runs a named action of a control's accessible interface, as a screen
// reader or the accessibility bus would; false when the control does not
// offer it.
inline bool act(QWidget *control, const QString &action) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control);
  if (!a || !a->actionInterface() || !a->actionInterface()->actionNames().contains(action))
    return false;
  a->actionInterface()->doAction(action);
  return true;
}

} // namespace soratobi
