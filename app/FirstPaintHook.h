#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace soratobi {

// Runs an action once, when a window paints for the first time: by then the
// window manager has framed and mapped it, so its outer frame is known.
class FirstPaintHook : public QObject {
  Q_OBJECT
public:
  FirstPaintHook(QWidget &window, std::function<void()> action, QObject *parent = nullptr);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QWidget &window_;
  std::function<void()> action_;
};

} // namespace soratobi
