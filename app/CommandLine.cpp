#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

bool CommandLine::onlyAsks(int argc, char **argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i)
    args << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  // Qt's own options are unknown here; only the two questions count.
  parser.parse(args);
  return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
         parser.isSet(QStringLiteral("version"));
}

void CommandLine::setUp(QCommandLineParser &parser, const QString &settingsFile) {
  parser.setApplicationDescription(
      QStringLiteral("ソラトビ: 路線バスの運賃表示器と集中操作盤のシミュレーター\n"
                     "系統と区間を入れてリセットを押し、データ送りで停留所を進みます。\n"
                     "設定ファイル: %1")
          .arg(settingsFile));
  parser.addHelpOption();
  parser.addVersionOption();
}

void CommandLine::answer(QCommandLineParser &parser, const QStringList &arguments) {
  // Qt's own options may stand beside the question: they do not matter here.
  parser.parse(arguments);
  if (parser.isSet(QStringLiteral("version")))
    parser.showVersion();
  parser.showHelp(0);
}

void CommandLine::check(QCommandLineParser &parser, const QStringList &arguments) {
  // Exits with 1 after an unknown option.
  parser.process(arguments);
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "%s: 余分な引数です: %s\n",
                 qPrintable(QFileInfo(arguments.value(0)).fileName()),
                 qPrintable(parser.positionalArguments().join(u' ')));
    std::exit(1);
  }
}
