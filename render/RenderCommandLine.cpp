#include "render/RenderCommandLine.h"

#include "render/VideoContainer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace soratobi {

namespace {

const QString OutputName = QStringLiteral("output");
const QString FramesName = QStringLiteral("frames");
const QString QuietName = QStringLiteral("quiet");
const QString OverwriteName = QStringLiteral("overwrite");
const QString FpsName = QStringLiteral("fps");
const QString ScaleName = QStringLiteral("scale");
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
      QStringLiteral("ソラトビの運賃表示器で旅程スクリプトを再生し、動画 (MP4) か\n"
                     "フレーム (PNG) と音声 (WAV) に書き出します。画面は要りません。\n"
                     "終了コード: 0 成功、1 スクリプトか入力の誤り、2 描画か符号化の失敗"));
  parser.addPositionalArgument(QStringLiteral("SCRIPT.json"), QStringLiteral("旅程スクリプト"));
  parser.addOption(
      QCommandLineOption({QStringLiteral("o"), OutputName},
                         QStringLiteral("動画を FILE に書く。入れ物は拡張子で決まる: %1")
                             .arg(VideoContainer::extensionsText()),
                         QStringLiteral("FILE")));
  parser.addOption(QCommandLineOption({QStringLiteral("y"), OverwriteName},
                                      QStringLiteral("FILE がもうあれば置き換える。")));
  parser.addOption(QCommandLineOption(
      FramesName,
      QStringLiteral("フレームを DIR/frame000001.png ... に、音声を DIR/trip.wav に書く。"),
      QStringLiteral("DIR")));
  parser.addOption(
      QCommandLineOption(FpsName, QStringLiteral("1 秒のフレーム数 (1..60): スクリプトより優先。"),
                         QStringLiteral("N")));
  parser.addOption(QCommandLineOption(
      ScaleName, QStringLiteral("拡大率 (1..4): スクリプトより優先。"), QStringLiteral("N")));
  parser.addOption(QCommandLineOption({QStringLiteral("q"), QuietName},
                                      QStringLiteral("進み具合を表示しない。")));
  parser.addOption(
      QCommandLineOption({QStringLiteral("h"), HelpName}, QStringLiteral("ヘルプを表示する。")));
  parser.addOption(QCommandLineOption({QStringLiteral("v"), VersionName},
                                      QStringLiteral("バージョンを表示する。")));
}

std::variant<RenderRequest, RenderCommandLine::Refusal, RenderCommandLine::Answer>
RenderCommandLine::parse(const QStringList &arguments) {
  QCommandLineParser parser;
  setUp(parser);
  if (!parser.parse(arguments))
    return Refusal{parser.errorText()};
  if (parser.isSet(HelpName))
    return Answer{parser.helpText()};
  if (parser.isSet(VersionName))
    return Answer{
        QStringLiteral("soratobi-render %1\n").arg(QCoreApplication::applicationVersion())};
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty())
    return Refusal{QStringLiteral("旅程スクリプトを指定してください (--help で使い方)")};
  if (positional.size() > 1)
    return Refusal{QStringLiteral("余分な引数です: %1").arg(positional.mid(1).join(u' '))};
  RenderRequest r;
  r.script = positional.first();
  r.video = parser.value(OutputName);
  r.framesFolder = parser.value(FramesName);
  if (r.video.isEmpty() == r.framesFolder.isEmpty())
    return Refusal{QStringLiteral("-o FILE か --frames DIR のどちらか一つを指定してください")};
  if (!r.video.isEmpty() && !VideoContainer::forPath(r.video))
    return Refusal{QStringLiteral("%1: 動画の拡張子は %2 のどれかです")
                       .arg(r.video, VideoContainer::extensionsText())};
  r.quiet = parser.isSet(QuietName);
  r.overwrite = parser.isSet(OverwriteName);
  if (parser.isSet(FpsName)) {
    r.fps = numberIn(parser.value(FpsName), 1, MaxFps);
    if (!r.fps)
      return Refusal{QStringLiteral("--fps は 1 から %1 の整数です: %2")
                         .arg(MaxFps)
                         .arg(parser.value(FpsName))};
  }
  if (parser.isSet(ScaleName)) {
    r.scale = numberIn(parser.value(ScaleName), 1, MaxScale);
    if (!r.scale)
      return Refusal{QStringLiteral("--scale は 1 から %1 の整数です: %2")
                         .arg(MaxScale)
                         .arg(parser.value(ScaleName))};
  }
  return r;
}

} // namespace soratobi
