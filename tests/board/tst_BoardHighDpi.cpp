#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "board/TicketNumberLabel.h"
#include "common/Clock.h"
#include "common/WindowsColor.h"
#include "stopname/StopNameDisplay.h"
#include "stopname/StopNameStrip.h"
#include "tests/support/ManualClock.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <cmath>

using namespace soratobi;

// The board on screens of high density: everything it draws stays sharp.
// The program runs on a screen of ratio 2 (QT_SCALE_FACTOR=2); the board is
// grabbed from it and also drawn into pictures of ratio 1, 1.5 and 2.
class tst_BoardHighDpi : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void screenIsOfRatioTwo();
  void litSegmentsHaveHardEdges_data();
  void litSegmentsHaveHardEdges();
  void unlitEightsHaveHardEdges_data();
  void unlitEightsHaveHardEdges();
  void stopNameDotsAreSolidBlocks_data();
  void stopNameDotsAreSolidBlocks();
  void panelPictureIsEnlargedWithoutBlur_data();
  void panelPictureIsEnlargedWithoutBlur();
  void sameShapesAtEveryRatio();

private:
  std::unique_ptr<ManualClock> clock_;
  std::unique_ptr<BoardWindow> board_;
};

namespace {

QColor windowsColor(uint32_t v) { return QColor(WindowsColor::toQRgb(v)); }

// The board as shown on its screen ("grab", at the screen's ratio) or drawn
// into a picture of the given ratio.
QImage picture(BoardWindow &board, double ratio, bool grab) {
  if (grab)
    return board.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage image(QSize(int(std::ceil(board.width() * ratio)), int(std::ceil(board.height() * ratio))),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::magenta);
  board.render(&image);
  return image;
}

// The device pixels of a rectangle of the board, only those wholly inside.
QRect devicePixels(const QRect &logical, double ratio) {
  const int left = int(std::ceil(logical.left() * ratio));
  const int top = int(std::ceil(logical.top() * ratio));
  const int right = int(std::floor((logical.right() + 1) * ratio)) - 1;
  const int bottom = int(std::floor((logical.bottom() + 1) * ratio)) - 1;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The colours on device row y between x0 and x1.
QSet<QRgb> rowColours(const QImage &image, int y, int x0, int x1) {
  QSet<QRgb> colours;
  for (int x = x0; x <= x1; ++x)
    colours.insert(image.pixel(x, y) | 0xFF000000u);
  return colours;
}

QString describe(const QSet<QRgb> &colours) {
  QStringList names;
  for (QRgb c : colours)
    names << QColor(c).name();
  names.sort();
  return names.join(QLatin1Char(' '));
}

// The rows of the rendering modes: the screen's own and three pictures.
void addRatioRows() {
  QTest::addColumn<double>("ratio");
  QTest::addColumn<bool>("grab");
  QTest::newRow("grabbed from the screen of ratio 2") << 2.0 << true;
  QTest::newRow("picture of ratio 1") << 1.0 << false;
  QTest::newRow("picture of ratio 1.5") << 1.5 << false;
  QTest::newRow("picture of ratio 2") << 2.0 << false;
}

// Device rows through the upright bars of the upper half of a digit (the
// cell's rows 4 to 6 lie between the top and the middle bar, away from the
// bars' pointed ends).
QList<int> barRows(const QRect &cell, double ratio) {
  QList<int> rows;
  const int from = int(std::ceil((cell.top() + 4) * ratio));
  const int to = int(std::ceil((cell.top() + 7) * ratio)) - 1;
  for (int y = from; y <= to; ++y)
    rows << y;
  return rows;
}

} // namespace

void tst_BoardHighDpi::init() {
  clock_ = std::make_unique<ManualClock>();
  board_ = std::make_unique<BoardWindow>(*clock_);
  BoardSetup::showUnlitDigits(*board_);
  board_->setPanelImage(board_->builtInPicture(0));
  board_->show();
  QVERIFY(QTest::qWaitForWindowExposed(board_.get()));
}

void tst_BoardHighDpi::cleanup() {
  board_.reset();
  clock_.reset();
}

void tst_BoardHighDpi::screenIsOfRatioTwo() {
  QCOMPARE(board_->devicePixelRatioF(), 2.0);
  const QImage shot = picture(*board_, 2, true);
  QCOMPARE(shot.size(), QSize(2 * BoardWindow::ClientWidth, 2 * BoardWindow::ClientHeight));
  // The cells keep their surfaces at the screen's density.
  board_->fareCell(1)->setValue(5);
  QCOMPARE(board_->fareCell(1)->surface().devicePixelRatio(), 2.0);
  QCOMPARE(board_->fareCell(1)->surface().size(), 2 * board_->fareCell(1)->size());
}

void tst_BoardHighDpi::litSegmentsHaveHardEdges_data() { addRatioRows(); }

// Every position lit: across the upright bars a row holds only the cell's
// background and the lit colour, no smoothed edge between them.
void tst_BoardHighDpi::litSegmentsHaveHardEdges() {
  QFETCH(double, ratio);
  QFETCH(bool, grab);
  DigitCell *cell = board_->fareCell(1);
  cell->resetDigits(true);
  const QImage image = picture(*board_, ratio, grab);
  const QRect cellRect = devicePixels(cell->geometry(), ratio);
  const QSet<QRgb> expected{windowsColor(cell->backColor()).rgb(),
                            windowsColor(cell->litColor()).rgb()};
  for (int y : barRows(cell->geometry(), ratio)) {
    const QSet<QRgb> seen = rowColours(image, y, cellRect.left(), cellRect.right());
    QVERIFY2(seen == expected, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(describe(seen))));
  }
}

