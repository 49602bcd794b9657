/*
 * Turns the program's arguments into a RenderRequest, or into a text to show instead. setUp()
 * declares the options to a QCommandLineParser, and parse() uses that same declaration, then
 * checks the values one after the other and returns at the first fault with a Refusal. Help and
 * version come back as an Answer, so nothing is printed here and the process is not ended here.
 * The order of the checks matters where one option builds on another: the size must be known
 * before the place, and both before the background.
 */
#include "render/RenderCommandLine.h"

#include "render/VideoContainer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

// setUp() declares the options by these names and parse() asks for them by the same ones;
// QCommandLineParser knows an option only by a declared name.
const QString OutputName = QStringLiteral("output");
const QString FramesName = QStringLiteral("frames");
const QString QuietName = QStringLiteral("quiet");
const QString OverwriteName = QStringLiteral("overwrite");
const QString FpsName = QStringLiteral("fps");
const QString ScaleName = QStringLiteral("scale");
const QString SizeName = QStringLiteral("size");
const QString PlaceName = QStringLiteral("place");
const QString BackgroundName = QStringLiteral("background");
const QString PanelName = QStringLiteral("panel");
const QString QualityName = QStringLiteral("quality");
const QString ChromaName = QStringLiteral("chroma");
const QString SubtitlesName = QStringLiteral("subtitles");
const QString FromName = QStringLiteral("from");
const QString ToName = QStringLiteral("to");
const QString BoardName = QStringLiteral("board");
const QString HelpName = QStringLiteral("help");
const QString VersionName = QStringLiteral("version");

// A whole number in lowest..highest, or nothing.
std::optional<int> numberIn(const QString &text, int lowest, int highest) {
  bool ok = false;
  // toInt() clears ok for an empty text, for 2.5, for 12x and for a number too large for int, so
  // these are refused like a number out of range. With 1..4 as the range, 4 is taken and 5 gives
  // nothing.
  const int n = text.toInt(&ok);
  if (!ok || n < lowest || n > highest)
    return std::nullopt;
  return n;
}

} // namespace

