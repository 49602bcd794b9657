/*
 * Draws tickets through ZK4_DrawSeiriken onto a white image and judges the result from its pixels
 * alone. The tests compare cut-outs of two drawings, look for untouched white outside the ticket,
 * and read the barcode back with Nw7Barcode::decode. The positions used are those of the two
 * sample plug-ins, so a changed sample layout means changed numbers here.
 */
#include "ticket/Nw7Barcode.h"
#include "ticket/TicketPluginApi.h"

#include "plugin/PluginFixture.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace soratobi;

using namespace PluginFixture;

namespace {

// The defaults lie inside the standard sample's barcode limits, route up to 999 and stop 1 to 150,
// so an unchanged Ticket gets a barcode. Each test alters just the value it examines.
struct Ticket {
  QString stopName = QStringLiteral("市役所前");
  QString date = QStringLiteral("01-04-2008");
  QString time = QStringLiteral("07:05:09");
  int32_t routeNo = 120;
  int16_t ticketNo = 7;
  int16_t stopNo = 3;
  int16_t corpIndex = 0;
};

// A white surface, as the panel clears its preview, with the ticket drawn on it.
QImage draw(const QString &path, const Ticket &t, QSize size = QSize(300, 160)) {
  // The default size is larger than both samples, 220 x 110 and 120 x 60, so anything drawn beyond
  // a ticket's edge lands on white and can be found.
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  ZK4_DrawSeiriken(path, painter, t.stopName, t.date, t.time, t.routeNo, t.ticketNo, t.stopNo,
                   t.corpIndex);
  return image;
}

// QRect's right and bottom are inclusive: a rectangle at 0 that is 220 wide covers x 0 to 219. The
// area must lie inside the image.
bool isBlank(const QImage &image, QRect area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255))
        return false;
  return true;
}

// One row of pixels across the standard sample's barcode box (10,81
// 200 x 27) as bars (dark) and spaces; the bars take its top two thirds.
QByteArray barcodeOnRow(const QImage &image, int y) {
  // Covers the full box, x 10 to 209, so the empty margins beside the symbol enter the row as
  // spaces. Grey 128 divides bar from paper.
  QList<bool> row;
  for (int x = 10; x < 210; ++x)
    row << (qGray(image.pixel(x, y)) < 128);
  return Nw7Barcode::decode(row);
}

// Two thirds of 27 are 18, so the bars fill rows 81 to 98, and 88 lies well inside them.
constexpr int BarcodeRow = 88;

} // namespace

class tst_TicketDrawing : public QObject {
  Q_OBJECT
private slots:
  void standardTicketCarriesItsValues();
  void barcodeDecodesToRouteAndTicket_data();
  void barcodeDecodesToRouteAndTicket();
  void drawingStaysInsideTheTicket();
  void invalidPluginDrawsNothing();
};

void tst_TicketDrawing::standardTicketCarriesItsValues() {
  const Ticket base;
  const QImage image = draw(standardPath(), base);
  QVERIFY(!isBlank(image, QRect(0, 0, 220, 110)));
  QCOMPARE(image.pixel(110, 2), qRgb(255, 253, 242)); // the plug-in's paper colour

  // Each value shows: changing one changes the picture in that value's place.
  const QRect ticketNoBox(44, 20, 80, 40), stopBox(6, 62, 208, 18), dateBox(120, 3, 95, 15),
      routeBox(131, 23, 82, 17), companyBox(5, 3, 120, 15);
  Ticket t = base;
  t.ticketNo = 8;
  QVERIFY(draw(standardPath(), t).copy(ticketNoBox) != image.copy(ticketNoBox));
  t = base;
  t.stopName = QStringLiteral("駅前");
  QVERIFY(draw(standardPath(), t).copy(stopBox) != image.copy(stopBox));
  t = base;
  t.date = QStringLiteral("2008/01/05");
  QVERIFY(draw(standardPath(), t).copy(dateBox) != image.copy(dateBox));
  t = base;
  t.routeNo = 3;
  QVERIFY(draw(standardPath(), t).copy(routeBox) != image.copy(routeBox));
  t = base;
  t.corpIndex = 1;
  QVERIFY(draw(standardPath(), t).copy(companyBox) != image.copy(companyBox));
  // No company is chosen, so the name's place must show bare paper. The loops stay just inside
  // companyBox, x 6 to 119 and y 4 to 16, clear of its border.
  t.corpIndex = -1;
  const QImage noCompany = draw(standardPath(), t);
  for (int y = 4; y < 17; ++y) // nothing but paper where the company name was
    for (int x = 6; x < 120; ++x)
      QCOMPARE(noCompany.pixel(x, y), qRgb(255, 253, 242));
}

