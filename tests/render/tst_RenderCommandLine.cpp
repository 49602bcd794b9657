// The command line of soratobi-render: what it takes and what it refuses.
#include "common/ProgramLanguage.h"
#include "render/RenderCommandLine.h"

#include <QCoreApplication>
#include <QTest>

using namespace soratobi;

// Hands argument lists to RenderCommandLine::parse and looks at which alternative of the returned
// variant comes back: a RenderRequest, a Refusal with its text, or an Answer with its text. The
// tables hold what varies; the tests put the program's name in front and, where the row is about
// something else, a valid script and output too. Optional fields are flattened to a marker value,
// such as 0 or (-1, -1), so that one column can also say "not given". The words compared are
// Japanese, so initTestCase, which Qt Test calls before the other slots, has to install the
// language first. No script or picture is created here: parsing must succeed on the names alone.
class TestRenderCommandLine : public QObject {
  Q_OBJECT
private slots:
  // As a user of a Japanese locale runs it (tst_RenderProgram runs both
  // languages).
  void initTestCase() {
    // Refusals are matched against Japanese words below, and so is the help. QTEST_GUILESS_MAIN
    // has made the application object by now, so instance() is not null.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  // In the fps and scale columns 0 can stand for "not given" because both ranges start at 1, as
  // the refusals below say; an accepted value never collides with it.
  void accepted_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<int>("fps");   // 0: the script's
    QTest::addColumn<int>("scale"); // 0: the script's
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("video") << QStringList{"t.json", "-o", "t.mp4"} << "t.mp4"
                           << "" << false << 0 << 0 << false;
    // The script may come last, after the options and their values: t.mp4 must go to --output, and
    // t.json must still be found as the script.
    QTest::newRow("long output, options before")
        << QStringList{"--output", "t.mp4", "--quiet", "t.json"} << "t.mp4"
        << "" << true << 0 << 0 << false;
    // 60 and 4 are the upper ends of the two ranges; one more of either is refused in
    // refused_data.
    QTest::newRow("frames with overrides")
        << QStringList{"t.json", "--frames", "out", "--fps", "60", "--scale", "4", "-q"} << ""
        << "out" << true << 60 << 4 << false;
    // The --name=value spelling, at the lower ends of the ranges. A 1 given here must arrive as a
    // set optional, not be dropped as if it were a default.
    QTest::newRow("lowest") << QStringList{"t.json", "--frames=out", "--fps=1", "--scale=1"} << ""
                            << "out" << false << 1 << 1 << false;
    QTest::newRow("replacing, short") << QStringList{"t.json", "-o", "t.mp4", "-y"} << "t.mp4"
                                      << "" << false << 0 << 0 << true;
    QTest::newRow("replacing, long")
        << QStringList{"t.json", "--overwrite", "-o", "t.m4v"} << "t.m4v"
        << "" << false << 0 << 0 << true;
    // The dot in the folder's name must not be taken for the extension, capitals are accepted, and
    // the path comes back spelled as it was given.
    QTest::newRow("QuickTime, any case")
        << QStringList{"t.json", "-o", "dir.v/T.MOV"} << "dir.v/T.MOV"
        << "" << false << 0 << 0 << false;
  }
  // The column said has two uses: for an accepted row it is the size expected, written WxH, and
  // for a refused one a piece of the message, here the offending value itself.
  void boardAndSize_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("said"); // the refusal's words, or the size taken
    QTest::newRow("lcd at 4K") << QStringList{"--board", "lcd", "--size", "3840x2160"} << true
                               << "3840x2160";
    QTest::newRow("led, no size") << QStringList{"--board=led"} << true << "";
    QTest::newRow("smallest") << QStringList{"--size", "160x90"} << true << "160x90";
    QTest::newRow("unknown board") << QStringList{"--board", "oled"} << false << "oled";
    QTest::newRow("size too small") << QStringList{"--size", "100x50"} << false << "100x50";
    QTest::newRow("size not WxH") << QStringList{"--size", "1080p"} << false << "1080p";
  }
  void boardAndSize() {
    QFETCH(QStringList, args);
    QFETCH(bool, accepted);
    QFETCH(QString, said);
    // A script and an output are always supplied, since without them the parser would refuse for
    // that reason and the row would test the wrong rule.
    args = QStringList{"soratobi-render", "t.json", "-o", "t.mp4"} + args;
    const auto parsed = RenderCommandLine::parse(args);
    if (!accepted) {
      // get_if gives null when the variant holds another alternative. QVERIFY returns from the
      // test then, so the pointer is not used below.
      const auto *refusal = std::get_if<RenderCommandLine::Refusal>(&parsed);
      QVERIFY(refusal);
      QVERIFY2(refusal->text.contains(said), qPrintable(refusal->text));
      return;
    }
    const auto *r = std::get_if<RenderRequest>(&parsed);
    QVERIFY(r);
    // Without --size the optional has to stay empty, so that the rest of the program can tell it
    // from a size the user chose.
    if (said.isEmpty()) {
      QVERIFY(!r->size);
    } else {
      QVERIFY(r->size);
      // Written back as WxH, so that a width and height taken the wrong way round would show:
      // 2160x3840 is not 3840x2160.
      QCOMPARE(QStringLiteral("%1x%2").arg(r->size->width()).arg(r->size->height()), said);
    }
    // contains on a string list compares whole elements, so this holds for the row that passes lcd
    // as an argument of its own.
    if (args.contains(QStringLiteral("lcd")))
      QCOMPARE(r->board, std::optional(TripScript::Board::Lcd));
  }
  void accepted() {
    QFETCH(QStringList, args);
    QFETCH(QString, video);
    QFETCH(QString, frames);
    QFETCH(bool, quiet);
    QFETCH(int, fps);
    QFETCH(int, scale);
    QFETCH(bool, overwrite);
    // The lists given to parse begin with the program's name, as the arguments of a process do;
    // the script is looked for after it.
    args.prepend(QStringLiteral("soratobi-render"));
    const auto parsed = RenderCommandLine::parse(args);
    const auto *r = std::get_if<RenderRequest>(&parsed);
    QVERIFY(r);
    QCOMPARE(r->script, QStringLiteral("t.json"));
    QCOMPARE(r->video, video);
    QCOMPARE(r->framesFolder, frames);
    QCOMPARE(r->quiet, quiet);
    QCOMPARE(r->fps.value_or(0), fps);
    QCOMPARE(r->scale.value_or(0), scale);
    QCOMPARE(r->overwrite, overwrite);
  }

  // Rows take a command line that would otherwise pass and break one rule. The text in says is a
  // fragment the refusal must contain, mostly the message's fixed words or the value that was
  // refused.
  void refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("no script") << QStringList{"-o", "t.mp4"} << "旅程スクリプトを指定";
    QTest::newRow("two scripts") << QStringList{"a.json", "b.json", "-o", "t.mp4"}
                                 << "余分な引数です: b.json";
    // Neither output and both outputs get the same message, since the rule is one: exactly one of
    // a video and a folder of frames.
    QTest::newRow("no output") << QStringList{"t.json"} << "どちらか一つ";
    QTest::newRow("both outputs") << QStringList{"t.json", "-o", "t.mp4", "--frames", "d"}
                                  << "どちらか一つ";
    // 0 and 61 lie just outside 1 to 60. This row also checks that the refused value is quoted
    // after the message.
    QTest::newRow("fps 0") << QStringList{"t.json", "-o", "t.mp4", "--fps", "0"}
                           << "--fps は 1 から 60 の整数です: 0";
    QTest::newRow("fps 61") << QStringList{"t.json", "-o", "t.mp4", "--fps", "61"}
                            << "--fps は 1 から 60";
    QTest::newRow("fps text") << QStringList{"t.json", "-o", "t.mp4", "--fps", "fast"}
                              << "--fps は 1 から 60";
    QTest::newRow("scale 5") << QStringList{"t.json", "-o", "t.mp4", "--scale", "5"}
                             << "--scale は 1 から 4 の整数です: 5";
    // 1.5 must be refused as not an integer; cut down to 1 it would lie within the range and pass
    // unnoticed.
    QTest::newRow("scale 1.5") << QStringList{"t.json", "-o", "t.mp4", "--scale", "1.5"}
                               << "--scale は 1 から 4";
    QTest::newRow("unknown option") << QStringList{"t.json", "-o", "t.mp4", "--loud"} << "loud";
    QTest::newRow("option without value") << QStringList{"t.json", "-o"} << "o";
    // The container is the extension's: what cannot be written is refused
    // with what can.
    QTest::newRow("AVI") << QStringList{"t.json", "-o", "t.avi"}
                         << "t.avi: 動画の拡張子は .mp4、.m4v、.mov、.webm、.mkv のどれかです";
    QTest::newRow("no extension")
        << QStringList{"t.json", "-o", "video"}
        << "video: 動画の拡張子は .mp4、.m4v、.mov、.webm、.mkv のどれかです";
    QTest::newRow("size too small")
        << QStringList{"t.json", "-o", "t.mp4", "--size", "100x50"} << "100x50";
    QTest::newRow("size without x")
        << QStringList{"t.json", "-o", "t.mp4", "--size", "1080p"} << "1080p";
    QTest::newRow("size too large")
        << QStringList{"t.json", "-o", "t.mp4", "--size", "8000x4000"} << "8000x4000";
    // The refusal has to name --size, the option that is missing, rather than --place, which was
    // given.
    QTest::newRow("place without size")
        << QStringList{"t.json", "-o", "t.mp4", "--place", "0,0"} << "--size";
    QTest::newRow("colour of five digits")
        << QStringList{"t.json", "-o", "t.mp4", "--background", "#12345"} << "#12345";
    QTest::newRow("chroma 422") << QStringList{"t.json", "-o", "t.mp4", "--chroma", "422"} << "422";
    QTest::newRow("cut at a word")
        << QStringList{"t.json", "-o", "t.mp4", "--from", "soon"} << "soon";
    QTest::newRow("cut at a negative time")
        << QStringList{"t.json", "-o", "t.mp4", "--to", "-3"} << "-3";
    QTest::newRow("quality 64") << QStringList{"t.json", "-o", "t.mp4", "--quality", "64"} << "64";
    // The counterpart of dir.v/T.MOV above: the extension is that of the last part of the path, so
    // .mp4 on the folder does not count.
    QTest::newRow("extension of the folder only")
        << QStringList{"t.json", "-o", "out.mp4/video"} << "動画の拡張子は";
  }
  void refused() {
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    args.prepend(QStringLiteral("soratobi-render"));
    const auto parsed = RenderCommandLine::parse(args);
    const auto *refusal = std::get_if<RenderCommandLine::Refusal>(&parsed);
    QVERIFY(refusal);
    QVERIFY2(refusal->text.contains(says), qPrintable(refusal->text));
  }

  // The frame, its background and the encoding as the user chose them.
  void frameChosen_data() {
    // Markers for "not given" are an invalid QSize, the place (-1, -1) and the quality -1;
    // frameChosen puts the same values in with value_or before it compares.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("place"); // (-1, -1): centred
    QTest::addColumn<int>("background");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<int>("quality"); // -1: the encoder's own
    QTest::addColumn<bool>("chroma444");
    using B = FrameChoice::Background;
    QTest::newRow("the board's own") << QStringList{} << QSize() << QPoint(-1, -1) << int(B::Colour)
                                     << 0u << "" << false << -1 << false;
    QTest::newRow("1080p with the panel")
        << QStringList{"--size", "1920x1080", "--panel"} << QSize(1920, 1080) << QPoint(-1, -1)
        << int(B::Colour) << 0u << "" << true << -1 << false;
    // The colour is the bare 0xRRGGBB number: #00FF80 gives 0x00ff80, with no opaque alpha byte on
    // top as a QRgb from QColor::rgb() would have (0xff00ff80).
    QTest::newRow("portrait, placed, on green")
        << QStringList{"--size", "1080x1920", "--place", "10,20", "--background", "#00FF80"}
        << QSize(1080, 1920) << QPoint(10, 20) << int(B::Colour) << 0x00ff80u << "" << false << -1
        << false;
    QTest::newRow("4K transparent")
        << QStringList{"--size", "3840x2160", "--background", "transparent"} << QSize(3840, 2160)
        << QPoint(-1, -1) << int(B::Transparent) << 0u << "" << false << -1 << false;
    // A value that is neither a colour nor the word transparent is kept as a picture's path. No
    // road.png exists here, so parsing must not depend on opening it.
    QTest::newRow("over a picture, sharp colours")
        << QStringList{"--background", "road.png", "--quality", "12", "--chroma", "444"} << QSize()
        << QPoint(-1, -1) << int(B::Picture) << 0u << "road.png" << false << 12 << true;
  }
  void frameChosen() {
    QFETCH(QStringList, args);
    QFETCH(QSize, size);
    QFETCH(QPoint, place);
    QFETCH(int, background);
    QFETCH(uint, colour);
    QFETCH(QString, picture);
    QFETCH(bool, panel);
    QFETCH(int, quality);
    QFETCH(bool, chroma444);
    args = QStringList{"soratobi-render", "t.json", "-o", "t.mp4"} + args;
    const auto parsed = RenderCommandLine::parse(args);
    const auto *r = std::get_if<RenderRequest>(&parsed);
    QVERIFY(r);
    QCOMPARE(r->frame.size.value_or(QSize()), size);
    QCOMPARE(r->frame.place.value_or(QPoint(-1, -1)), place);
    // The enum is compared as an int because the table's column is one, which spares registering
    // the type with Qt's meta-object system.
    QCOMPARE(int(r->frame.background), background);
    QCOMPARE(uint(r->frame.colour), colour);
    QCOMPARE(r->frame.picture, picture);
    QCOMPARE(r->frame.panel, panel);
    QCOMPARE(r->quality.value_or(-1), quality);
    QCOMPARE(r->chroma444, chroma444);
  }

  // A cut point uses one field according to its kind, and the other must stay 0. Seconds become
  // whole milliseconds: 12 gives 12000 and 0.125 gives 125, while action:7 leaves ms at 0.
  void cutPoints_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("action");
    QTest::newRow("seconds") << "12" << int(CutPoint::Kind::Seconds) << qint64(12000) << 0;
    QTest::newRow("to the millisecond")
        << "0.125" << int(CutPoint::Kind::Seconds) << qint64(125) << 0;
    QTest::newRow("an action") << "action:7" << int(CutPoint::Kind::Action) << qint64(0) << 7;
    QTest::newRow("the first Reset")
        << "first-reset" << int(CutPoint::Kind::FirstReset) << qint64(0) << 0;
  }
  void cutPoints() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(qint64, ms);
    QFETCH(int, action);
    const auto parsed =
        RenderCommandLine::parse({"soratobi-render", "t.json", "-o", "t.mp4", "--from", text});
    const auto *r = std::get_if<RenderRequest>(&parsed);
    QVERIFY(r);
    QVERIFY(r->from);
    QCOMPARE(int(r->from->kind), kind);
    QCOMPARE(r->from->ms, ms);
    QCOMPARE(r->from->action, action);
    // Giving --from must not set the other end: without --to the optional stays empty.
    QVERIFY(!r->to);
  }

  // Help and version are answered without a script or an output on the line, so they must be dealt
  // with before the rules that demand those.
  void answers() {
    const auto help = RenderCommandLine::parse({"soratobi-render", "--help"});
    const auto *h = std::get_if<RenderCommandLine::Answer>(&help);
    QVERIFY(h);
    // The option is also the message of QVERIFY2, so a failure names the one the help lacks. The
    // .mov stands in the list to check that the help tells the extensions.
    for (const char *option : {"--output", "--frames", "--fps", "--scale", "--quiet", "--overwrite",
                               "--version", ".mov"})
      QVERIFY2(h->text.contains(QLatin1String(option)), option);
    QVERIFY(h->text.contains(QStringLiteral("終了コード")));
    const auto version = RenderCommandLine::parse({"soratobi-render", "--version"});
    const auto *v = std::get_if<RenderCommandLine::Answer>(&version);
    QVERIFY(v);
    // The space after the name belongs to the check: something, the version, has to follow it.
    QVERIFY2(v->text.startsWith(QStringLiteral("soratobi-render ")), qPrintable(v->text));
  }
};

// Parsing needs no window system, so the test runs on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestRenderCommandLine)
#include "tst_RenderCommandLine.moc"
