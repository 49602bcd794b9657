#include "render/RenderCommandLine.h"

#include "render/VideoContainer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

const QString OutputName = QStringLiteral("output");
const QString FramesName = QStringLiteral("frames");
const QString QuietName = QStringLiteral("quiet");
const QString OverwriteName = QStringLiteral("overwrite");
const QString FpsName = QStringLiteral("fps");
const QString ScaleName = QStringLiteral("scale");
const QString BoardName = QStringLiteral("board");
const QString SizeName = QStringLiteral("size");
const QString HelpName = QStringLiteral("help");
const QString VersionName = QStringLiteral("version");

// A whole number in lowest..highest, or nothing.
std::optional<int> numberIn(const QString &text, int lowest, int highest) {
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok || n < lowest || n > highest)
    return std::nullopt;
  return n;
}

} // namespace

void RenderCommandLine::setUp(QCommandLineParser &parser) {
  parser.setApplicationDescription(
      RenderText::tr("Plays a trip script on soratobi's fare board and writes it as a video\n"
                     "(MP4, M4V or MOV, as the extension says) or as frames (PNG) with the\n"
                     "sound (WAV). No screen is needed.\n"
                     "Exit status: 0 success; 1 the script was read but does not make the video\n"
                     "(a fault in the script, a route that does not load, an existing FILE\n"
                     "without --overwrite, a failed encoder, a full disk); 2 bad usage, or a\n"
                     "script that cannot be read (missing, a folder, a device, a FIFO, larger\n"
                     "than %1 bytes). A render stopped by a signal removes what it had begun and\n"
                     "ends by that signal. Messages are in Japanese when LC_ALL, LC_MESSAGES or\n"
                     "LANG (the first set) names a Japanese locale.")
          .arg(MaxScriptBytes));
  parser.addPositionalArgument(
      QStringLiteral("SCRIPT.json"),
      RenderText::tr("the trip script; \"-\" reads it from standard input"));
  parser.addOption(QCommandLineOption(
      {QStringLiteral("o"), OutputName},
      RenderText::tr("Writes the video to FILE; the extension chooses the container: %1")
          .arg(VideoContainer::extensionsText()),
      QStringLiteral("FILE")));
  parser.addOption(QCommandLineOption({QStringLiteral("y"), OverwriteName},
                                      RenderText::tr("Replaces FILE if it is already there.")));
  parser.addOption(QCommandLineOption(
      FramesName,
      RenderText::tr("Writes the frames to DIR/frame000001.png ... and the sound to DIR/trip.wav."),
      QStringLiteral("DIR")));
  parser.addOption(QCommandLineOption(
      FpsName, RenderText::tr("Frames a second (1..60), over the script's."), QStringLiteral("N")));
  parser.addOption(QCommandLineOption(ScaleName, RenderText::tr("Scale (1..4), over the script's."),
                                      QStringLiteral("N")));
  parser.addOption(QCommandLineOption(
      BoardName, RenderText::tr("The board shown: led or lcd, over the script's."),
      QStringLiteral("MODEL")));
  parser.addOption(QCommandLineOption(
      SizeName, RenderText::tr("The LCD board's frame size (1920x1080), over the script's."),
      QStringLiteral("WxH")));
  parser.addOption(
      QCommandLineOption({QStringLiteral("q"), QuietName}, RenderText::tr("Shows no progress.")));
  parser.addOption(
      QCommandLineOption({QStringLiteral("h"), HelpName}, RenderText::tr("Shows this help.")));
  parser.addOption(
      QCommandLineOption({QStringLiteral("v"), VersionName}, RenderText::tr("Shows the version.")));
}

std::variant<RenderRequest, RenderCommandLine::Refusal, RenderCommandLine::Answer>
RenderCommandLine::parse(const QStringList &arguments) {
  QCommandLineParser parser;
  setUp(parser);
  if (!parser.parse(arguments))
    return Refusal{parser.errorText()};
  if (parser.isSet(HelpName)) {
    // Qt names the program by the path that started it; messages name it
    // by its name.
    QString text = parser.helpText();
    const QString started = QCoreApplication::arguments().value(0);
    const qsizetype firstLine = text.indexOf(QLatin1Char('\n'));
    if (!started.isEmpty() && firstLine > 0)
      text.replace(0, firstLine,
                   text.left(firstLine).replace(started, QStringLiteral("soratobi-render")));
    return Answer{text};
  }
  if (parser.isSet(VersionName))
    return Answer{
        QStringLiteral("soratobi-render %1\n").arg(QCoreApplication::applicationVersion())};
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty())
    return Refusal{RenderText::tr("name a trip script (--help shows how)")};
  if (positional.size() > 1)
    return Refusal{RenderText::tr("unexpected argument: %1").arg(positional.mid(1).join(u' '))};
  RenderRequest r;
  r.script = positional.first();
  r.video = parser.value(OutputName);
  r.framesFolder = parser.value(FramesName);
  if (r.video.isEmpty() == r.framesFolder.isEmpty())
    return Refusal{RenderText::tr("give exactly one of -o FILE and --frames DIR")};
  if (!r.video.isEmpty() && !VideoContainer::forPath(r.video))
    return Refusal{RenderText::tr("%1: a video's extension is one of %2")
                       .arg(r.video, VideoContainer::extensionsText())};
  r.quiet = parser.isSet(QuietName);
  r.overwrite = parser.isSet(OverwriteName);
  if (parser.isSet(FpsName)) {
    r.fps = numberIn(parser.value(FpsName), 1, MaxFps);
    if (!r.fps)
      return Refusal{RenderText::tr("--fps takes a whole number from 1 to %1: %2")
                         .arg(MaxFps)
                         .arg(parser.value(FpsName))};
  }
  if (parser.isSet(ScaleName)) {
    r.scale = numberIn(parser.value(ScaleName), 1, MaxScale);
    if (!r.scale)
      return Refusal{RenderText::tr("--scale takes a whole number from 1 to %1: %2")
                         .arg(MaxScale)
                         .arg(parser.value(ScaleName))};
  }
  if (parser.isSet(BoardName)) {
    r.board = TripScript::boardOf(parser.value(BoardName));
    if (!r.board)
      return Refusal{RenderText::tr("--board takes led or lcd: %1").arg(parser.value(BoardName))};
  }
  if (parser.isSet(SizeName)) {
    r.size = TripScript::sizeOf(parser.value(SizeName));
    if (!r.size)
      return Refusal{RenderText::tr("--size takes a size from 160x90 to 7680x4320: %1")
                         .arg(parser.value(SizeName))};
  }
  return r;
}

} // namespace soratobi