void tst_BoardHighDpi::unlitEightsHaveHardEdges_data() { addRatioRows(); }

// A blank cell shows its unlit eights, again with hard edges.
void tst_BoardHighDpi::unlitEightsHaveHardEdges() {
  QFETCH(double, ratio);
  QFETCH(bool, grab);
  DigitCell *cell = board_->fareCell(12);
  cell->resetDigits(false);
  const QImage image = picture(*board_, ratio, grab);
  const QRect cellRect = devicePixels(cell->geometry(), ratio);
  const QSet<QRgb> expected{windowsColor(cell->backColor()).rgb(),
                            windowsColor(cell->unlitColor()).rgb()};
  for (int y : barRows(cell->geometry(), ratio)) {
    const QSet<QRgb> seen = rowColours(image, y, cellRect.left(), cellRect.right());
    QVERIFY2(seen == expected, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(describe(seen))));
  }
}

void tst_BoardHighDpi::stopNameDotsAreSolidBlocks_data() { addRatioRows(); }

// The stop name's dots are one board pixel each: in the picture only the
// strip's two colours, and at a whole ratio r every dot an r x r block.
void tst_BoardHighDpi::stopNameDotsAreSolidBlocks() {
  QFETCH(double, ratio);
  QFETCH(bool, grab);
  StopNameDisplay *nameDisplay = board_->stopNameDisplay();
  nameDisplay->setStopName(QStringLiteral("東京駅"));
  const QImage image = picture(*board_, ratio, grab);
  // What shows of the frame: the display clips it to its own size.
  const QRect frame =
      QRect(nameDisplay->mapTo(board_.get(), nameDisplay->frame()->geometry().topLeft()),
            nameDisplay->frame()->size()) &
      nameDisplay->geometry();
  const QRect area = devicePixels(frame, ratio);
  const QRgb back = nameDisplay->strip()->background().rgb();
  const QRgb ink = windowsColor(nameDisplay->foreColor()).rgb();
  int inkPixels = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = image.pixel(x, y) | 0xFF000000u;
      QVERIFY2(c == back || c == ink,
               qPrintable(QStringLiteral("(%1, %2): %3").arg(x).arg(y).arg(QColor(c).name())));
      inkPixels += c == ink ? 1 : 0;
    }
  }
  // Three characters of a 16-dot font light well over a hundred dots.
  const int r = int(ratio);
  QVERIFY(inkPixels > 100 * r * r);
  if (r != ratio)
    return;
  // Blocks start on the frame's first device pixel.
  const QPoint origin = frame.topLeft() * r;
  for (int y = origin.y(); y + r - 1 <= area.bottom(); y += r) {
    for (int x = origin.x(); x + r - 1 <= area.right(); x += r) {
      const QRgb first = image.pixel(x, y);
      for (int dy = 0; dy < r; ++dy)
        for (int dx = 0; dx < r; ++dx)
          QVERIFY2(image.pixel(x + dx, y + dy) == first,
                   qPrintable(QStringLiteral("block at (%1, %2)").arg(x).arg(y)));
    }
  }
}

