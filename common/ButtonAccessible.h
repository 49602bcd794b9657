#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace soratobi {

// What assistive technology sees of a push-style toggle (a checkable push
// button, a tab-like option button) and what its actions do: "Press" and
// "Toggle" through the accessibility bus click the button, as the mouse
// would, so its click handler runs. Qt's own interface toggles such a
// button without a click: the button changes state and nothing else
// happens.
class ButtonAccessible : public QAccessibleWidget {
public:
  explicit ButtonAccessible(QAbstractButton *button);

  // Gives a button made without a caption this interface, then the
  // caption; returns the button. Made with its caption, or changed in any
  // other way first, the button would already have Qt's own interface,
  // which assistive technology may have seen.
  template <class Button> static Button *actAsClick(Button *button, const QString &caption) {
    mark(button);
    button->setText(caption);
    return button;
  }

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString &actionName) override;
  QStringList keyBindingsForAction(const QString &actionName) const override;

private:
  static void mark(QAbstractButton *button);
  QAbstractButton *button() const;
};

} // namespace soratobi
