#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace soratobi {

namespace {

// The help option in Japanese, which Qt's catalogue lacks. Qt's own help
// option would also list --help-all, whose Qt options the application
// object is not there yet to name.
void addQuestions(QCommandLineParser &parser) {
  parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("ヘルプを表示する。")));
  parser.addVersionOption();
}

} // namespace

bool CommandLine::onlyAsks(int argc, char **argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i)
    args << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  addQuestions(parser);
  // Qt's own options are unknown here; only the two questions count.
  parser.parse(args);
  return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"));
}

void CommandLine::setUp(QCommandLineParser &parser, const QString &settingsFile) {
  parser.setApplicationDescription(
      QStringLiteral("ソラトビ: 路線バスの運賃表示器と集中操作盤のシミュレーター\n"
                     "系統と区間を入れてリセットを押し、データ送りで停留所を進みます。\n"
                     "設定ファイル: %1")
          .arg(settingsFile));
  addQuestions(parser);
  parser.addOption(QCommandLineOption(
      QStringLiteral("serve"),
      QStringLiteral("ボードとパネルをブラウザに出すサーバーを起動時に始める (既定 127.0.0.1:%1)。"
                     "始めるとボードとパネルのアドレスを一行ずつ出力する。")
          .arg(RemoteServer::DefaultPort),
      QStringLiteral("[ADDRESS:]PORT")));
}

void CommandLine::answer(QCommandLineParser &parser, const QStringList &arguments) {
  // Qt's own options may stand beside the question: they do not matter here.
  parser.parse(arguments);
  if (parser.isSet(QStringLiteral("version")))
    parser.showVersion();
  parser.showHelp(0);
}

void CommandLine::check(QCommandLineParser &parser, const QStringList &arguments) {
  // Every message names the program as it was started ("472").
  const QString program = QFileInfo(arguments.value(0)).fileName();
  QString refusal;
  if (!parser.parse(arguments))
    refusal = parser.errorText();
  else if (!parser.positionalArguments().isEmpty())
    refusal = QStringLiteral("余分な引数です: %1").arg(parser.positionalArguments().join(u' '));
  if (refusal.isEmpty())
    return;
  std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(refusal));
  std::exit(ExitBadUsage);
}

Expected<RemoteServer::Setup, QString> CommandLine::serveSetup(const QString &value) {
  RemoteServer::Setup setup;
  QString port = value;
  const qsizetype colon = value.lastIndexOf(u':');
  if (colon >= 0) {
    QString address = value.left(colon);
    port = value.mid(colon + 1);
    if (address.startsWith(u'[') && address.endsWith(u']'))
      address = address.mid(1, address.size() - 2);
    // The server itself says when it is no address of this machine.
    if (address.isEmpty())
      return Unexpected{QStringLiteral("--serve のアドレスが読めません: %1").arg(value)};
    setup.address = address;
  }
  bool ok = false;
  const uint number = port.toUInt(&ok);
  if (!ok || number > 65535)
    return Unexpected{QStringLiteral("--serve のポートは 0 から 65535 の数です: %1").arg(value)};
  setup.port = quint16(number);
  return setup;
}

std::optional<RemoteServer::Setup> CommandLine::serve(const QCommandLineParser &parser,
                                                      const QStringList &arguments) {
  if (!parser.isSet(QStringLiteral("serve")))
    return std::nullopt;
  Expected<RemoteServer::Setup, QString> setup = serveSetup(parser.value(QStringLiteral("serve")));
  if (!setup) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(arguments.value(0)).fileName()),
                 qPrintable(setup.error()));
    std::exit(ExitBadUsage);
  }
  return *setup;
}

} // namespace soratobi
