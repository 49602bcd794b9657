/*
 * Paints a plug-in's items onto a QPainter in pixel coordinates that start at the ticket's corner.
 * draw() sets the clip and the background, then hands the items in list order to one helper per
 * kind, so later items cover earlier ones. Texts and barcode digits come from TicketText, and
 * Nw7Barcode turns the symbol into pixel columns. The helpers may leave a changed pen behind;
 * draw() saves the painter first and restores it at the end.
 */
#include "ticket/TicketRenderer.h"

#include "ticket/Nw7Barcode.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace soratobi {

namespace {

QColor colourOf(uint32_t rrggbb) {
  // The bits above the lower 24 are ignored: 0x336699 gives red 51, green 102 and blue 153.
  return QColor(int((rrggbb >> 16) & 0xFF), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF));
}

QFont fontOf(const TicketItem &item) {
  QFont font;
  if (!item.face.isEmpty())
    font.setFamily(item.face);
  font.setStyleHint(QFont::SansSerif);
  // The size is in pixels, not points, so text keeps its proportion to the boxes whatever the
  // resolution of the device.
  font.setPixelSize(item.size);
  font.setBold(item.bold);
  return font;
}

Qt::Alignment alignmentOf(TicketItem::Align align) {
  switch (align) {
  case TicketItem::Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
  case TicketItem::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
  case TicketItem::Align::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// One line of text in its box; a text wider than the box is squeezed
// sideways to fit, as ticket printers do with long stop names.
void drawText(QPainter &painter, const TicketItem &item, const QString &text) {
  if (text.isEmpty())
    return;
  const QFont font = fontOf(item);
  const int textWidth = QFontMetrics(font).horizontalAdvance(text);
  const QRect box(item.x, item.y, item.width, item.height);
  painter.save();
  painter.setFont(font);
  painter.setPen(colourOf(item.color));
  // The clip is set before the translate and scale below, so it stays in ticket coordinates.
  painter.setClipRect(box, Qt::IntersectClip);
  if (textWidth <= item.width) {
    painter.drawText(box, int(alignmentOf(item.align)) | Qt::TextSingleLine, text);
  } else {
    painter.translate(item.x, item.y);
    // Only the x axis shrinks: a text 200 pixels wide in a box of 100 is scaled by 0.5 and keeps
    // its height. It then fills the whole width, so the item's alignment no longer matters.
    painter.scale(double(item.width) / textWidth, 1.0);
    painter.drawText(QRect(0, 0, textWidth, item.height),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  painter.restore();
}

void drawLine(QPainter &painter, const TicketItem &item) {
  painter.setPen(QPen(colourOf(item.color), item.lineWidth, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(item.x, item.y, item.x2, item.y2);
}

void drawFrame(QPainter &painter, const TicketItem &item) {
  const QColor colour = colourOf(item.color);
  // The edge is held to half the box, rounded up, so opposite edges never reach outside it. With
  // width 5, height 20 and lineWidth 10, w is 3 and the left and right edges meet in the middle
  // column.
  const int w = std::min({item.lineWidth, (item.width + 1) / 2, (item.height + 1) / 2});
  painter.fillRect(item.x, item.y, item.width, w, colour);
  painter.fillRect(item.x, item.y + item.height - w, item.width, w, colour);
  painter.fillRect(item.x, item.y, w, item.height, colour);
  painter.fillRect(item.x + item.width - w, item.y, w, item.height, colour);
}

void drawBarcode(QPainter &painter, const TicketPlugin &plugin, const TicketItem &item,
                 const TicketValues &values) {
  const QByteArray symbol = TicketText::barcodeSymbol(item, plugin.info, values);
  const QList<bool> columns = Nw7Barcode::columns(symbol, item.narrow, item.wide);
  // A symbol too wide for its item is left out altogether, digits included, because squeezing it
  // would change the bar widths.
  if (columns.isEmpty() || columns.size() > item.width)
    return;
  // The digits take a third of the height, held between 7 and 14 pixels: height 30 gives 10 for
  // digits and 20 for bars, height 60 gives 14 and 46.
  const int digitsHeight = item.showDigits ? std::clamp(item.height / 3, 7, 14) : 0;
  const int barHeight = item.height - digitsHeight;
  const int left = item.x + int(item.width - columns.size()) / 2;
  // Neighbouring columns of the same value are joined into one run, so a bar is painted as a
  // single rectangle; i then jumps to the start of the next run.
  for (qsizetype i = 0; i < columns.size();) {
    qsizetype end = i;
    while (end < columns.size() && columns[end] == columns[i])
      ++end;
    if (columns[i] && barHeight > 0)
      painter.fillRect(QRect(left + int(i), item.y, int(end - i), barHeight), Qt::black);
    i = end;
  }
  if (digitsHeight == 0)
    return;
  // The digits are drawn as a text item in a strip below the bars. The copy keeps the face and
  // boldness of the barcode item.
  TicketItem digits = item;
  digits.kind = TicketItem::Kind::Text;
  digits.y = item.y + barHeight;
  digits.height = digitsHeight;
  digits.size = std::max(4, digitsHeight - 1);
  digits.align = TicketItem::Align::Center;
  digits.color = 0x000000;
  // The first and last characters are the start and stop characters added by barcodeSymbol; they
  // are not shown.
  drawText(painter, digits, QString::fromLatin1(symbol.mid(1, symbol.size() - 2)));
}

} // namespace

void TicketRenderer::draw(const TicketPlugin &plugin, QPainter &painter,
                          const TicketValues &values) {
  painter.save();
  const QRect ticket(0, 0, plugin.info.PrevWidth, plugin.info.PrevHeight);
  // Intersecting keeps a clip the caller has already set instead of widening it to the ticket.
  painter.setClipRect(ticket, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (plugin.hasBackground)
    painter.fillRect(ticket, colourOf(plugin.background));
  for (const TicketItem &item : plugin.items) {
    switch (item.kind) {
    case TicketItem::Kind::Text:
    case TicketItem::Kind::Field:
      drawText(painter, item, TicketText::itemText(item, values, plugin.companies));
      break;
    case TicketItem::Kind::Line: drawLine(painter, item); break;
    case TicketItem::Kind::Frame: drawFrame(painter, item); break;
    case TicketItem::Kind::Barcode: drawBarcode(painter, plugin, item, values); break;
    }
  }
  painter.restore();
}

} // namespace soratobi
