#include "app/Simulator.h"
#include "companion/QtMessageSink.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("soratobi"));
  QApplication::setApplicationVersion(QStringLiteral(SORATOBI_VERSION));
  // Only a confirmed close of the control panel ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  QtMessageSink messages;
  Simulator simulator(baseName, messages);
  simulator.start();

  if (qEnvironmentVariableIntValue("SORATOBI_BENCH_QUIT_AFTER_PAINT") == 1)
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
  return app.exec();
}
