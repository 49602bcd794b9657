// soratobi-cli's help, its refusal of bad usage, its one JSON style and
// "-o -", run as a user runs them.
#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

// Starts the built tool with requests for help, wrong arguments and small inputs, and checks its
// exit code and what it prints. Help and the version go to standard output with exit 0, while bad
// usage gives exit 2, a message on standard error and nothing on standard output. The _data
// functions prepare the rows and the files they name, partly by running the tool itself, and each
// test then runs one command per row through CliRun::run. Samples are found through
// SORATOBI_BUILD_DIR and SORATOBI_SOURCE_DIR, so both must be set.
class tst_CliUsage : public QObject {
  Q_OBJECT
private slots:
  void helpOfEveryCommand_data();
  void helpOfEveryCommand();
  void helpInTheLocalesLanguage_data();
  void helpInTheLocalesLanguage();
  void version_data();
  void version();
  void badUsageIsRefused_data();
  void badUsageIsRefused();
  void jsonIsIndentedInItsOrder_data();
  void jsonIsIndentedInItsOrder();
  void dashWritesToStandardOutput_data();
  void dashWritesToStandardOutput();

private:
  // Samples in the build folder, such as the binary 3.hy3; the text files they are compared with
  // or made from come from sourceSample().
  static QString sample(const QString &name) {
    return qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/data/sample/") + name;
  }
  static QString sourceSample(const QString &name) {
    return qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample/") + name;
  }
  // Creates or replaces a file in dir_ and returns its full path. The QFile closes on return, so
  // the bytes are on disk before a tool started later reads them.
  QString write(const QString &name, const QByteArray &bytes) {
    QFile f(dir_.filePath(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return f.fileName();
  }
  // A member rather than a local of the data functions, since the rows keep paths into it that the
  // tests use later.
  QTemporaryDir dir_;
};

void tst_CliUsage::helpOfEveryCommand_data() {
  // Held as one string that the test splits at spaces, so no single argument here may contain one.
  QTest::addColumn<QString>("args");
  QTest::addColumn<QString>("usage"); // the first line of the help
  const QString top = QStringLiteral("usage: soratobi-cli COMMAND VERB ARGUMENTS...");
  QTest::newRow("help") << "help" << top;
  QTest::newRow("--help") << "--help" << top;
  QTest::newRow("-h") << "-h" << top;
  for (const char *command : {"route", "settings", "tape", "announcement"}) {
    const QString group = QStringLiteral("usage: soratobi-cli %1 VERB ...").arg(command);
    QTest::addRow("%s --help", command) << QStringLiteral("%1 --help").arg(command) << group;
    QTest::addRow("help %s", command) << QStringLiteral("help %1").arg(command) << group;
  }
  // Verbs as typed, each with the rest of its usage line.
  const struct {
    const char *verb;
    const char *usage;
  } verbs[] = {
      {"route dump", "route dump FILE.hy3"},
      {"route load", "route load FILE.hy3 --section S"},
      {"route csv", "route csv FILE.hy3"},
      {"route build", "route build IN.csv -o OUT.hy3"},
      {"settings dump", "settings dump FILE.in4"},
      {"settings write", "settings write IN.json -o OUT.in4"},
      {"tape dump", "tape dump FILE"},
      {"announcement dump", "announcement dump FILE"},
  };
  // Three spellings for each verb: --help after it, -h behind another argument, and help before
  // it.
  for (const auto &v : verbs) {
    const QString usage = QStringLiteral("usage: soratobi-cli ") + QLatin1String(v.usage);
    QTest::addRow("%s --help", v.verb) << QStringLiteral("%1 --help").arg(v.verb) << usage;
    // No x.file is made here: the request for help must win over the checks of the arguments and
    // of the file.
    QTest::addRow("%s -h among arguments", v.verb)
        << QStringLiteral("%1 x.file -h").arg(v.verb) << usage;
    QTest::addRow("help %s", v.verb) << QStringLiteral("help %1").arg(v.verb) << usage;
  }
  // Here help stands between the command and its verb.
  QTest::newRow("route help build") << "route help build"
                                    << "usage: soratobi-cli route build IN.csv -o OUT.hy3";
}

void tst_CliUsage::helpOfEveryCommand() {
  QFETCH(QString, args);
  QFETCH(QString, usage);
  const CliRun r = CliRun::run(args.split(QLatin1Char(' ')));
  QVERIFY(r.finished);
  QCOMPARE(r.exit, 0);
  // Section 0 of the text split at newlines is its first line.
  QCOMPARE(QString::fromUtf8(r.out).section(QLatin1Char('\n'), 0, 0), usage);
  QVERIFY2(r.err.isEmpty(), r.err.constData());
  for (const QString &line : QString::fromUtf8(r.out).split(QLatin1Char('\n')))
    QVERIFY2(line.size() <= 80, qPrintable(line));
}

// Every help text in English under LANG=C and in Japanese under a Japanese
// locale, each line within 80 columns (a wide character takes two).
void tst_CliUsage::helpInTheLocalesLanguage_data() {
  QTest::addColumn<QString>("args");
  QTest::addColumn<QString>("lang");
  QTest::addColumn<QString>("usage"); // how the first line starts
  // Wider than the table of helpOfEveryCommand: gtfs, speech and lcd are here too. With two
  // languages the 20 calls make 40 rows.
  const char *calls[] = {"--help",
                         "route --help",
                         "route dump --help",
                         "route load -h",
                         "route csv --help",
                         "route build --help",
                         "settings -h",
                         "settings dump --help",
                         "settings write --help",
                         "tape --help",
                         "announcement dump --help",
                         "gtfs --help",
                         "gtfs list --help",
                         "gtfs import -h",
                         "speech --help",
                         "speech reading --help",
                         "speech check --help",
                         "lcd --help",
                         "lcd build --help",
                         "lcd check --help"};
  for (const char *call : calls) {
    // Only the start of the first line is compared, as the rest differs from call to call.
    QTest::addRow("%s, C", call) << QString::fromLatin1(call) << "C"
                                 << "usage: soratobi-cli ";
    QTest::addRow("%s, ja", call) << QString::fromLatin1(call) << "ja_JP.UTF-8"
                                  << "使い方: soratobi-cli ";
  }
}

void tst_CliUsage::helpInTheLocalesLanguage() {
  QFETCH(QString, args);
  QFETCH(QString, lang);
  QFETCH(QString, usage);
  CliRun::Options options;
  options.lang = lang;
  const CliRun r = CliRun::run(args.split(QLatin1Char(' ')), options);
  QVERIFY(r.finished);
  QCOMPARE(r.exit, 0);
  const QString text = QString::fromUtf8(r.out);
  QVERIFY2(text.startsWith(usage), qPrintable(text));
  for (const QString &line : text.split(QLatin1Char('\n'))) {
    // Counts terminal columns, not characters: from U+1100 on a character takes two. "使い方: " is 3
    // × 2 + 2 = 8 columns. Half-width katakana lie above that bound and count double too, which
    // only makes the check stricter.
    qsizetype columns = 0;
    for (const QChar c : line)
      columns += c.unicode() >= 0x1100 ? 2 : 1;
    QVERIFY2(columns <= 80, qPrintable(line));
  }
}

void tst_CliUsage::version_data() {
  QTest::addColumn<QString>("arg");
  QTest::newRow("-v") << "-v";
  QTest::newRow("--version") << "--version";
}

void tst_CliUsage::version() {
  QFETCH(QString, arg);
  const CliRun r = CliRun::run({arg});
  QVERIFY(r.finished);
  QCOMPARE(r.exit, 0);
  // The version number itself is left open, so a new release needs no change here.
  QVERIFY2(r.out.startsWith("soratobi-cli ") && r.out.endsWith('\n'), r.out.constData());
  QVERIFY(r.err.isEmpty());
}

void tst_CliUsage::badUsageIsRefused_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("message");
  // A proper route file, so that a refusal can only come from the arguments around it.
  const QString f = sample(QStringLiteral("3.hy3"));
  const QString out = dir_.filePath(QStringLiteral("never"));
  // Without arguments the usage text appears as an error, on standard error with exit 2, whereas
  // --help prints it to standard output with exit 0.
  QTest::newRow("nothing") << QStringList() << QByteArray("usage: soratobi-cli COMMAND");
  QTest::newRow("unknown command") << QStringList{"fly"} << QByteArray("unknown command 'fly'");
  QTest::newRow("command alone") << QStringList{"route"} << QByteArray("usage: soratobi-cli route");
  QTest::newRow("unknown verb") << QStringList{"route", "fly", f}
                                << QByteArray("unknown route verb 'fly'");
  QTest::newRow("missing file") << QStringList{"route", "dump"} << QByteArray("missing FILE.hy3");
  QTest::newRow("extra argument") << QStringList{"route", "dump", f, f}
                                  << QByteArray("unexpected argument");
  QTest::newRow("unknown option") << QStringList{"route", "csv", f, "--all"}
                                  << QByteArray("unknown option '--all'");
  // -o belongs to route build and settings write; a verb that writes no file must refuse it rather
  // than ignore it.
  QTest::newRow("option of another verb")
      << QStringList{"route", "dump", f, "-o", out} << QByteArray("unknown option '-o'");
  QTest::newRow("missing --section")
      << QStringList{"route", "load", f} << QByteArray("missing --section S");
  // Differs from the row before: the option is there, but the arguments end where its value should
  // be.
  QTest::newRow("--section without value")
      << QStringList{"route", "load", f, "--section"} << QByteArray("--section needs S");
  QTest::newRow("--section not a number")
      << QStringList{"route", "load", f, "--section", "x"} << QByteArray("needs a number");
  // Two values that disagree are refused instead of letting the first or the last one win.
  QTest::newRow("--section twice")
      << QStringList{"route", "load", f, "--section", "1", "--section", "2"}
      << QByteArray("given twice");
  QTest::newRow("missing -o") << QStringList{"route", "build", sourceSample("3.csv")}
                              << QByteArray("missing -o OUT.hy3");
  // Neither JSON file is created here, yet the message is about the extra argument: usage is
  // checked before the input is opened.
  QTest::newRow("settings write extra")
      << QStringList{"settings", "write", "a.json", "b.json", "-o", out}
      << QByteArray("unexpected argument 'b.json'");
  QTest::newRow("tape dump extra") << QStringList{"tape", "dump", sourceSample("3tp.csv"), "x"}
                                   << QByteArray("unexpected argument 'x'");
  QTest::newRow("help for nothing known")
      << QStringList{"help", "fly"} << QByteArray("no help for 'fly'");
  QTest::newRow("--version with more")
      << QStringList{"--version", "x"} << QByteArray("unexpected argument 'x'");
}

void tst_CliUsage::badUsageIsRefused() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, message);
  const CliRun r = CliRun::run(args);
  QVERIFY(r.finished);
  QCOMPARE(r.exit, 2);
  QVERIFY2(r.err.contains(message), r.err.constData());
  // Shows at most 200 bytes on failure, in case a whole dump was printed.
  QVERIFY2(r.out.isEmpty(), r.out.left(200).constData());
  // Matters for the rows that pass this path to -o: a refused command must not create the file.
  QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("never"))));
}

