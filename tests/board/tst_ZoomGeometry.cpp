/*
 * Checks the arithmetic that enlarges the board by whole factors, places it on a screen and
 * converts points between window and board, then the reading and writing of the zoom state through
 * QSettings. The geometry tests pass plain sizes, rectangles and points, so screens of any layout
 * can be tried without having them. The state tests work on an ini file in a temporary folder and
 * leave the user's own preferences alone. Most slots take their rows from the _data function of
 * the same name, whose column names and types must match the QFETCH lines.
 */
#include "board/ZoomGeometry.h"
#include "board/ZoomState.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

// The geometry of the enlarged board and the state kept in the
// preferences, without any widget.
class tst_ZoomGeometry : public QObject {
  Q_OBJECT
private slots:
  void fittingFactor_data();
  void fittingFactor();
  void largestWindowFactor_data();
  void largestWindowFactor();
  void fullScreenChoice_data();
  void fullScreenChoice();
  void centred_data();
  void centred();
  void keptOnScreen_data();
  void keptOnScreen();
  void boardAndWindowPoints_data();
  void boardAndWindowPoints();
  void regionAtFactor();
  void stateRead_data();
  void stateRead();
  void stateRoundTrip();
};

namespace {

// The unscaled board in pixels. The expected numbers in the tables follow from it: twice its size
// is 1422 x 454, three times is 2133 x 681.
const QSize Board(711, 227);

} // namespace

void tst_ZoomGeometry::fittingFactor_data() {
  QTest::addColumn<QSize>("area");
  QTest::addColumn<int>("factor");
  QTest::newRow("1280 x 800") << QSize(1280, 800) << 1;
  QTest::newRow("1366 x 768") << QSize(1366, 768) << 1;
  // The factor is the number of whole boards that fit in both directions. 1422 is exactly 2 * 711
  // and still counts as fitting; one pixel less drops to 1.
  QTest::newRow("exactly x2 wide") << QSize(1422, 1000) << 2;
  QTest::newRow("one short of x2") << QSize(1421, 1000) << 1;
  QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 2;
  QTest::newRow("2560 x 1440") << QSize(2560, 1440) << 3;
  QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 5;
  QTest::newRow("7680 x 4320") << QSize(7680, 4320) << 10;
  // A tall screen: the height decides.
  QTest::newRow("portrait 1080 x 1920") << QSize(1080, 1920) << 1;
  // The width would allow 5 boards (3840 / 711), the height only 2 (600 / 227), and the smaller
  // count wins.
  QTest::newRow("wide but low 3840 x 600") << QSize(3840, 600) << 2;
  QTest::newRow("smaller than the board") << QSize(640, 480) << 1;
  // A default QSize is -1 x -1. The factor never falls below 1, even where the board does not fit.
  QTest::newRow("empty") << QSize() << 1;
}

void tst_ZoomGeometry::fittingFactor() {
  QFETCH(QSize, area);
  QFETCH(int, factor);
  QCOMPARE(ZoomGeometry::fittingFactor(area, Board), factor);
}

void tst_ZoomGeometry::largestWindowFactor_data() {
  QTest::addColumn<QSize>("area");
  QTest::addColumn<int>("factor");
  QTest::newRow("1280 x 1024") << QSize(1280, 1024) << 1;
  QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 2;
  QTest::newRow("1920 x 1040, a task bar below") << QSize(1920, 1040) << 2;
  QTest::newRow("2560 x 1440") << QSize(2560, 1440) << 3;
  // Five boards fit across this screen, and fittingFactor gives 5 for it, but a window stops at 4.
  // The state read from the preferences has the same limit.
  QTest::newRow("3840 x 2160, no more than x4") << QSize(3840, 2160) << 4;
  QTest::newRow("smaller than the board") << QSize(640, 480) << 1;
}

void tst_ZoomGeometry::largestWindowFactor() {
  QFETCH(QSize, area);
  QFETCH(int, factor);
  QCOMPARE(ZoomGeometry::largestWindowFactor(area, Board), factor);
}

void tst_ZoomGeometry::fullScreenChoice_data() {
  QTest::addColumn<QList<QRect>>("screens");
  QTest::addColumn<QPoint>("board");
  // Rows must pass a std::optional<QRect> and not a bare QRect, since Qt Test checks each value's
  // type against its column.
  QTest::addColumn<std::optional<QRect>>("panel");
  // An index into screens, or -1 when the list is empty, so a caller has to check it before using
  // it.
  QTest::addColumn<int>("chosen");
  const QList<QRect> one{QRect(0, 0, 1920, 1080)};
  const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  const QRect panelOnFirst(1500, 700, 400, 300);
  const QRect panelOnSecond(2500, 600, 400, 300);
  QTest::newRow("one screen, panel on it")
      << one << QPoint(400, 100) << std::optional<QRect>(panelOnFirst) << 0;
  QTest::newRow("two, no panel") << two << QPoint(400, 100) << std::optional<QRect>() << 0;
  // The full-screen board would cover a panel on its own screen, so the other screen is chosen.
  // With a single screen there is no way out and the board's own is kept.
  QTest::newRow("two, panel with the board")
      << two << QPoint(400, 100) << std::optional<QRect>(panelOnFirst) << 1;
  QTest::newRow("two, panel with the board on the second")
      << two << QPoint(2400, 100) << std::optional<QRect>(panelOnSecond) << 0;
  QTest::newRow("two, panel elsewhere")
      << two << QPoint(2400, 100) << std::optional<QRect>(panelOnFirst) << 1;
  // The panel spans x 1800 to 2199, with 120 columns on the first screen and 280 on the second. It
  // counts as being on the second, so the board stays on the first.
  QTest::newRow("two, panel across both")
      << two << QPoint(400, 100) << std::optional<QRect>(QRect(1800, 500, 400, 300)) << 0;
  // A board position on none of the screens falls back to the first one.
  QTest::newRow("board off every screen")
      << two << QPoint(-900, -900) << std::optional<QRect>(panelOnSecond) << 0;
  QTest::newRow("no screen") << QList<QRect>{} << QPoint() << std::optional<QRect>() << -1;
}

