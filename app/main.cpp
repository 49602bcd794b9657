#include "app/ApplicationIdentity.h"
#include "app/CommandLine.h"
#include "app/FirstPaintWatcher.h"
#include "app/ImageFormatWarmer.h"
#include "app/NoDisplayGuard.h"
#include "app/QtJapanese.h"
#include "app/RemoteLink.h"
#include "app/Simulator.h"
#include "board/BoardWindow.h"
#include "panel/ControlPanel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

using namespace soratobi;

namespace {

// The files of the running program: its settings file and sample data.
Simulator::Files programFiles(const QString &baseName) {
  return Simulator::filesFor(
      QCoreApplication::applicationDirPath(), baseName,
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString programBaseName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

int main(int argc, char *argv[]) {
  // Help and version are answered without a window system.
  if (CommandLine::onlyAsks(argc, argv)) {
    QCoreApplication app(argc, argv);
    QtJapanese::install(app);
    ApplicationIdentity::apply();
    QCommandLineParser parser;
    CommandLine::setUp(parser, programFiles(programBaseName()).settings);
    CommandLine::answer(parser, QCoreApplication::arguments());
  }
  std::optional<NoDisplayGuard> noDisplay(std::in_place,
                                          QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
  QApplication app(argc, argv);
  noDisplay.reset();
  QtJapanese::install(app);
  ApplicationIdentity::apply();
  ApplicationIdentity::applyToWindows();
  const QString baseName = programBaseName();
  Simulator::Files files = programFiles(baseName);
  std::optional<RemoteServer::Setup> serve;
  {
    QCommandLineParser parser;
    CommandLine::setUp(parser, files.settings);
    CommandLine::check(parser, QCoreApplication::arguments());
    serve = CommandLine::serve(parser, QCoreApplication::arguments());
  }
  // The image plug-ins load beside the building of the windows (once the
  // command line has been found good: a bad one ends the program at once).
  const ImageFormatWarmer imageFormats;
  // Japanese and Latin captions need no text shaping; skipping it where a
  // script does not require it spares a pass through each face's layout
  // tables on every caption.
  QFont uiFont = QApplication::font();
  uiFont.setStyleStrategy(QFont::StyleStrategy(uiFont.styleStrategy() | QFont::PreferNoShaping));
  QApplication::setFont(uiFont);
  // Only a confirmed close of the control panel ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  // The program's own services (message boxes, the system clock, the sound
  // module, Open JTalk, Qt's pickers) over the files found above.
  Simulator::Services services;
  services.files = std::move(files);
  const std::unique_ptr<QSettings> preferences = ApplicationIdentity::preferences();
  services.preferences = preferences.get();
  Simulator simulator(baseName, std::move(services));
  simulator.start();
  if (serve) {
    // The addresses, one a line, for scripts to pick up.
    const Expected<void, QString> started = simulator.remote().start(*serve);
    if (!started) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(baseName), qPrintable(started.error()));
      return 1;
    }
    std::printf("%s\n%s\n", qPrintable(simulator.remote().server()->boardUrl()),
                qPrintable(simulator.remote().server()->panelUrl()));
    std::fflush(stdout);
  }

  // The start-up benchmark: quit as soon as both windows have painted.
  std::unique_ptr<FirstPaintWatcher> watcher;
  if (qEnvironmentVariableIntValue("SORATOBI_BENCH_QUIT_AFTER_PAINT") == 1)
    watcher = std::make_unique<FirstPaintWatcher>(
        QList<QWidget *>{&simulator.board(), &simulator.panel()});
  return app.exec();
}