void tst_CliUsage::jsonIsIndentedInItsOrder_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QStringList>("keys"); // of the outer object, in order
  // The first three keys found at the depth of list items, joined by spaces.
  QTest::addColumn<QString>("itemKeys"); // the keys of the first item of a list, in order
  QTest::newRow("route dump") << QStringList{"route", "dump", sample("3.hy3")}
                              << QStringList{"count", "stops"} << "name ticketNo fares";
  QTest::newRow("route load") << QStringList{"route", "load", sample("3.hy3"), "--section", "1"}
                              << QStringList{"result", "stopCount", "curStop", "storedCount",
                                             "table"}
                              << "name ticketNo fares";
  // One stop with section 1: the load fails with SectionBeyondData.
  QTest::newRow("route load failing")
      << QStringList{"route", "load", write("one.hy3", QByteArray(1, '\1') + QByteArray(305, '\0')),
                     "--section", "1"}
      << QStringList{"result", "stopCount", "curStop", "storedCount", "table"}
      << "name ticketNo fares";
  QTest::newRow("tape dump") << QStringList{"tape", "dump", sourceSample("3tp.csv")}
                             << QStringList{"ok", "count", "entries"} << "text link sound";
  // One good line and then an empty one: the entry read so far is still listed, and "error" and
  // "line" follow the usual keys.
  QTest::newRow("tape dump failing")
      << QStringList{"tape", "dump", write("bad.csv", "a,0,1\r\n\r\n")}
      << QStringList{"ok", "count", "entries", "error", "line"} << "text link sound";
  // Zeros alone make a settings file that can be dumped, which is enough to see every key.
  QTest::newRow("settings dump") << QStringList{"settings", "dump",
                                                write("e.in4", QByteArray(478, '\0'))}
                                 << QStringList{"DataDirInfo",  "PanelInfo", "DegitColorInfo",
                                                "ChimeiInfo",   "SoundInfo", "SeiriPrevInfo",
                                                "CtrlDataInfo", "FormInfo",  "CustomColors",
                                                "Count",        "DegitInfo"}
                                 << "Shift ZeroMode FillZero";
}

