// Where the board and the panel stand in a frame of the user's size.
#include "render/FrameLayout.h"

#include <QTest>

using namespace soratobi;

namespace {
const QSize Board(711, 227);
const QSize Panel(300, 200);
} // namespace

class TestFrameLayout : public QObject {
  Q_OBJECT
private slots:
  void ownSize_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("x1, padded even") << 1 << QSize(712, 228);
    QTest::newRow("x2, even already") << 2 << QSize(1422, 454);
    QTest::newRow("x3") << 3 << QSize(2134, 682);
  }
  void ownSize() {
    QFETCH(int, scale);
    QFETCH(QSize, frame);
    const FrameLayout l = FrameLayout::ownSize(Board, scale);
    QCOMPARE(l.frame, frame);
    QCOMPARE(l.board, QRect(QPoint(0, 0), Board * scale));
    QCOMPARE(l.density, double(scale));
    QVERIFY(l.panel.isEmpty());
  }

  void fitted_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<int>("scale");    // 0: the largest that fits
    QTest::addColumn<QPoint>("place"); // (-1, -1): centred
    QTest::addColumn<QRect>("board");
    QTest::addColumn<QRect>("panelPlace");
    // The width decides: (1280 - 16) / 711 = 1.778, 227 x that = 403.6.
    QTest::newRow("720p") << QSize(1280, 720) << false << 0 << QPoint(-1, -1)
                          << QRect(8, 158, 1264, 404) << QRect();
    QTest::newRow("1080p") << QSize(1920, 1080) << false << 0 << QPoint(-1, -1)
                           << QRect(8, 236, 1904, 608) << QRect();
    QTest::newRow("4K") << QSize(3840, 2160) << false << 0 << QPoint(-1, -1)
                        << QRect(8, 469, 3824, 1221) << QRect();
    QTest::newRow("portrait") << QSize(1080, 1920) << false << 0 << QPoint(-1, -1)
                              << QRect(8, 790, 1064, 340) << QRect();
    QTest::newRow("whole scale, centred") << QSize(1920, 1080) << false << 2 << QPoint(-1, -1)
                                          << QRect(249, 313, 1422, 454) << QRect();
    QTest::newRow("whole scale, placed")
        << QSize(1920, 1080) << false << 2 << QPoint(10, 20) << QRect(10, 20, 1422, 454) << QRect();
    // Side by side the two are 1019 x 227 and fit at 3.75 (the width
    // decides); one below the other, 711 x 435, at 2.45.
    QTest::newRow("wide, panel beside") << QSize(3840, 1080) << true << 0 << QPoint(-1, -1)
                                        << QRect(8, 114, 2668, 852) << QRect(2706, 164, 1126, 751);
    // 4K: below each other at 4.93 (the height decides), beside at 3.75.
    QTest::newRow("4K, panel below") << QSize(3840, 2160) << true << 0 << QPoint(-1, -1)
                                     << QRect(168, 8, 3504, 1119) << QRect(1180, 1166, 1479, 986);
  }
  void fitted() {
    QFETCH(QSize, frame);
    QFETCH(bool, panel);
    QFETCH(int, scale);
    QFETCH(QPoint, place);
    QFETCH(QRect, board);
    QFETCH(QRect, panelPlace);
    const FrameLayout l =
        FrameLayout::fitted(frame, Board, panel ? std::optional(Panel) : std::nullopt,
                            scale ? std::optional(scale) : std::nullopt,
                            place.x() >= 0 ? std::optional(place) : std::nullopt);
    QCOMPARE(l.frame, frame);
    QCOMPARE(l.board, board);
    QCOMPARE(l.panel, panelPlace);
    // The board inside the frame, its shape kept to a pixel.
    QVERIFY(QRect(QPoint(0, 0), frame).contains(l.board));
    QVERIFY(qAbs(l.board.width() - Board.width() * l.density) <= 0.5);
    QVERIFY(qAbs(l.board.height() - Board.height() * l.density) <= 0.5);
  }
};

QTEST_GUILESS_MAIN(TestFrameLayout)
#include "tst_FrameLayout.moc"
