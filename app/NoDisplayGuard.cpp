/*
 * Queues Qt's messages in a process-wide handler while the guard lives and prints them when it is
 * destroyed. A fatal message ends the process inside the handler instead. The queue and the
 * program name are shared by the whole file, so guards must not overlap.
 */
#include "app/NoDisplayGuard.h"

#include <QList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace soratobi {

namespace {

// The log context holds bare char pointers, so its strings are copied to outlast the handler call.
struct Held {
  QtMsgType type;
  QByteArray file;
  int line;
  QByteArray function;
  QByteArray category;
  QString text;
};

QList<Held> held;
QString name;

void replay() {
  const QList<Held> messages = std::exchange(held, {});
  for (const Held &h : messages)
    qt_message_output(h.type,
                      QMessageLogContext(h.file.constData(), h.line, h.function.constData(),
                                         h.category.constData()),
                      h.text);
}

void hold(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  if (type == QtFatalMsg) {
    qInstallMessageHandler(nullptr);
    // Qt's failure to set up any window system; any other fatal error is
    // shown as Qt would.
    if (text.contains(QLatin1String("platform plugin"))) {
      std::fprintf(stderr, "%s\n", qPrintable(NoDisplayGuard::message(name)));
      std::fflush(stderr);
      // _Exit runs no destructors or exit handlers, and need not flush streams.
      std::_Exit(1);
    }
    replay();
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::abort();
  }
  held.append({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

NoDisplayGuard::NoDisplayGuard(QString programName) {
  name = std::move(programName);
  qInstallMessageHandler(hold);
}

NoDisplayGuard::~NoDisplayGuard() {
  // Must precede replay(): qt_message_output goes through the installed handler, so hold would
  // queue the messages again.
  qInstallMessageHandler(nullptr);
  replay();
}

QString NoDisplayGuard::message(const QString &programName) {
  const QString display = qEnvironmentVariable("DISPLAY");
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  // With only DISPLAY=:1 set, this gives "DISPLAY=:1 WAYLAND_DISPLAY=".
  const QString where = display.isEmpty() && wayland.isEmpty()
                            ? QStringLiteral("DISPLAY も WAYLAND_DISPLAY もありません")
                            : QStringLiteral("DISPLAY=%1 WAYLAND_DISPLAY=%2").arg(display, wayland);
  return QStringLiteral("%1: 画面に接続できないため起動できません（%2）。"
                        "デスクトップで起動するか、xvfb-run で起動してください。")
      .arg(programName, where);
}

} // namespace soratobi
