#include "board/BuiltInPanel.h"

#include "board/BoardFaces.h"
#include "board/BoardLayout.h"
#include "board/SegmentFace.h"

#include <QFont>
#include <QPainter>

namespace soratobi {

namespace BuiltInPanel {

namespace {

const QColor Board(0, 0, 0);
const QColor FrameGrey(200, 200, 200);
const QColor FrameShadow(120, 120, 120);
const QColor GridWhite(235, 235, 235);
const QColor CellGrey(128, 128, 128);
const QColor UnlitGrey(150, 150, 150);
const QColor StripGrey(96, 96, 96);
const QColor CaptionWhite(240, 240, 240);

// The first installed Japanese face of the captions, looked up once.
QString captionFamily() {
  static const QString family = BoardFaces::firstInstalled(
      {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
       QStringLiteral("IPAexGothic"), QStringLiteral("VL Gothic")});
  return family;
}

QFont captionFont(int pixels, bool bold) {
  QFont f;
  if (const QString family = captionFamily(); !family.isEmpty())
    f.setFamilies({family});
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// Characters set one under the other, each centred in a box of pitch
// pixels.
void drawVertical(QPainter &p, int centreX, int top, int pitch, const QString &text) {
  int y = top;
  for (QChar c : text) {
    p.drawText(QRect(centreX - pitch, y, 2 * pitch, pitch), Qt::AlignCenter, QString(c));
    y += pitch;
  }
}

// The edge of the grid between columns c-1 and c (c = 0..10).
int gridX(int c) {
  if (c == 0)
    return BoardLayout::fareCellRect(1).left() - 4;
  if (c == 10)
    return BoardLayout::fareCellRect(10).right() + 4;
  const int right = BoardLayout::fareCellRect(c).right();
  const int left = BoardLayout::fareCellRect(c + 1).left();
  return (right + left + 1) / 2;
}

// The edge of the grid between rows r-1 and r (r = 0..4).
int gridY(int r) {
  if (r == 0)
    return BoardLayout::labelRect(3).top() - 4;
  if (r == 4)
    return BoardLayout::fareCellRect(31).bottom() + 4;
  const int bottom = BoardLayout::fareCellRect(10 * r).bottom();
  const int top = BoardLayout::labelRect(10 * r + 3).top();
  return (bottom + top + 1) / 2;
}

void drawFrame(QPainter &p) {
  p.fillRect(0, 0, Width, Height, FrameGrey);
  p.fillRect(3, 3, Width - 6, Height - 6, FrameShadow);
  p.fillRect(4, 4, Width - 8, Height - 8, Board);
}

void drawGrid(QPainter &p) {
  p.setPen(QPen(GridWhite, 1));
  for (int c = 0; c <= 10; ++c)
    p.drawLine(gridX(c), gridY(0), gridX(c), gridY(4));
  for (int r = 0; r <= 4; ++r)
    p.drawLine(gridX(0), gridY(r), gridX(10), gridY(r));
  // Under every fare cell its grey face with the unlit eights.
  const SegmentFace face(SegmentFace::Style::C, 13, 20, true);
  for (int i = 1; i <= 40; ++i) {
    const QRect cell = BoardLayout::fareCellRect(i);
    p.fillRect(cell, CellGrey);
    face.drawText(p, cell.left(), cell.top() - 1, QStringLiteral("8888"), UnlitGrey, 0);
  }
}

void drawCaptionColumn(QPainter &p) {
  const int left = gridX(0) - 30, right = gridX(0) - 4;
  const int centre = (left + right) / 2;
  // The tag "整理券" pointing at the first ticket number.
  const QRect tag(left - 2, gridY(0) + 3, right - left + 5, 14);
  p.fillRect(tag, CaptionWhite);
  p.setPen(QPen(Board, 1));
  p.setFont(captionFont(10, false));
  p.drawText(tag, Qt::AlignCenter, QStringLiteral("整理券"));
  p.setPen(QPen(CaptionWhite, 1));
  const int arrowY = tag.center().y();
  p.drawLine(tag.right() + 1, arrowY, gridX(0) + 3, arrowY);
  p.drawLine(gridX(0) + 3, arrowY, gridX(0), arrowY - 3);
  p.drawLine(gridX(0) + 3, arrowY, gridX(0), arrowY + 3);
  // "運賃 … まで" read from the top down.
  p.setFont(captionFont(15, true));
  const int top = tag.bottom() + 8;
  drawVertical(p, centre, top, 18, QStringLiteral("運賃"));
  const int bottomWords = gridY(4) - 2 * 18 - 2;
  drawVertical(p, centre, bottomWords, 18, QStringLiteral("まで"));
  // A double-headed line between the two words.
  const int y0 = top + 2 * 18 + 6, y1 = bottomWords - 6;
  p.drawLine(centre, y0, centre, y1);
  p.drawLine(centre, y0, centre - 3, y0 + 4);
  p.drawLine(centre, y0, centre + 3, y0 + 4);
  p.drawLine(centre, y1, centre - 3, y1 - 4);
  p.drawLine(centre, y1, centre + 3, y1 - 4);
}

void drawStopNameStrip(QPainter &p) {
  const QRect stripPlace = BoardLayout::stopNameRect();
  p.fillRect(stripPlace.adjusted(-3, -5, 3, 5), StripGrey);
  p.fillRect(stripPlace, Board);
}

void drawChildNote(QPainter &p) {
  const QRect strip(6, 8, 22, Height - 16);
  p.setPen(QPen(CaptionWhite, 1));
  p.drawRect(strip.adjusted(0, 0, -1, -1));
  p.setFont(captionFont(9, false));
  // Vertical brackets, as the note is read from the top down.
  drawVertical(p, strip.center().x() + 1, strip.top() + 4, 10,
               QStringLiteral("小児運賃は大人の半額") + QChar(0xFE35) +
                   QStringLiteral("十円未満切上げ") + QChar(0xFE36));
}

} // namespace

QImage make() {
  QImage image(Width, Height, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  drawFrame(p);
  drawStopNameStrip(p);
  drawChildNote(p);
  drawCaptionColumn(p);
  drawGrid(p);
  p.end();
  return image;
}

} // namespace BuiltInPanel

} // namespace soratobi
