#pragma once

#include <QObject>
#include <QSet>

class QWidget;

namespace soratobi {

// Quits the application once every watched window has painted for the first
// time. The start-up benchmark runs the program with it.
class FirstPaintWatcher : public QObject {
  Q_OBJECT
public:
  explicit FirstPaintWatcher(const QList<QWidget *> &windows, QObject *parent = nullptr);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QSet<QObject *> waiting_;
};

} // namespace soratobi
