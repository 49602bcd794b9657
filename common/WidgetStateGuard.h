#pragma once

#include <QItemSelection>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QAbstractSlider;
class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

namespace soratobi {

// Keeps what input can change on the widgets of every window (the checked
// buttons, slider values, list selections, combo box choices, line edit
// texts, the focus) and puts it back when it goes out of scope. Meanwhile
// the signals of every widget, button group and selection model are
// blocked, so no handler runs. What runs under it is answered as usual but
// leaves the program as it was.
class WidgetStateGuard {
public:
  WidgetStateGuard();
  ~WidgetStateGuard();
  WidgetStateGuard(const WidgetStateGuard &) = delete;
  WidgetStateGuard &operator=(const WidgetStateGuard &) = delete;

  // Buttons pushed down since the guard began: an animated click started
  // there ends in a click a moment later.
  QList<QAbstractButton *> pushedDown() const;

private:
  struct Button {
    QPointer<QAbstractButton> button;
    bool checked = false;
    bool down = false;
  };
  struct Slider {
    QPointer<QAbstractSlider> slider;
    int value = 0;
  };
  struct View {
    QPointer<QAbstractItemView> view;
    QItemSelection selection;
    QPersistentModelIndex current;
  };
  struct Combo {
    QPointer<QComboBox> combo;
    int index = -1;
  };
  struct Edit {
    QPointer<QLineEdit> edit;
    QString text;
  };
  struct Blocked {
    QPointer<QObject> object;
    bool wasBlocked = false;
  };

  void block(QObject *object);
  void restore();

  QList<Button> buttons_;
  QList<Slider> sliders_;
  QList<View> views_;
  QList<Combo> combos_;
  QList<Edit> edits_;
  QList<Blocked> blocked_;
  QPointer<QWidget> focus_;
  QPointer<QWidget> popup_;
};

} // namespace soratobi
