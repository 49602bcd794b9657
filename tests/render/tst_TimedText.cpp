// Subtitles and chapters in the files players and FFmpeg read.
#include "render/TimedText.h"

#include <QTest>

using namespace soratobi;

class TestTimedText : public QObject {
  Q_OBJECT
private slots:
  // Each row gives one list of subtitles and both files expected from it. SRT numbers its cues
  // from 1 and puts a comma before the milliseconds; WebVTT has a header, a point, and here no cue
  // numbers.
  void files_data() {
    QTest::addColumn<std::vector<Subtitle>>("subtitles");
    QTest::addColumn<QByteArray>("srt");
    QTest::addColumn<QByteArray>("vtt");
    // Without cues the SRT is empty, but the WebVTT keeps its header, which the format requires.
    QTest::newRow("none") << std::vector<Subtitle>{} << QByteArray() << QByteArray("WEBVTT\n\n");
    // 3723004 ms is 3600000 + 2 × 60000 + 3 × 1000 + 4, hence 01:02:03 and 004; the zeros show
    // that each field is padded.
    QTest::newRow("two, past an hour")
        << std::vector<Subtitle>{{1500, 4000, QStringLiteral("次は、駅前です。")},
                                 {3723004, 3725999, QStringLiteral("終点です。")}}
        << QByteArray("1\n00:00:01,500 --> 00:00:04,000\n次は、駅前です。\n\n"
                      "2\n01:02:03,004 --> 01:02:05,999\n終点です。\n\n")
        << QByteArray("WEBVTT\n\n00:00:01.500 --> 00:00:04.000\n次は、駅前です。\n\n"
                      "01:02:03.004 --> 01:02:05.999\n終点です。\n\n");
    // An empty line would end the cue early.
    QTest::newRow("lines, empty ones dropped")
        << std::vector<Subtitle>{{0, 10, QStringLiteral("次は\r\n\r\n  駅前  \n")}}
        << QByteArray("1\n00:00:00,000 --> 00:00:00,010\n次は\n駅前\n\n")
        << QByteArray("WEBVTT\n\n00:00:00.000 --> 00:00:00.010\n次は\n駅前\n\n");
  }
  void files() {
    QFETCH(std::vector<Subtitle>, subtitles);
    QFETCH(QByteArray, srt);
    QFETCH(QByteArray, vtt);
    QCOMPARE(TimedText::srt(subtitles), srt);
    QCOMPARE(TimedText::vtt(subtitles), vtt);
  }

  void chapters() {
    const std::vector<Chapter> chapters{{0, QStringLiteral("駅")},
                                        {20000, QStringLiteral("A=B;C#")}};
    // A chapter ends where the next one starts, and the last at the total length passed in, 45000.
    // The characters =, ; and # have a meaning of their own in this format, so a title carries
    // them behind a backslash.
    QCOMPARE(
        TimedText::ffmetadata(chapters, 45000),
        QByteArray(";FFMETADATA1\n"
                   "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=20000\ntitle=駅\n"
                   "[CHAPTER]\nTIMEBASE=1/1000\nSTART=20000\nEND=45000\ntitle=A\\=B\\;C\\#\n"));
  }

  void cut_data() {
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<std::vector<Subtitle>>("subtitles");
    QTest::addColumn<std::vector<Chapter>>("chapters");
    QTest::newRow("whole") << qint64(0) << qint64(60000)
                           << std::vector<Subtitle>{{1000, 3000, "a"}, {21000, 24000, "b"}}
                           << std::vector<Chapter>{{0, "駅"}, {20000, "北口"}, {40000, "本町"}};
    // Times are counted from the cut: "a" at 1000 to 3000 would start at -1000, so it is held at 0
    // and ends at 1000. The chapter already running at the cut is likewise kept, at 0.
    QTest::newRow("lead-in cut, across the cut")
        << qint64(2000) << qint64(60000)
        << std::vector<Subtitle>{{0, 1000, "a"}, {19000, 22000, "b"}}
        << std::vector<Chapter>{{0, "駅"}, {18000, "北口"}, {38000, "本町"}};
    // "b" is shortened from 24000 to the cut's end, and the chapter at 40000, beyond it, is
    // dropped.
    QTest::newRow("tail cut") << qint64(0) << qint64(22000)
                              << std::vector<Subtitle>{{1000, 3000, "a"}, {21000, 22000, "b"}}
                              << std::vector<Chapter>{{0, "駅"}, {20000, "北口"}};
    // 北口 starts exactly at the cut, so 駅 is over and must not leave a second chapter at 0. "a",
    // ended at 3000, goes too.
    QTest::newRow("from a chapter's start")
        << qint64(20000) << qint64(60000) << std::vector<Subtitle>{{1000, 4000, "b"}}
        << std::vector<Chapter>{{0, "北口"}, {20000, "本町"}};
  }
  void cut() {
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(std::vector<Subtitle>, subtitles);
    QFETCH(std::vector<Chapter>, chapters);
    const std::vector<Subtitle> all{{1000, 3000, "a"}, {21000, 24000, "b"}};
    const std::vector<Chapter> stops{{0, "駅"}, {20000, "北口"}, {40000, "本町"}};
    // Both bounds are times in the whole video, not a start and a length.
    QCOMPARE(TimedText::cut(all, from, to), subtitles);
    QCOMPARE(TimedText::cut(stops, from, to), chapters);
  }
};

QTEST_GUILESS_MAIN(TestTimedText)
#include "tst_TimedText.moc"
