#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace soratobi {

// Takes the warnings logged in one category while it lives, instead of
// letting them reach the test log; other messages go on as before. One
// capture at a time.
class LogCapture {
public:
  explicit LogCapture(QByteArray category) : category_(std::move(category)) {
    active_ = this;
    previous_ = qInstallMessageHandler(take);
  }
  ~LogCapture() {
    qInstallMessageHandler(previous_);
    active_ = nullptr;
  }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  // The texts taken so far, in order.
  const QStringList &warnings() const { return warnings_; }
  void clear() { warnings_.clear(); }

private:
  static void take(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    LogCapture *self = active_;
    if (self && type == QtWarningMsg && context.category && self->category_ == context.category) {
      self->warnings_ << text;
      return;
    }
    if (self && self->previous_)
      self->previous_(type, context, text);
  }

  static inline LogCapture *active_ = nullptr;
  QByteArray category_;
  QtMessageHandler previous_ = nullptr;
  QStringList warnings_;
};

} // namespace soratobi
