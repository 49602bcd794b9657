#include "app/ApplicationIdentity.h"
#include "app/QtJapanese.h"
#include "app/Simulator.h"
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
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace soratobi;

namespace {

constexpr int ExitBadInput = 1;
constexpr int ExitRenderFailed = 2;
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
  if (QFileInfo(QDir(buildTree).filePath(QStringLiteral("first-run/patch.json"))).isFile())
    return buildTree;
  return {};
}

// The render's own warnings carry the program's name like its other
// messages. The offscreen platform's notes on what it cannot do for a
// window (raise it, give it a shape) say nothing about the video: they are
// dropped.
QtMessageHandler qtHandler = nullptr;
void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  if (context.category && qstrcmp(context.category, lcRender().categoryName()) == 0) {
    say(text);
    return;
  }
  if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
    return;
  qtHandler(type, context, text);
}

std::optional<TripScript> readScript(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    say(QStringLiteral("%1 を読めません: %2").arg(path, file.errorString()));
    return std::nullopt;
  }
  auto parsed = TripScript::parse(file.readAll());
  if (auto *error = std::get_if<TripScriptError>(&parsed)) {
    say(QStringLiteral("%1: %2").arg(path, error->text()));
    return std::nullopt;
  }
  return std::get<TripScript>(std::move(parsed));
}

// Renders the request; the exit code. Every temporary file of the render
// is inside its run folder, which goes when this returns.
int renderTrip(const RenderRequest &request, SignalCleanup &cleanup) {
  std::optional<TripScript> script = readScript(request.script);
  if (!script)
    return ExitBadInput;
  if (request.fps)
    script->fps = *request.fps;
  if (request.scale)
    script->scale = *request.scale;

  if (!request.video.isEmpty() && !request.overwrite && QFileInfo::exists(request.video)) {
    say(QStringLiteral("%1 はもうあります。置き換えるには --overwrite (-y) を付けてください")
            .arg(request.video));
    return ExitBadInput;
  }

  // What renders killed before their end left in the temporary folder.
  RunFolder::removeLeftovers(QDir::tempPath());
  RunFolder runFolder;
  if (!runFolder.valid()) {
    say(QStringLiteral("一時フォルダーを %1 に作れません").arg(QDir::tempPath()));
    return ExitRenderFailed;
  }
  cleanup.removeOnSignal(runFolder.path());

  // The encoder is looked for before anything is rendered.
  const QString ffmpeg = qEnvironmentVariable("SORATOBI_FFMPEG");
  std::unique_ptr<FrameSink> sink;
  if (!request.video.isEmpty()) {
    if (FfmpegSink::findProgram(ffmpeg).isEmpty()) {
      say(FfmpegSink::missingProgramText(ffmpeg));
      return ExitRenderFailed;
    }
    cleanup.removeOnSignal(RunFolder::partPath(request.video));
    sink = std::make_unique<FfmpegSink>(request.video, ffmpeg, request.overwrite);
  } else {
    sink = std::make_unique<PngSequenceSink>(request.framesFolder);
  }

  const bool terminal = isatty(fileno(stderr));
  RenderProgress progress(
      0, terminal,
      RenderProgress::sharesFor(!request.video.isEmpty(), script->autoDwellSeconds.has_value()));
  QElapsedTimer elapsed;
  elapsed.start();
  qint64 frames = 0;
  TripRenderer::Progress report;
  if (!request.quiet) {
    report = [&](RenderProgress::Stage stage, qint64 done, qint64 total) {
      if (stage == RenderProgress::Stage::Frames && frames != total) {
        frames = total;
        progress = RenderProgress(total, terminal,
                                  RenderProgress::sharesFor(!request.video.isEmpty(),
                                                            script->autoDwellSeconds.has_value()));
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
  TripRenderer renderer(std::move(setup));
  if (auto refused = renderer.prepare(report)) {
    if (terminal && !request.quiet)
      std::fputs("\n", stderr);
    say(QStringLiteral("%1: %2").arg(request.script, *refused));
    return cleanup.stopRequested() ? ExitRenderFailed : ExitBadInput;
  }

  const std::optional<QString> failed = renderer.render(*sink, report);
  for (const QString &warning : renderer.warnings())
    qCWarning(lcRender).noquote() << warning;
  if (failed) {
    sink.reset();
    if (terminal && !request.quiet)
      std::fputs("\n", stderr);
    say(*failed);
    return ExitRenderFailed;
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
  QtJapanese::install(app);
  ApplicationIdentity::apply();
  QApplication::setQuitOnLastWindowClosed(false);

  auto parsed = RenderCommandLine::parse(QCoreApplication::arguments());
  if (auto *answer = std::get_if<RenderCommandLine::Answer>(&parsed)) {
    std::fputs(answer->text.toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (auto *refusal = std::get_if<RenderCommandLine::Refusal>(&parsed)) {
    say(refusal->text);
    return ExitBadInput;
  }
  const int code = renderTrip(std::get<RenderRequest>(parsed), cleanup);
  // Cleaned up: a signal that stopped the render ends the process now.
  cleanup.cleanedUp();
  return code;
}
