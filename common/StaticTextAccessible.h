#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace soratobi {

// Tells assistive technology that a widget drawn by hand shows text (its
// accessible name) and is not an empty filler, so that a screen reader
// reads what it shows.
namespace StaticTextAccessible {

inline constexpr char Marker[] = "soratobiReadAsText";

inline QAccessibleInterface *factory(const QString &, QObject *object) {
  if (!object || !object->isWidgetType() || !object->property(Marker).toBool())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StaticText);
}

// Marks widget; before anything has asked for its interface (in its
// constructor).
inline void mark(QWidget *widget) {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  Q_UNUSED(installed);
  widget->setProperty(Marker, true);
}

} // namespace StaticTextAccessible

} // namespace soratobi
