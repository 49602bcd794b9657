/*
 * Answers assistive technology for buttons that carry a marker property. Marking a button installs
 * one factory for the whole process and sets the property; Qt then asks that factory when it needs
 * an interface, and unmarked objects fall through to Qt's own. Name, checked state and actions are
 * read from the live button at each call, and press and toggle both end in click().
 */
#include "common/ButtonAccessible.h"

#include <QAbstractButton>
#include <QRadioButton>

namespace soratobi {

namespace {

constexpr char Marker[] = "soratobiClickOnAction";

QAccessibleInterface *factory(const QString &, QObject *object) {
  // Returning nullptr declines the object, and Qt goes on to its other factories.
  if (!object || !object->property(Marker).toBool())
    return nullptr;
  auto *button = qobject_cast<QAbstractButton *>(object);
  return button ? new ButtonAccessible(button) : nullptr;
}

// A caption as it reads: "コピー(&C)" reads コピー(C), "&&" is one "&".
QString withoutMnemonic(const QString &caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      // Of a pair the second & is kept and skipped over: "A&&B&C" becomes "A&BC". A lone & at the
      // end is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == u'&')
        out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  return out;
}

} // namespace

ButtonAccessible::ButtonAccessible(QAbstractButton *button)
    : QAccessibleWidget(button, qobject_cast<QRadioButton *>(button) ? QAccessible::RadioButton
                                                                     : QAccessible::Button) {}

void ButtonAccessible::mark(QAbstractButton *button) {
  // The static initialiser runs once, so marking many buttons registers the factory a single time.
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  Q_UNUSED(installed);
  // Must come before the query below, since the factory looks for this property.
  button->setProperty(Marker, true);
  // An interface made before the mark (Qt's own) gives way to this one.
  QAccessibleInterface *current = QAccessible::queryAccessibleInterface(button);
  if (current && !dynamic_cast<ButtonAccessible *>(current)) {
    // Qt caches one interface per object; without this deletion the second query would return the
    // old one.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    QAccessible::queryAccessibleInterface(button);
  }
}

QAbstractButton *ButtonAccessible::button() const {
  return static_cast<QAbstractButton *>(widget());
}

QString ButtonAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
    return withoutMnemonic(button()->text());
  return QAccessibleWidget::text(t);
}

QAccessible::State ButtonAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.checkable = button()->isCheckable();
  s.checked = button()->isChecked();
  s.pressed = button()->isDown();
  return s;
}

QStringList ButtonAccessible::actionNames() const {
  QStringList names;
  if (widget()->isEnabled()) {
    if (button()->isCheckable())
      names << toggleAction();
    names << pressAction();
  }
  return names + QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString &actionName) {
  if (actionName == pressAction() || actionName == toggleAction()) {
    // A disabled button still consumes the request, but nothing is clicked.
    if (widget()->isEnabled())
      button()->click();
    return;
  }
  QAccessibleWidget::doAction(actionName);
}

QStringList ButtonAccessible::keyBindingsForAction(const QString &actionName) const {
  if (actionName == pressAction() || actionName == toggleAction()) {
    const QKeySequence key = button()->shortcut();
    if (!key.isEmpty())
      return {key.toString(QKeySequence::NativeText)};
  }
  return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace soratobi
