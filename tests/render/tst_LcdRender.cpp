// Trips rendered on the LCD board: frames of the size asked for, and a
// frame the same, pixel for pixel, as the LCD board of a live simulator
// driven by the same presses to the same moment on a manual clock.
#include "render/TripRenderer.h"

#include "app/LcdBoardHost.h"
#include "app/Simulator.h"
#include "lcd/LcdBoardModel.h"
#include "lcd/LcdBoardWidget.h"
#include "lcd/LcdScene.h"
#include "panel/ControlPanel.h"
#include "sound/OfflineSoundPlayer.h"
#include "sound/SpeechEngine.h"
#include "tests/render/RenderFixtures.h"
#include "tests/support/InstantWait.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingMessageSink.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace soratobi;

namespace {

const QDateTime Start(QDate(2026, 4, 1), QTime(9, 0));

std::unique_ptr<TripRenderer> rendered(const QByteArray &json, MemoryFrameSink &sink) {
  TripRenderer::Setup setup;
  setup.script = parsedScript(json);
  setup.sampleData = buildSampleData();
  setup.start = Start;
  auto r = std::make_unique<TripRenderer>(std::move(setup));
  if (auto refused = r->prepare())
    qFatal("refused: %s", qPrintable(*refused));
  if (auto failed = r->render(sink))
    qFatal("failed: %s", qPrintable(*failed));
  return r;
}

} // namespace

class TstLcdRender : public QObject {
  Q_OBJECT
private slots:
  void framesOfTheSizeAsked_data();
  void framesOfTheSizeAsked();
  void frameIsTheLiveBoard();
  void theScriptsOptionsOnTheBoard_data();
  void theScriptsOptionsOnTheBoard();
  void theSampleRoutePastFortyTicketsTurnsPages();
};

void TstLcdRender::framesOfTheSizeAsked_data() {
  QTest::addColumn<QByteArray>("size");
  QTest::addColumn<QSize>("frame");
  QTest::newRow("default") << QByteArray() << QSize(1280, 720);
  QTest::newRow("1920x1080") << QByteArray("1920x1080") << QSize(1920, 1080);
  QTest::newRow("3840x2160") << QByteArray("3840x2160") << QSize(3840, 2160);
  QTest::newRow("odd, padded") << QByteArray("641x361") << QSize(642, 362);
}

void TstLcdRender::framesOfTheSizeAsked() {
  QFETCH(QByteArray, size);
  QFETCH(QSize, frame);
  const QByteArray sizeField = size.isEmpty() ? QByteArray() : ", \"size\": \"" + size + "\"";
  MemoryFrameSink sink;
  auto r = rendered(R"({"route": "3", "fps": 1, "board": "lcd")" + sizeField + R"(,
    "actions": [{"at": 0, "do": "reset"}, {"at": 4, "do": "end"}]})",
                    sink);
  QCOMPARE(sink.size, frame);
  QCOMPARE(sink.frames.size(), size_t(4));
  for (const QImage &f : sink.frames)
    QCOMPARE(f.size(), frame);
  // During the lamp test the start screen, then the first stop.
  QVERIFY(sink.frames[1] != sink.frames[3]);
  const LcdBoardModel &lcd = r->simulator().lcd().model();
  QCOMPARE(lcd.routeNumber(), QStringLiteral("3"));
  QCOMPARE(lcd.names().japanese, QStringLiteral("駅前"));
  QCOMPARE(lcd.names().english, QStringLiteral("Station"));
}

void TstLcdRender::frameIsTheLiveBoard() {
  MemoryFrameSink sink;
  rendered(R"({"route": "3", "fps": 2, "board": "lcd", "size": "1280x720",
    "actions": [{"at": 0, "do": "reset"}, {"at": 5, "do": "step-forward"},
                {"at": 17, "do": "end"}]})",
           sink);

  RecordingMessageSink messages;
  ManualClock clock(Start);
  InstantWait wait(&clock);
  OfflineSoundPlayer sound(wait, clock);
  QTemporaryDir dir;
  Simulator::Services s;
  s.messages = &messages;
  s.clock = &clock;
  s.wait = &wait;
  s.sound = &sound;
  s.speech = [](SoundPlayer &) -> std::unique_ptr<SpeechEngine> { return nullptr; };
  s.files = Simulator::Files{dir.filePath(QStringLiteral("none/472.in4")), buildSampleData()};
  Simulator live(QStringLiteral("472"), std::move(s));
  live.start();
  TripAction reset;
  reset.kind = TripAction::Kind::Reset;
  reset.route = QStringLiteral("3");
  reset.section = 1;
  live.panel().perform(reset);
  clock.advance(5000 - clock.elapsedMs());
  TripAction step;
  step.kind = TripAction::Kind::StepForward;
  live.panel().perform(step);
  // 6.5 s after the step: the English name's turn, the same on both.
  clock.advance(11500 - clock.elapsedMs());
  QCOMPARE(live.lcd().model().language(), LcdLanguage::English);
  const QImage frame = sink.frames.at(23);
  QCOMPARE(TripRenderer::paintLcdFrame(live.lcd().window(), QSize(1280, 720)), frame);
  QVERIFY(frame != sink.frames.at(19)); // Japanese, 2 s earlier
}

