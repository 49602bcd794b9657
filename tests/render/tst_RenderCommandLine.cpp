// The command line of soratobi-render: what it takes and what it refuses.
#include "common/ProgramLanguage.h"
#include "render/RenderCommandLine.h"

#include <QCoreApplication>
#include <QTest>

using namespace soratobi;

class TestRenderCommandLine : public QObject {
  Q_OBJECT
private slots:
  // As a user of a Japanese locale runs it (tst_RenderProgram runs both
  // languages).
  void initTestCase() {
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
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
    QTest::newRow("long output, options before")
        << QStringList{"--output", "t.mp4", "--quiet", "t.json"} << "t.mp4"
        << "" << true << 0 << 0 << false;
    QTest::newRow("frames with overrides")
        << QStringList{"t.json", "--frames", "out", "--fps", "60", "--scale", "4", "-q"} << ""
        << "out" << true << 60 << 4 << false;
    QTest::newRow("lowest") << QStringList{"t.json", "--frames=out", "--fps=1", "--scale=1"} << ""
                            << "out" << false << 1 << 1 << false;
    QTest::newRow("replacing, short") << QStringList{"t.json", "-o", "t.mp4", "-y"} << "t.mp4"
                                      << "" << false << 0 << 0 << true;
    QTest::newRow("replacing, long")
        << QStringList{"t.json", "--overwrite", "-o", "t.m4v"} << "t.m4v"
        << "" << false << 0 << 0 << true;
    QTest::newRow("QuickTime, any case")
        << QStringList{"t.json", "-o", "dir.v/T.MOV"} << "dir.v/T.MOV"
        << "" << false << 0 << 0 << false;
  }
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
    args = QStringList{"soratobi-render", "t.json", "-o", "t.mp4"} + args;
    const auto parsed = RenderCommandLine::parse(args);
    if (!accepted) {
      const auto *refusal = std::get_if<RenderCommandLine::Refusal>(&parsed);
      QVERIFY(refusal);
      QVERIFY2(refusal->text.contains(said), qPrintable(refusal->text));
      return;
    }
    const auto *r = std::get_if<RenderRequest>(&parsed);
    QVERIFY(r);
    if (said.isEmpty()) {
      QVERIFY(!r->size);
    } else {
      QVERIFY(r->size);
      QCOMPARE(QStringLiteral("%1x%2").arg(r->size->width()).arg(r->size->height()), said);
    }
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

  void refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("no script") << QStringList{"-o", "t.mp4"} << "旅程スクリプトを指定";
    QTest::newRow("two scripts") << QStringList{"a.json", "b.json", "-o", "t.mp4"}
                                 << "余分な引数です: b.json";
    QTest::newRow("no output") << QStringList{"t.json"} << "どちらか一つ";
    QTest::newRow("both outputs") << QStringList{"t.json", "-o", "t.mp4", "--frames", "d"}
                                  << "どちらか一つ";
    QTest::newRow("fps 0") << QStringList{"t.json", "-o", "t.mp4", "--fps", "0"}
                           << "--fps は 1 から 60 の整数です: 0";
    QTest::newRow("fps 61") << QStringList{"t.json", "-o", "t.mp4", "--fps", "61"}
                            << "--fps は 1 から 60";
    QTest::newRow("fps text") << QStringList{"t.json", "-o", "t.mp4", "--fps", "fast"}
                              << "--fps は 1 から 60";
    QTest::newRow("scale 5") << QStringList{"t.json", "-o", "t.mp4", "--scale", "5"}
                             << "--scale は 1 から 4 の整数です: 5";
    QTest::newRow("scale 1.5") << QStringList{"t.json", "-o", "t.mp4", "--scale", "1.5"}
                               << "--scale は 1 から 4";
    QTest::newRow("unknown option") << QStringList{"t.json", "-o", "t.mp4", "--loud"} << "loud";
    QTest::newRow("option without value") << QStringList{"t.json", "-o"} << "o";
    // The container is the extension's: what cannot be written is refused
    // with what can.
    QTest::newRow("Matroska") << QStringList{"t.json", "-o", "t.mkv"}
                              << "t.mkv: 動画の拡張子は .mp4、.m4v、.mov のどれかです";
    QTest::newRow("no extension") << QStringList{"t.json", "-o", "video"}
                                  << "video: 動画の拡張子は .mp4、.m4v、.mov のどれかです";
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

  void answers() {
    const auto help = RenderCommandLine::parse({"soratobi-render", "--help"});
    const auto *h = std::get_if<RenderCommandLine::Answer>(&help);
    QVERIFY(h);
    for (const char *option : {"--output", "--frames", "--fps", "--scale", "--quiet", "--overwrite",
                               "--version", ".mov"})
      QVERIFY2(h->text.contains(QLatin1String(option)), option);
    QVERIFY(h->text.contains(QStringLiteral("終了コード")));
    const auto version = RenderCommandLine::parse({"soratobi-render", "--version"});
    const auto *v = std::get_if<RenderCommandLine::Answer>(&version);
    QVERIFY(v);
    QVERIFY2(v->text.startsWith(QStringLiteral("soratobi-render ")), qPrintable(v->text));
  }
};

QTEST_GUILESS_MAIN(TestRenderCommandLine)
#include "tst_RenderCommandLine.moc"
