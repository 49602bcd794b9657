#include "app/ApplicationIdentity.h"
#include "app/QtJapanese.h"
#include "app/Simulator.h"
#include "common/InputFile.h"
#include "common/ProgramLanguage.h"
#include "render/FfmpegSink.h"
#include "render/PngSequenceSink.h"
#include "render/RenderCleanup.h"
#include "render/RenderCommandLine.h"
#include "render/RenderLogging.h"
#include "render/RenderProgress.h"
#include "render/TripRenderer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace soratobi;

namespace {

// 1: the script was read but does not make the video (a video file already
// there without --overwrite, a failed render or encoder included); 2: bad
// usage, or a script that cannot be read. A render stopped by a signal ends
// by that signal.
constexpr int ExitNotMade = 1;
constexpr int ExitBadUsage = 2;
const char *const ProgramName = "soratobi-render";

void say(const QString &text) {
  std::fprintf(stderr, "%s: %s\n", ProgramName, text.toLocal8Bit().constData());
}

// The bundled sample data: installed beside the program, or the build
// tree's data folder.
QString sampleData() {
  const QString programDir = QCoreApplication::applicationDirPath();
  const Simulator::Files installed =
      Simulator::filesFor(programDir, TripRenderer::ProgramBaseName,
                          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  if (!installed.sampleData.isEmpty())
    return installed.sampleData;
  QString buildTree = QDir(programDir).filePath(QStringLiteral("data"));
  // A folder called data is accepted only when it holds this file, so an unrelated folder of that
  // name is not taken for the sample data. With neither place found the result is an empty string.
  if (QFileInfo(QDir(buildTree).filePath(QStringLiteral("first-run/patch.json"))).isFile())
    return buildTree;
  return {};
}

// The render's own warnings carry the program's name like its other
// messages. The offscreen platform's notes on what it cannot do for a
// window (raise it, give it a shape) say nothing about the video: they are
// dropped.
QtMessageHandler qtHandler = nullptr;
// Category names are compared by their text, and a message without a category skips that test.
// Whatever is neither the render's own nor dropped goes on to the handler that was installed
// before.
void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  if (context.category && qstrcmp(context.category, lcRender().categoryName()) == 0) {
    say(text);
    return;
  }
  if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
    return;
  qtHandler(type, context, text);
}

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

// The script, or the exit status of a script that is not one.
Expected<TripScript, int> readScript(const QString &path) {
  // A device, a FIFO or a folder is refused before anything is read, and
  // no script is read past its limit.
  const Expected<QByteArray, InputError> bytes =
      InputFile::readAll(path, RenderCommandLine::MaxScriptBytes, RenderText::tr("trip script"));
  if (!bytes) {
    say(bytes.error().text());
    return Unexpected{ExitBadUsage};
  }
  auto parsed = TripScript::parse(*bytes);
  if (auto *error = std::get_if<TripScriptError>(&parsed)) {
    say(QStringLiteral("%1: %2").arg(InputFile::displayName(path), error->text()));
    return Unexpected{ExitNotMade};
  }
  return std::get<TripScript>(std::move(parsed));
}

int renderChosen(const RenderRequest &request, TripScript script, SignalCleanup &cleanup);

// Renders the request; the exit code. Every temporary file of the render
// is inside its run folder, which goes when this returns.
int renderTrip(const RenderRequest &request, SignalCleanup &cleanup) {
  Expected<TripScript, int> script = readScript(request.script);
  if (!script)
    return script.error();
  if (request.fps)
    script->fps = *request.fps;
  if (request.scale)
    script->scale = *request.scale;
  if (request.board)
    script->board = *request.board;
  if (request.size)
    script->size = *request.size;
  // The frame the script asks for, where the command line says nothing.
  RenderRequest chosen = request;
  if (!request.frame.size && !script->frameSize.isEmpty()) {
    const Expected<QSize, QString> size = FrameChoice::parseSize(script->frameSize);
    if (!size) {
      say(QStringLiteral("%1: %2").arg(InputFile::displayName(request.script), size.error()));
      return ExitNotMade;
    }
    chosen.frame.size = *size;
  }
  if (!script->frameBackground.isEmpty() &&
      chosen.frame.background == FrameChoice::Background::Colour && chosen.frame.colour == 0) {
    // A picture is named relative to the script.
    QString background = script->frameBackground;
    if (!background.startsWith(QLatin1Char('#')) && background != QLatin1String("transparent"))
      background = QFileInfo(request.script).dir().absoluteFilePath(background);
    Expected<FrameChoice, QString> frame = FrameChoice::withBackground(chosen.frame, background);
    if (!frame) {
      say(QStringLiteral("%1: %2").arg(InputFile::displayName(request.script), frame.error()));
      return ExitNotMade;
    }
    chosen.frame = *frame;
  }
  chosen.frame.panel = chosen.frame.panel || script->panel;
  chosen.frame.burnSubtitles =
      chosen.frame.burnSubtitles || script->subtitles == QLatin1String("burn");
  return renderChosen(chosen, std::move(*script), cleanup);
}

int renderChosen(const RenderRequest &request, TripScript chosenScript, SignalCleanup &cleanup) {
  std::optional<TripScript> script(std::move(chosenScript));

  if (!request.video.isEmpty() && !request.overwrite && QFileInfo::exists(request.video)) {
    say(RenderText::tr("%1 is already there; add --overwrite (-y) to replace it")
            .arg(request.video));
    return ExitNotMade;
  }

  // What renders killed before their end left in the temporary folder.
  RunFolder::removeLeftovers(QDir::tempPath());
  RunFolder runFolder;
  if (!runFolder.valid()) {
    say(RenderText::tr("cannot make a temporary folder in %1").arg(QDir::tempPath()));
    return ExitNotMade;
  }
  cleanup.removeOnSignal(runFolder.path());

  // The encoder is looked for before anything is rendered.
  const QString ffmpeg = qEnvironmentVariable("SORATOBI_FFMPEG");
  std::unique_ptr<FrameSink> sink;
  if (!request.video.isEmpty()) {
    if (FfmpegSink::findProgram(ffmpeg).isEmpty()) {
      say(FfmpegSink::missingProgramText(ffmpeg));
      return ExitNotMade;
    }
    cleanup.removeOnSignal(RunFolder::partPath(request.video));
    FfmpegSink::Encoding encoding;
    encoding.quality = request.quality;
    encoding.chroma444 = request.chroma444;
    encoding.alpha = request.frame.transparent();
    sink = std::make_unique<FfmpegSink>(request.video, ffmpeg, request.overwrite, encoding);
  } else {
    sink = std::make_unique<PngSequenceSink>(request.framesFolder);
  }

  const bool terminal = isatty(fileno(stderr));
  RenderProgress progress(0, terminal,
                          RenderProgress::sharesFor(!request.video.isEmpty(), script->driven()));
  QElapsedTimer elapsed;
  elapsed.start();
  qint64 frames = 0;
  TripRenderer::Progress report;
  if (!request.quiet) {
    report = [&](RenderProgress::Stage stage, qint64 done, qint64 total) {
      if (stage == RenderProgress::Stage::Frames && frames != total) {
        frames = total;
        progress = RenderProgress(
            total, terminal, RenderProgress::sharesFor(!request.video.isEmpty(), script->driven()));
      }
      const QString text = progress.update(stage, done, total, elapsed.elapsed());
      if (!text.isEmpty()) {
        std::fputs(text.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
      }
    };
  }

  TripRenderer::Setup setup;
  setup.script = std::move(*script);
  setup.scriptFolder = QFileInfo(request.script).absolutePath();
  setup.sampleData = sampleData();
  setup.stop = &cleanup.signalFlag();
  setup.frame = request.frame;
  setup.from = request.from;
  setup.to = request.to;
  if (request.frame.size && request.scale)
    setup.wholeScale = request.scale;
  TripRenderer renderer(std::move(setup));
  if (auto refused = renderer.prepare(report)) {
    if (terminal && !request.quiet)
      std::fputs("\n", stderr);
    say(QStringLiteral("%1: %2").arg(InputFile::displayName(request.script), *refused));
    return ExitNotMade;
  }

  const std::optional<QString> failed = renderer.render(*sink, report);
  qCDebug(lcRenderTimes).noquote() << renderer.times().text();
  for (const QString &warning : renderer.warnings())
    qCWarning(lcRender).noquote() << warning;
  if (failed) {
    sink.reset();
    if (terminal && !request.quiet)
      std::fputs("\n", stderr);
    say(*failed);
    return ExitNotMade;
  }
  return 0;
}

} // namespace

int main(int argc, char *argv[]) {
  // Ctrl-C and the signals that end a process stop the render and remove
  // what it had begun.
  SignalCleanup cleanup;
  // Without a display: the offscreen platform, unless one was asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  qtHandler = qInstallMessageHandler(handleMessage);
  QApplication app(argc, argv);
  // The board is Japanese whatever the locale; the program's messages are
  // in the locale's language.
  if (languageFromEnvironment() == ProgramLanguage::Japanese)
    QtJapanese::install(app);
  else
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  ApplicationIdentity::apply();
  QApplication::setQuitOnLastWindowClosed(false);

  auto parsed = RenderCommandLine::parse(QCoreApplication::arguments());
  if (auto *answer = std::get_if<RenderCommandLine::Answer>(&parsed)) {
    std::fputs(answer->text.toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (auto *refusal = std::get_if<RenderCommandLine::Refusal>(&parsed)) {
    say(refusal->text);
    return ExitBadUsage;
  }
  const int code = renderTrip(std::get<RenderRequest>(parsed), cleanup);
  // Cleaned up: a signal that stopped the render ends the process now.
  cleanup.cleanedUp();
  return code;
}
