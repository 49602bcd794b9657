#pragma once

// A child found by its object name, the way tests find the parts of a window.

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace soratobi::FindPart {

// The part of root named name; a name no part has stops the test at once.
template <class W = QWidget> W *part(const QObject &root, const QString &name) {
  W *found = root.findChild<W *>(name);
  if (!found)
    qFatal("no %s named %s", W::staticMetaObject.className(), qPrintable(name));
  return found;
}

} // namespace soratobi::FindPart