void RenderCommandLine::setUp(QCommandLineParser &parser) {
  parser.setApplicationDescription(
      RenderText::tr(
          "Plays a trip script on soratobi's fare board and writes it as a video\n"
          "(MP4, M4V, MOV, WebM or MKV, as the extension says) or as frames (PNG) with the\n"
          "sound (WAV). No screen is needed.\n"
          "Exit status: 0 success; 1 the script was read but does not make the video\n"
          "(a fault in the script, a route that does not load, an existing FILE\n"
          "without --overwrite, a failed encoder, a full disk); 2 bad usage, or a\n"
          "script that cannot be read (missing, a folder, a device, a FIFO, larger\n"
          "than %1 bytes). A render stopped by a signal removes what it had begun and\n"
          "ends by that signal. Messages are in Japanese when LC_ALL, LC_MESSAGES or\n"
          "LANG (the first set) names a Japanese locale.")
          .arg(MaxScriptBytes));
  // This only describes the argument in the help text. QCommandLineParser does not enforce it, so
  // parse() counts the positional arguments itself.
  parser.addPositionalArgument(
      QStringLiteral("SCRIPT.json"),
      RenderText::tr("the trip script; \"-\" reads it from standard input"));
  parser.addOption(QCommandLineOption(
      {QStringLiteral("o"), OutputName},
      RenderText::tr("Writes the video to FILE; the extension chooses the container: %1")
          .arg(VideoContainer::extensionsText()),
      QStringLiteral("FILE")));
  // Without a value name an option is a plain switch: parse() asks isSet() for it, and a word
  // after it is taken as a positional argument.
  parser.addOption(QCommandLineOption({QStringLiteral("y"), OverwriteName},
                                      RenderText::tr("Replaces FILE if it is already there.")));
  parser.addOption(QCommandLineOption(
      FramesName,
      RenderText::tr("Writes the frames to DIR/frame000001.png ..., the sound to DIR/trip.wav and "
                     "the subtitles to DIR/trip.srt and DIR/trip.vtt."),
      QStringLiteral("DIR")));
  // The range is written out in this text, while parse() checks against MaxFps, so the two must be
  // changed together. The same holds for the scale below and MaxScale.
  parser.addOption(QCommandLineOption(
      FpsName, RenderText::tr("Frames a second (1..60), over the script's."), QStringLiteral("N")));
  parser.addOption(QCommandLineOption(ScaleName, RenderText::tr("Scale (1..4), over the script's."),
                                      QStringLiteral("N")));
  parser.addOption(QCommandLineOption(
      SizeName,
      RenderText::tr("The frame's size, e.g. 1920x1080, over the script's: the LED board at the "
                     "largest size that fits, centred (at --scale when it is given); the LCD "
                     "board filling it."),
      QStringLiteral("WxH")));
  parser.addOption(QCommandLineOption(
      PlaceName, RenderText::tr("With --size: the board's top-left in the frame."),
      QStringLiteral("X,Y")));
  parser.addOption(QCommandLineOption(
      BackgroundName,
      RenderText::tr("What lies behind the board: #RRGGBB, transparent, or a picture (PNG)."),
      QStringLiteral("WHAT")));
  parser.addOption(QCommandLineOption(
      PanelName, RenderText::tr("Shows the control panel beside the board, its keys pressed.")));
  // Here the upper limit is filled in from MaxQuality, the constant that parse() checks against,
  // so the help follows a change of it.
  parser.addOption(QCommandLineOption(
      QualityName,
      RenderText::tr("The encoder's quality number (0..%1; lower is better).").arg(MaxQuality),
      QStringLiteral("N")));
  parser.addOption(QCommandLineOption(ChromaName,
                                      RenderText::tr("444: H.264 with the colour of every pixel."),
                                      QStringLiteral("444")));
  parser.addOption(QCommandLineOption(
      SubtitlesName,
      RenderText::tr("track: the announcements' texts, with the names' readings, as a subtitle "
                     "track and NAME.srt and NAME.vtt (with --frames, DIR/trip.srt and "
                     "DIR/trip.vtt; the default); burn: drawn at the foot of the picture."),
      QStringLiteral("HOW")));
  parser.addOption(QCommandLineOption(
      FromName,
      RenderText::tr("Begins the video at SECONDS, at action:INDEX (counted from 0), or at "
                     "first-reset."),
      QStringLiteral("AT")));
  parser.addOption(
      QCommandLineOption(ToName, RenderText::tr("Ends the video at SECONDS or at action:INDEX."),
                         QStringLiteral("AT")));
  parser.addOption(QCommandLineOption(
      BoardName, RenderText::tr("The board shown: led or lcd, over the script's."),
      QStringLiteral("MODEL")));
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
  // Unlike process(), parse() does not end the program on an unknown option or a missing value; it
  // returns false and the text goes to the caller. The list must begin with the program's name,
  // which the parser skips. As this runs first, a bad option is refused even beside --help.
  if (!parser.parse(arguments))
    return Refusal{parser.errorText()};
  // Help and then version are answered before anything else is checked, so they work without a
  // script or an output.
  if (parser.isSet(HelpName)) {
    // Qt names the program by the path that started it; messages name it
    // by its name.
    QString text = parser.helpText();
    const QString started = QCoreApplication::arguments().value(0);
    // Only the first line, which holds the usage, is changed, so the same text further down stays
    // as it is. Started as ./bin/soratobi-render, the line "Usage: ./bin/soratobi-render
    // [options]" becomes "Usage: soratobi-render [options]". With no name or no line break the
    // help is left untouched.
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
  // The first argument is the script and the message names the rest: for "a.json b c" it shows "b
  // c".
  if (positional.size() > 1)
    return Refusal{RenderText::tr("unexpected argument: %1").arg(positional.mid(1).join(u' '))};
  RenderRequest r;
  r.script = positional.first();
  // value() gives an empty text for an option that is not set, and the last value for one that is
  // repeated.
  r.video = parser.value(OutputName);
  r.framesFolder = parser.value(FramesName);
  // The two sides are equal when both are empty or both are filled, so one test refuses neither
  // and both. An option given with an empty value counts as not given.
  if (r.video.isEmpty() == r.framesFolder.isEmpty())
    return Refusal{RenderText::tr("give exactly one of -o FILE and --frames DIR")};
  if (!r.video.isEmpty() && !VideoContainer::forPath(r.video))
    return Refusal{RenderText::tr("%1: a video's extension is one of %2")
                       .arg(r.video, VideoContainer::extensionsText())};
  r.quiet = parser.isSet(QuietName);
  r.overwrite = parser.isSet(OverwriteName);
  // The number options share this pattern: the field is filled only when the option is given, and
  // numberIn() leaves it empty for a bad value, which is then refused. An empty field in the
  // finished request therefore means that the option was absent.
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
  // r.size keeps the size as it was asked for, while r.frame.size is rounded up to even numbers:
  // 1921x1081 gives 1922x1082, and 1920x1080 stays.
  if (parser.isSet(SizeName)) {
    r.size = TripScript::sizeOf(parser.value(SizeName));
    if (!r.size)
      return Refusal{RenderText::tr("--size takes a size from 160x90 to 7680x4320: %1")
                         .arg(parser.value(SizeName))};
    // The LED board's frame, padded to an even size as the encoder takes it.
    r.frame.size =
        QSize(r.size->width() + r.size->width() % 2, r.size->height() + r.size->height() % 2);
  }
  if (parser.isSet(PlaceName)) {
    // r.frame.size is set by --size alone, so this check must come after that block. The order on
    // the command line does not matter.
    if (!r.frame.size)
      return Refusal{RenderText::tr("--place goes with --size")};
    const Expected<QPoint, QString> place = FrameChoice::parsePlace(parser.value(PlaceName));
    if (!place)
      return Refusal{place.error()};
    r.frame.place = *place;
  }
  if (parser.isSet(BackgroundName)) {
    // The choice so far, with size and place, goes in, and the result replaces r.frame whole. The
    // panel and the subtitles are set after this, so they hold whatever comes back.
    Expected<FrameChoice, QString> frame =
        FrameChoice::withBackground(r.frame, parser.value(BackgroundName));
    if (!frame)
      return Refusal{frame.error()};
    r.frame = *frame;
  }
  r.frame.panel = parser.isSet(PanelName);
  if (parser.isSet(SubtitlesName)) {
    // Without the option burnSubtitles keeps its default; "track" sets it to false explicitly.
    const QString how = parser.value(SubtitlesName);
    if (how != QLatin1String("burn") && how != QLatin1String("track"))
      return Refusal{RenderText::tr("--subtitles takes track or burn: %1").arg(how)};
    r.frame.burnSubtitles = how == QLatin1String("burn");
  }
  // Both ends are read by the same code, with point leading to the field of r to fill. --from is
  // looked at first, so its fault is the one told when both are wrong. The two are not compared
  // with each other here.
  for (const auto &[name, point] : {std::pair{FromName, &r.from}, std::pair{ToName, &r.to}}) {
    if (!parser.isSet(name))
      continue;
    const Expected<CutPoint, QString> cut = CutPoint::parse(parser.value(name));
    if (!cut)
      return Refusal{cut.error()};
    *point = *cut;
  }
  if (parser.isSet(QualityName)) {
    r.quality = numberIn(parser.value(QualityName), 0, MaxQuality);
    // This tests whether there is a number, not its value: a quality of 0 is valid and passes.
    if (!r.quality)
      return Refusal{RenderText::tr("--quality takes a whole number from 0 to %1: %2")
                         .arg(MaxQuality)
                         .arg(parser.value(QualityName))};
  }
  if (parser.isSet(ChromaName)) {
    if (parser.value(ChromaName) != QLatin1String("444"))
      return Refusal{RenderText::tr("--chroma takes 444: %1").arg(parser.value(ChromaName))};
    r.chroma444 = true;
  }
  return r;
}

} // namespace soratobi