void TstLcdRender::theScriptsOptionsOnTheBoard_data() {
  QTest::addColumn<QByteArray>("lcd");
  QTest::addColumn<bool>("child");
  QTest::addColumn<QString>("notice");
  QTest::addColumn<qint64>("languageMs");
  QTest::addColumn<qint64>("pageMs");
  QTest::newRow("none: the board's defaults")
      << QByteArray() << true << QString() << qint64(5000) << qint64(5000);
  QTest::newRow("no child fares, a notice")
      << QByteArray(R"(, "lcd": {"childFares": false, "notice": "本日は臨時ダイヤです",
                     "languageSeconds": 8, "pageSeconds": 3})")
      << false << QStringLiteral("本日は臨時ダイヤです") << qint64(8000) << qint64(3000);
  QTest::newRow("child fares and a notice")
      << QByteArray(R"(, "lcd": {"notice": "お忘れ物にご注意ください", "languageSeconds": 30})")
      << true << QStringLiteral("お忘れ物にご注意ください") << qint64(30000) << qint64(5000);
}

// The LCD board of the video takes the script's options: the frames show
// the child fares' column or not and the notice, as the board's own layout
// places them.
void TstLcdRender::theScriptsOptionsOnTheBoard() {
  QFETCH(QByteArray, lcd);
  QFETCH(bool, child);
  QFETCH(QString, notice);
  QFETCH(qint64, languageMs);
  QFETCH(qint64, pageMs);
  const QSize size(1280, 720);
  MemoryFrameSink sink;
  auto r = rendered(R"({"route": "3", "fps": 2, "board": "lcd")" + lcd + R"(,
    "actions": [{"at": 0, "do": "reset"}, {"at": 4.5, "do": "end"}]})",
                    sink);
  const LcdBoardWidget &board = r->simulator().lcd().window();
  const LcdBoardModel &model = r->simulator().lcd().model();
  QCOMPARE(model.childColumnShown(), child);
  QCOMPARE(model.notice(), notice);
  QCOMPARE(model.rotation().dwellMs(), languageMs);
  QCOMPARE(model.pageDwellMs(), pageMs);
  // The last frame (4 s: the first stop, nothing moving since) is the
  // board as it stands at the end.
  QCOMPARE(sink.frames.back(), TripRenderer::paintLcdFrame(board, size));
  const LcdScene scene = LcdScene::of(model, QSizeF(size), board.fonts());
  QCOMPARE(scene.layout.columns, LcdLayout::of(QSizeF(size), child).columns);
  QVERIFY(!scene.find(LcdItem::Part::AdultFare).isEmpty());
  QCOMPARE(scene.find(LcdItem::Part::ChildFare).isEmpty(), !child);
  QCOMPARE(scene.texts(LcdItem::Part::Notice),
           notice.isEmpty() ? QStringList() : QStringList{notice});
  // Every fare where the layout puts it: in columns of a width with or
  // without the child fares.
  const QList<LcdItem> fares = scene.find(LcdItem::Part::AdultFare);
  for (qsizetype i = 0; i < fares.size(); ++i)
    QVERIFY(scene.layout.cellAt(int(i)).contains(fares.at(i).rect.center()));
}

// The sample route 52 has ticket numbers up to 64, more than a 1280 x 720
// board shows at once: past its 42nd stop the fare table turns over in
// pages, every five seconds.
void TstLcdRender::theSampleRoutePastFortyTicketsTurnsPages() {
  QByteArray actions = R"({"at": 0, "do": "reset"})";
  constexpr int Steps = 45;
  for (int i = 0; i < Steps; ++i)
    actions += ", {\"at\": " + QByteArray::number(4 + i) + R"(, "do": "step-forward"})";
  const int lastStep = 4 + Steps - 1;
  actions += ", {\"at\": " + QByteArray::number(lastStep + 12) + R"(, "do": "end"})";
  MemoryFrameSink sink;
  // Each language stands 30 s: only the pages turn meanwhile.
  auto r = rendered(R"({"route": "52", "fps": 1, "board": "lcd", "lcd": {"languageSeconds": 30},
                       "actions": [)" +
                        actions + "]}",
                    sink);
  const LcdBoardModel &model = r->simulator().lcd().model();
  QCOMPARE(r->warnings(), QStringList()); // every step at its time
  QCOMPARE(r->simulator().route().currentStop, Steps);
  QCOMPARE(model.names().japanese, QStringLiteral("北の森温泉"));
  const QList<LcdFare> fares = model.fares();
  QCOMPARE(fares.size(), Steps + 1);
  QCOMPARE(fares.first().ticket, 1);
  QCOMPARE(fares.first().adult, std::optional(170 + 20 * Steps));
  // Ticket numbers above 40 from the side file, their child fares by the rule.
  QCOMPARE(fares.at(40).ticket, 41);
  QCOMPARE(fares.at(40).adult, std::optional(270));
  QCOMPARE(fares.at(40).child, std::optional(140));
  QCOMPARE(fares.last().ticket, Steps + 1);
  const LcdScene scene = LcdScene::of(model, QSizeF(LcdBoardWidget::DefaultSize),
                                      r->simulator().lcd().window().fonts());
  QCOMPARE(scene.layout.perPage(), 42);
  QCOMPARE(scene.pages, 2);
  QCOMPARE(scene.texts(LcdItem::Part::PageMark), QStringList{FarePaging::mark(scene.page, 2)});
  // The table turns from one page to the other and back every five seconds.
  const size_t shown = size_t(lastStep) + 1;
  QVERIFY(sink.frames.at(shown) != sink.frames.at(shown + 5));
  QCOMPARE(sink.frames.at(shown), sink.frames.at(shown + 10));
}

QTEST_MAIN(TstLcdRender)
#include "tst_LcdRender.moc"