void tst_CliUsage::jsonIsIndentedInItsOrder() {
  QFETCH(QStringList, args);
  QFETCH(QStringList, keys);
  QFETCH(QString, itemKeys);
  // The exit code is not compared, because the failing rows share this test and must print JSON of
  // the same style.
  const CliRun r = CliRun::run(args);
  QVERIFY(r.finished);
  // Parsing only proves that the JSON is valid. QJsonObject sorts its keys, so their order has to
  // be read from the text itself.
  QVERIFY(QJsonDocument::fromJson(r.out).isObject());
  const QString text = QString::fromUtf8(r.out);
  QVERIFY(text.startsWith(QLatin1String("{\n  \"")) && text.endsWith(QLatin1String("\n}\n")));
  // Members of the outer object are indented by two spaces, those of a
  // list's items by six; numbers stay on their key's line.
  auto keysAt = [&text](int indent) {
    QStringList found;
    // The quote must follow the spaces directly, so only the exact depth matches: with indent 2, a
    // line like '  "count": 3' is found and one indented by six is not. The multiline option lets
    // ^ match at each line.
    const QRegularExpression key(QStringLiteral("^ {%1}\"(\\w+)\": ").arg(indent),
                                 QRegularExpression::MultilineOption);
    for (auto it = key.globalMatch(text); it.hasNext();)
      found << it.next().captured(1);
    return found;
  };
  QCOMPARE(keysAt(2), keys);
  // Later items repeat the same keys, so only the first three are taken.
  QCOMPARE(keysAt(6).mid(0, 3).join(QLatin1Char(' ')), itemKeys);
  QVERIFY(!text.contains(QLatin1String("\t")));
  // Looks for a line holding nothing but a number, such as "150,", which is what a list of numbers
  // would become if each were put on its own line.
  QVERIFY(!QRegularExpression(QStringLiteral("^\\s*-?\\d+,?$"), QRegularExpression::MultilineOption)
               .match(text)
               .hasMatch());
}