void tst_BoardHighDpi::panelPictureIsEnlargedWithoutBlur_data() { addRatioRows(); }

// Where no cell, label or stop name lies over it, every device pixel is one
// of the panel picture's pixels it covers: enlarged, never blended.
void tst_BoardHighDpi::panelPictureIsEnlargedWithoutBlur() {
  QFETCH(double, ratio);
  QFETCH(bool, grab);
  const QImage image = picture(*board_, ratio, grab);
  const QImage panel = board_->panelImage().convertToFormat(QImage::Format_RGB32);
  QRegion covered;
  for (QWidget *child : board_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (child->isVisible())
      covered += child->geometry().adjusted(-1, -1, 1, 1);
  int compared = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QPoint logical(int(x / ratio), int(y / ratio));
      if (covered.contains(logical) || !panel.rect().contains(logical))
        continue;
      // The picture's pixels this device pixel overlaps.
      QSet<QRgb> candidates;
      for (int sy : {int(std::floor(y / ratio)), int(std::ceil((y + 1) / ratio)) - 1})
        for (int sx : {int(std::floor(x / ratio)), int(std::ceil((x + 1) / ratio)) - 1})
          if (panel.rect().contains(sx, sy))
            candidates.insert(panel.pixel(sx, sy));
      const QRgb c = image.pixel(x, y) | 0xFF000000u;
      QVERIFY2(candidates.contains(c),
               qPrintable(QStringLiteral("(%1, %2): %3 not in %4")
                              .arg(x)
                              .arg(y)
                              .arg(QColor(c).name(), describe(candidates))));
      ++compared;
    }
  }
  QVERIFY2(compared > image.width() * image.height() / 4, qPrintable(QString::number(compared)));
}

// The digit drawn at ratio 2 is the one of ratio 1 at twice the size: the
// bars keep their places and their weight, within the device pixel they
// snap by.
void tst_BoardHighDpi::sameShapesAtEveryRatio() {
  DigitCell *cell = board_->fareCell(5);
  cell->setValue(2468);
  const QImage one = picture(*board_, 1, false);
  const QImage two = picture(*board_, 2, false);
  const QColor lit = windowsColor(cell->litColor());
  const QColor back = windowsColor(cell->backColor());
  // How much of a pixel is lit, by its red channel (the unlit eights
  // under the digits count a little at both ratios alike).
  auto litness = [&](QRgb c) { return double(qRed(c) - back.red()) / (lit.red() - back.red()); };
  const QRect r1 = devicePixels(cell->geometry(), 1);
  double inkOne = 0, inkTwo = 0;
  int litOne = 0, agree = 0;
  for (int y = r1.top(); y <= r1.bottom(); ++y) {
    for (int x = r1.left(); x <= r1.right(); ++x) {
      const bool onOne = (one.pixel(x, y) | 0xFF000000u) == lit.rgb();
      inkOne += litness(one.pixel(x, y));
      int quarters = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const QRgb c = two.pixel(2 * x + dx, 2 * y + dy);
          inkTwo += litness(c) / 4;
          quarters += (c | 0xFF000000u) == lit.rgb() ? 1 : 0;
        }
      }
      litOne += onOne ? 1 : 0;
      // A pixel fully lit at ratio 1 is mostly lit at ratio 2.
      agree += !onOne || quarters >= 2 ? 1 : 0;
    }
  }
  QVERIFY(litOne > 60);
  QVERIFY2(std::abs(inkTwo - inkOne) < 0.15 * inkOne,
           qPrintable(QStringLiteral("%1 / %2").arg(inkTwo).arg(inkOne)));
  QVERIFY(agree >= r1.width() * r1.height() - 4);
}

int main(int argc, char **argv) {
  // A screen of twice the density for every window of the test.
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  tst_BoardHighDpi test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_BoardHighDpi.moc"