void tst_ZoomGeometry::fullScreenChoice() {
  QFETCH(QList<QRect>, screens);
  QFETCH(QPoint, board);
  QFETCH(std::optional<QRect>, panel);
  QFETCH(int, chosen);
  QCOMPARE(ZoomGeometry::fullScreenChoice(screens, board, panel), chosen);
}

void tst_ZoomGeometry::centred_data() {
  QTest::addColumn<QSize>("area");
  QTest::addColumn<int>("factor");
  QTest::addColumn<QRect>("place");
  // Half of the space left over goes before the board: (1920 - 1422) / 2 = 249 and (1080 - 454) /
  // 2 = 313.
  QTest::newRow("1920 x 1080 at x2") << QSize(1920, 1080) << 2 << QRect(249, 313, 1422, 454);
  QTest::newRow("odd pixel to the right") << QSize(712, 228) << 1 << QRect(0, 0, 711, 227);
  QTest::newRow("exact") << QSize(1422, 454) << 2 << QRect(0, 0, 1422, 454);
  // The halves are rounded down, not towards zero: (640 - 711) / 2 = -35.5 becomes -36 and (200 -
  // 227) / 2 = -13.5 becomes -14. Plain integer division would give -35 and -13.
  QTest::newRow("too small: beyond both sides")
      << QSize(640, 200) << 1 << QRect(-36, -14, 711, 227);
}

void tst_ZoomGeometry::centred() {
  QFETCH(QSize, area);
  QFETCH(int, factor);
  QFETCH(QRect, place);
  QCOMPARE(ZoomGeometry::centred(area, Board, factor), place);
}

void tst_ZoomGeometry::keptOnScreen_data() {
  QTest::addColumn<QPoint>("wanted");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QPoint>("place");
  const QRect hd(0, 0, 1920, 1080);
  QTest::newRow("inside") << QPoint(100, 100) << QSize(1422, 454) << hd << QPoint(100, 100);
  // The window moves back just far enough for its right edge to meet the screen's: 1920 - 1422 =
  // 498. The other coordinate is left alone.
  QTest::newRow("beyond the right")
      << QPoint(600, 100) << QSize(1422, 454) << hd << QPoint(498, 100);
  QTest::newRow("beyond the bottom") << QPoint(0, 900) << QSize(1422, 454) << hd << QPoint(0, 626);
  // When the window cannot fit, its left edge takes precedence and the excess hangs out on the
  // right. The height of 908 still fits, so y stays 50.
  QTest::newRow("wider than the screen")
      << QPoint(300, 50) << QSize(2844, 908) << hd << QPoint(0, 50);
  QTest::newRow("above and left") << QPoint(-20, -5) << QSize(1422, 454) << hd << QPoint(0, 0);
  // The limits include the screen's own offset: 1920 + 1600 - 1422 = 2098.
  QTest::newRow("second screen") << QPoint(3000, 10) << QSize(1422, 454)
                                 << QRect(1920, 0, 1600, 900) << QPoint(2098, 10);
  // An empty rectangle means there is nothing to keep within, so the wanted point comes back
  // unchanged.
  QTest::newRow("no screen") << QPoint(5000, 5000) << QSize(1422, 454) << QRect()
                             << QPoint(5000, 5000);
}

void tst_ZoomGeometry::keptOnScreen() {
  QFETCH(QPoint, wanted);
  QFETCH(QSize, size);
  QFETCH(QRect, screen);
  QFETCH(QPoint, place);
  QCOMPARE(ZoomGeometry::keptOnScreen(wanted, size, screen), place);
}