void tst_CliUsage::dashWritesToStandardOutput_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("sameAs");
  // Building the CSV must give exactly the bytes of the sample route file.
  QTest::newRow("route build") << QStringList{"route", "build", sourceSample("3.csv"), "-o", "-"}
                               << sample("3.hy3");
  // A round trip: 478 zero bytes are dumped to JSON, the JSON is written back as settings, and the
  // result must equal the first file.
  const QString settings = write("s.in4", QByteArray(478, '\0'));
  // Runs while the rows are being made, since its output is the input file of the row below.
  const CliRun dump = CliRun::run({"settings", "dump", settings});
  QTest::newRow("settings write") << QStringList{"settings", "write", write("s.json", dump.out),
                                                 "-o", "-"}
                                  << settings;
}

void tst_CliUsage::dashWritesToStandardOutput() {
  QFETCH(QStringList, args);
  QFETCH(QString, sameAs);
  const CliRun r = CliRun::run(args);
  QVERIFY(r.finished);
  QCOMPARE(r.exit, 0);
  QFile f(sameAs);
  QVERIFY(f.open(QIODevice::ReadOnly));
  // Compared byte for byte, so any notice mixed into standard output would spoil the file and fail
  // here.
  QCOMPARE(r.out, f.readAll());
  // The tool inherits the current folder, so one that took "-" for a file name would leave such a
  // file here.
  QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("-"))));
}

QTEST_GUILESS_MAIN(tst_CliUsage)
#include "tst_CliUsage.moc"
