#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>

#include <functional>

// Stands in for Qt's bridge to the accessibility bus, which receives each
// call of an assistive tool as one event and runs it when it is handled. The
// wait knows the bridge by this class name.
class AtSpiAdaptor : public QObject {
  Q_OBJECT
public:
  void post(std::function<void()> call) {
    calls_.append(std::move(call));
    QCoreApplication::postEvent(this, new QEvent(QEvent::MetaCall));
  }

protected:
  bool event(QEvent *e) override {
    if (e->type() != QEvent::MetaCall)
      return QObject::event(e);
    if (!calls_.isEmpty())
      calls_.takeFirst()();
    return true;
  }

private:
  QList<std::function<void()>> calls_;
};