void tst_TicketDrawing::barcodeDecodesToRouteAndTicket_data() {
  QTest::addColumn<int>("routeNo");
  QTest::addColumn<int>("ticketNo");
  QTest::addColumn<int>("stopNo");
  QTest::addColumn<QByteArray>("symbol");
  // The symbol is start A, route 120, ticket 007 and stop A; the stop number is checked against
  // its range but not printed in the bars.
  QTest::newRow("route 120, ticket 7") << 120 << 7 << 3 << QByteArray("A120007A");
  QTest::newRow("route 3, ticket 150") << 3 << 150 << 150 << QByteArray("A003150A");
  QTest::newRow("route above RouteMax: no barcode") << 1000 << 7 << 3 << QByteArray();
  QTest::newRow("stop outside the range: no barcode") << 120 << 7 << 151 << QByteArray();
}

void tst_TicketDrawing::barcodeDecodesToRouteAndTicket() {
  QFETCH(int, routeNo);
  QFETCH(int, ticketNo);
  QFETCH(int, stopNo);
  QFETCH(QByteArray, symbol);
  Ticket t;
  t.routeNo = routeNo;
  t.ticketNo = int16_t(ticketNo);
  t.stopNo = int16_t(stopNo);
  const QImage image = draw(standardPath(), t);
  QCOMPARE(barcodeOnRow(image, BarcodeRow), symbol);
  // A second row near the top of the bars must read the same, so the bars run straight down.
  QCOMPARE(barcodeOnRow(image, 82), symbol);
}

void tst_TicketDrawing::drawingStaysInsideTheTicket() {
  Ticket t;
  t.stopName = QStringLiteral("県立中央総合病院前・市民文化会館北口バスターミナル");
  const QImage standard = draw(standardPath(), t);
  QVERIFY(isBlank(standard, QRect(220, 0, 80, 160)));
  QVERIFY(isBlank(standard, QRect(0, 110, 300, 50)));
  // The long name is squeezed into its box, clear of the frame's right edge.
  for (int y = 63; y < 80; ++y)
    for (int x = 215; x < 219; ++x)
      QCOMPARE(standard.pixel(x, y), qRgb(255, 253, 242));

  // Five digits are more than the samples usually show and must still stay inside the small
  // ticket.
  t.ticketNo = 12345;
  const QImage minimal = draw(minimalPath(), t);
  QVERIFY(!isBlank(minimal, QRect(0, 0, 120, 60)));
  QVERIFY(isBlank(minimal, QRect(120, 0, 180, 160)));
  QVERIFY(isBlank(minimal, QRect(0, 60, 300, 100)));
}

void tst_TicketDrawing::invalidPluginDrawsNothing() {
  QTemporaryDir dir;
  const QString broken = dir.filePath(QStringLiteral("broken.4SP"));
  QFile f(broken);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(plugin().replace("\"width\":100", "\"width\":5000"));
  f.close();
  // A file that is refused, one that does not exist and an empty path must all leave the surface
  // white.
  for (const QString &path : {broken, dir.filePath(QStringLiteral("missing.4SP")), QString()}) {
    const QImage image = draw(path, Ticket());
    QVERIFY(isBlank(image, image.rect()));
  }
}

QTEST_MAIN(tst_TicketDrawing)
#include "tst_TicketDrawing.moc"
