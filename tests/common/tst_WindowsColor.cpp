/*
 * Runs a table of colours through WindowsColor in both directions and compares each with its red,
 * green and blue parts and with Qt's own values. A second test covers the highest byte, which
 * holds no colour.
 */
#include "common/WindowsColor.h"

#include <QColor>
#include <QTest>

using namespace soratobi;

// The Windows order (red in the lowest byte) against Qt's, both ways.
class tst_WindowsColor : public QObject {
  Q_OBJECT
private slots:
  void crossesToQt_data();
  void crossesToQt();
  void topByteIsNoColour();
};

void tst_WindowsColor::crossesToQt_data() {
  QTest::addColumn<uint>("windows");
  QTest::addColumn<int>("red");
  QTest::addColumn<int>("green");
  QTest::addColumn<int>("blue");
  QTest::newRow("black") << 0x000000u << 0 << 0 << 0;
  QTest::newRow("white") << 0xFFFFFFu << 255 << 255 << 255;
  QTest::newRow("red is the lowest byte") << 0x0000FFu << 255 << 0 << 0;
  QTest::newRow("green") << 0x00FF00u << 0 << 255 << 0;
  QTest::newRow("blue is the third byte") << 0xFF0000u << 0 << 0 << 255;
  // 0x86D1CD splits into 0x86 blue = 134, 0xD1 green = 209 and 0xCD red = 205. Three different
  // bytes show a swap that a grey would hide.
  QTest::newRow("label colour") << 0x86D1CDu << 205 << 209 << 134;
  QTest::newRow("lit digits") << 0x72D2F8u << 248 << 210 << 114;
}

void tst_WindowsColor::crossesToQt() {
  QFETCH(uint, windows);
  QFETCH(int, red);
  QFETCH(int, green);
  QFETCH(int, blue);
  QCOMPARE(WindowsColor::fromRgb(red, green, blue), windows);
  QCOMPARE(WindowsColor::red(windows), red);
  QCOMPARE(WindowsColor::green(windows), green);
  QCOMPARE(WindowsColor::blue(windows), blue);
  QCOMPARE(WindowsColor::toQRgb(windows), qRgb(red, green, blue));
  QCOMPARE(QColor(WindowsColor::toQRgb(windows)), QColor(red, green, blue));
  QCOMPARE(WindowsColor::fromQRgb(QColor(red, green, blue).rgb()), windows);
  // Qt's alpha does not travel into the Windows value.
  QCOMPARE(WindowsColor::fromQRgb(qRgba(red, green, blue, 0x40)), windows);
}

void tst_WindowsColor::topByteIsNoColour() {
  // 0x12 in the top byte must not reach the result, and an input of 0xFF000000 still gives an
  // opaque colour.
  QCOMPARE(WindowsColor::toQRgb(0x12345678u), WindowsColor::toQRgb(0x00345678u));
  QCOMPARE(qAlpha(WindowsColor::toQRgb(0xFF000000u)), 255);
  // Checked while compiling: 1 + 2 * 256 + 3 * 65536 = 0x030201, so fromRgb has to stay constexpr.
  static_assert(WindowsColor::fromRgb(1, 2, 3) == 0x030201u);
}

QTEST_APPLESS_MAIN(tst_WindowsColor)
#include "tst_WindowsColor.moc"