void tst_ZoomGeometry::boardAndWindowPoints_data() {
  QTest::addColumn<QPoint>("origin");
  QTest::addColumn<int>("factor");
  QTest::addColumn<QPointF>("window");
  QTest::addColumn<QPointF>("board");
  QTest::newRow("x1") << QPoint() << 1 << QPointF(135, 46) << QPointF(135, 46);
  // Board points keep their fraction: window pixel 271 at factor 2 is 135.5, the second half of
  // board pixel 135.
  QTest::newRow("x2") << QPoint() << 2 << QPointF(271, 93) << QPointF(135.5, 46.5);
  QTest::newRow("x3, last pixel of the board")
      << QPoint() << 3 << QPointF(2132, 680) << QPointF(2132 / 3.0, 680 / 3.0);
  QTest::newRow("full screen x2") << QPoint(249, 313) << 2 << QPointF(249, 313) << QPointF(0, 0);
  // Points outside the board are not clamped: (247 - 249) / 2 = -1.
  QTest::newRow("left of the board")
      << QPoint(249, 313) << 2 << QPointF(247, 313) << QPointF(-1, 0);
}

// A window point in board pixels, and the window pixels of a board pixel,
// which hold every window point that maps into it.
void tst_ZoomGeometry::boardAndWindowPoints() {
  QFETCH(QPoint, origin);
  QFETCH(int, factor);
  QFETCH(QPointF, window);
  QFETCH(QPointF, board);
  QCOMPARE(ZoomGeometry::toBoard(window, origin, factor), board);
  // Floor picks the pixel that holds the point on either side of zero. A bare int() would turn
  // -0.5 into 0 and so move a point left of the board onto it.
  const QPoint pixel(int(std::floor(board.x())), int(std::floor(board.y())));
  const QRect shown = ZoomGeometry::toWindow(QRect(pixel, QSize(1, 1)), origin, factor);
  // One board pixel covers factor x factor window pixels. For window point (2132, 680) at factor 3
  // the board pixel is (710, 226), shown from (2130, 678) to (2132, 680).
  QCOMPARE(shown.size(), QSize(factor, factor));
  QVERIFY(shown.contains(window.toPoint()));
}

// A region (the board's shape) at the factor keeps its rows and cuts.
void tst_ZoomGeometry::regionAtFactor() {
  const QList<QRect> shape{QRect(2, 0, 707, 1), QRect(1, 1, 709, 1), QRect(0, 2, 711, 223),
                           QRect(1, 225, 709, 1), QRect(2, 226, 707, 1)};
  // Position and size are both multiplied, so the strips still touch: the second starts at 3,
  // where the first ends, and the third at 6.
  const QList<QRect> atThree{QRect(6, 0, 2121, 3), QRect(3, 3, 2127, 3), QRect(0, 6, 2133, 669),
                             QRect(3, 675, 2127, 3), QRect(6, 678, 2121, 3)};
  QCOMPARE(ZoomGeometry::toWindow(shape, QPoint(), 3), atThree);
  // The origin is added after scaling and is not scaled itself; at factor 1 the strip only moves
  // by (10, 20).
  QCOMPARE(ZoomGeometry::toWindow(shape, QPoint(10, 20), 1).first(), QRect(12, 20, 707, 1));
}

void tst_ZoomGeometry::stateRead_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("fullScreen");
  QTest::newRow("nothing stored") << "" << 1 << false;
  QTest::newRow("x3") << "zoom=3\nfullScreen=false" << 3 << false;
  QTest::newRow("full screen over x2") << "zoom=2\nfullScreen=true" << 2 << true;
  QTest::newRow("full screen alone") << "fullScreen=true" << 1 << true;
  // Only 1 to 4 are accepted. A larger value is not lowered to 4 but replaced by 1.
  QTest::newRow("x5 is not a window factor") << "zoom=5" << 1 << false;
  QTest::newRow("x0") << "zoom=0" << 1 << false;
  QTest::newRow("negative") << "zoom=-2" << 1 << false;
  // The two keys are judged separately. Text that is no number gives factor 1, while QVariant
  // takes any text other than empty, 0 or false as true, so "maybe" turns full screen on.
  QTest::newRow("not a number") << "zoom=big\nfullScreen=maybe" << 1 << true;
  QTest::newRow("fraction") << "zoom=2.5" << 1 << false;
}

// What the preferences hold, read back; a value the board cannot take is
// the plain board's.
void tst_ZoomGeometry::stateRead() {
  QFETCH(QString, stored);
  QFETCH(int, factor);
  QFETCH(bool, fullScreen);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("prefs.conf"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("[board]\n" + stored.toUtf8() + "\n");
  // Closing flushes the text to disk, which must happen before QSettings opens the same path.
  f.close();
  const QSettings settings(path, QSettings::IniFormat);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  QCOMPARE(ZoomState::read(settings), (ZoomState{factor, fullScreen}));
}

void tst_ZoomGeometry::stateRoundTrip() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("prefs.conf"));
  // The three states share one file, so each write must replace what the one before left: after
  // {4, true}, writing {2, false} has to clear the full-screen flag too.
  for (const ZoomState &state : {ZoomState{4, true}, ZoomState{2, false}, ZoomState{}}) {
    {
      // This object lives in a block of its own because its destructor writes out pending changes,
      // and that must be done before the reading object is made.
      QSettings settings(path, QSettings::IniFormat);
      state.write(settings);
    }
    const QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(ZoomState::read(settings), state);
  }
}

// No application object is created. QSettings manages without one here, as it is given an explicit
// path and format.
QTEST_APPLESS_MAIN(tst_ZoomGeometry)
#include "tst_ZoomGeometry.moc"
