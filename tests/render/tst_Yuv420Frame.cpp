// Frames turned into the video's YUV 4:2:0: the values of known colours, and
// where each plane's values come from.
#include "render/Yuv420Frame.h"

#include <QImage>
#include <QTest>

using namespace soratobi;

class TestYuv420Frame : public QObject {
  Q_OBJECT
private slots:
  void colours_data() {
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("cb");
    QTest::addColumn<int>("cr");
    // BT.709, limited range: black and white at the ends of the luma
    // range, greys without colour, the primaries at BT.709's values.
    QTest::newRow("black") << qRgb(0, 0, 0) << 16 << 128 << 128;
    QTest::newRow("white") << qRgb(255, 255, 255) << 235 << 128 << 128;
    QTest::newRow("grey 128") << qRgb(128, 128, 128) << 126 << 128 << 128;
    QTest::newRow("red") << qRgb(255, 0, 0) << 63 << 102 << 240;
    // (173 with BT.709's exact coefficients; 172 with the 8-bit ones.)
    QTest::newRow("green") << qRgb(0, 255, 0) << 172 << 42 << 26;
    QTest::newRow("blue") << qRgb(0, 0, 255) << 32 << 240 << 118;
    QTest::newRow("board orange") << qRgb(0xff, 0xc0, 0x80) << 189 << 94 << 158;
  }
  void colours() {
    QFETCH(QRgb, colour);
    QFETCH(int, y);
    QFETCH(int, cb);
    QFETCH(int, cr);
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(colour);
    const QByteArray planes = Yuv420Frame::fromImage(image);
    QCOMPARE(planes.size(), 8 + 2 + 2);
    for (int i = 0; i < 8; ++i)
      QCOMPARE(int(uchar(planes.at(i))), y);
    QCOMPARE(int(uchar(planes.at(8))), cb);
    QCOMPARE(int(uchar(planes.at(9))), cb);
    QCOMPARE(int(uchar(planes.at(10))), cr);
    QCOMPARE(int(uchar(planes.at(11))), cr);
  }

  // Luma pixel by pixel in rows; the chroma of each 2 x 2 block from its
  // mean colour, blocks in rows.
  void planesLaidOut() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    image.setPixel(3, 0, qRgb(255, 255, 255)); // top right block, one of four
    for (int x = 0; x < 2; ++x)
      for (int y = 2; y < 4; ++y)
        image.setPixel(x, y, qRgb(0, 0, 255)); // bottom left block, whole
    const QByteArray p = Yuv420Frame::fromImage(image);
    QCOMPARE(p.size(), 16 + 4 + 4);
    auto at = [&](int i) { return int(uchar(p.at(i))); };
    QCOMPARE(at(3), 235);
    QCOMPARE(at(2), 16);
    QCOMPARE(at(8), 32);
    QCOMPARE(at(13), 32);
    QCOMPARE(at(14), 16);
    // Cb: blocks top left, top right, bottom left, bottom right.
    QCOMPARE(at(16), 128);
    QCOMPARE(at(17), 128); // a grey mean: no colour
    QCOMPARE(at(18), 240);
    QCOMPARE(at(19), 128);
    // Cr
    QCOMPARE(at(22), 118);
    QCOMPARE(at(23), 128);
  }

  // With alpha: the colour planes as without it, then each pixel's alpha
  // in rows; the colour of a pixel is its own, whatever its alpha.
  void alphaPlane() {
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 255));
    image.setPixel(1, 0, qRgba(0, 0, 255, 0));
    image.setPixel(2, 1, qRgba(0, 0, 255, 128));
    const QByteArray p = Yuv420Frame::withAlphaFromImage(image);
    QCOMPARE(p.size(), 8 + 2 + 2 + 8);
    auto at = [&](int i) { return int(uchar(p.at(i))); };
    QCOMPARE(p.left(12), Yuv420Frame::fromImage(image));
    QCOMPARE(at(0), 32);
    QCOMPARE(at(1), 32);
    QCOMPARE(at(8), 240);
    const int alpha[8] = {255, 0, 255, 255, 255, 255, 128, 255};
    for (int i = 0; i < 8; ++i)
      QCOMPARE(at(12 + i), alpha[i]);
    QVERIFY(Yuv420Frame::withAlphaFromImage(image.convertToFormat(QImage::Format_RGB32)).isEmpty());
    QVERIFY(Yuv420Frame::withAlphaFromImage(QImage(3, 2, QImage::Format_ARGB32)).isEmpty());
  }

  void refused() {
    QVERIFY(Yuv420Frame::fromImage(QImage(3, 2, QImage::Format_RGB32)).isEmpty());
    QVERIFY(Yuv420Frame::fromImage(QImage(2, 3, QImage::Format_RGB32)).isEmpty());
    QVERIFY(Yuv420Frame::fromImage(QImage(2, 2, QImage::Format_RGB888)).isEmpty());
    QVERIFY(Yuv420Frame::fromImage(QImage()).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestYuv420Frame)
#include "tst_Yuv420Frame.moc"
