#include "app/FirstPaintWatcher.h"
#include "app/QtJapanese.h"
#include "app/Simulator.h"
#include "board/Form1.h"
#include "companion/QtMessageSink.h"
#include "panel/frmCtl.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>

#include <memory>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QtJapanese::install(app);
  // Japanese and Latin captions need no text shaping; skipping it where a
  // script does not require it spares a pass through each face's layout
  // tables on every caption.
  QFont uiFont = QApplication::font();
  uiFont.setStyleStrategy(QFont::StyleStrategy(uiFont.styleStrategy() | QFont::PreferNoShaping));
  QApplication::setFont(uiFont);
  QApplication::setApplicationName(QStringLiteral("soratobi"));
  QApplication::setApplicationVersion(QStringLiteral(SORATOBI_VERSION));
  // Only a confirmed close of the control panel ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  const QString baseName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  QtMessageSink messages;
  Simulator simulator(baseName, messages);
  simulator.start();

  // The start-up benchmark: quit as soon as both windows have painted.
  std::unique_ptr<FirstPaintWatcher> watcher;
  if (qEnvironmentVariableIntValue("SORATOBI_BENCH_QUIT_AFTER_PAINT") == 1)
    watcher = std::make_unique<FirstPaintWatcher>(
        QList<QWidget *>{&simulator.board(), &simulator.panel()});
  return app.exec();
}
