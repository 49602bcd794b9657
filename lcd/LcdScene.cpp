/*
 * Turns the model into a flat list of boxes and texts, then paints that list. LcdScene::of takes
 * its rectangles from LcdLayout, its language from the model and its page from FarePaging, and
 * appends items from back to front; paint() walks them in the same order, so later items cover
 * earlier ones. Both steps measure texts through LcdFonts, whose stores fill up as they are asked,
 * so a width found while building is the width used while drawing. A scrolling text sets
 * scene.moving, which tells the widget to repaint at frame rate.
 */
#include "lcd/LcdScene.h"

#include "common/Logging.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace soratobi {

namespace {

const QColor Ground(10, 20, 40);
const QColor HeaderGround(20, 64, 140);
const QColor BandGround(0, 0, 0);
const QColor CellGround(24, 40, 72);
const QColor White(255, 255, 255);
const QColor Caption(255, 200, 40);
const QColor ReadingColor(200, 210, 230);
const QColor HeadingColor(170, 185, 210);
const QColor ChildColor(255, 170, 200);
const QColor NoticeGround(40, 24, 0);
const QColor NoticeColor(255, 190, 90);
const QColor TicketGround(235, 240, 250);
const QColor TicketText(10, 20, 40);

// Pixels a second of a scrolling text, in units of the board's height.
constexpr double NameSpeed = 160.0;
// LcdScene::of multiplies the speeds by the layout's unit, so 110 becomes 165 pixels a second in a
// window 1080 high.
constexpr double NoticeSpeed = 110.0;

// The same ideograph is drawn differently by region, so Chinese needs the face that matches the
// kind of name the route has. English shares the Japanese face.
LcdFonts::Script scriptOf(LcdLanguage language, const LcdStopNames &names) {
  switch (language) {
  case LcdLanguage::Chinese:
    return names.chineseIsTraditional ? LcdFonts::Script::Traditional
                                      : LcdFonts::Script::Simplified;
  case LcdLanguage::Korean: return LcdFonts::Script::Korean;
  default: return LcdFonts::Script::Japanese;
  }
}

// Appends to a scene in paint order. It holds references to the scene and the fonts, so it must
// not outlive the call that made it.
class Builder {
public:
  Builder(LcdScene &scene, qint64 now, const LcdFonts &fonts)
      : scene_(scene), now_(now), fonts_(fonts) {}

  void box(LcdItem::Part part, const QRectF &rect, const QColor &color, double radius = 0) {
    LcdItem item;
    // Set here because text() leaves the kind at its default, which paint() treats as text.
    item.kind = LcdItem::Kind::Box;
    item.part = part;
    item.rect = rect;
    item.color = color;
    item.radius = radius;
    scene_.items << item;
  }

  // A text in rect; narrowed when too wide, scrolled at speed (pixels a
  // second) when narrowing is not enough and speed is given, narrowed
  // further otherwise.
  LcdItem &text(LcdItem::Part part, const QRectF &rect, const QString &text, const QFont &font,
                const QColor &color, Qt::Alignment align, double speed = 0, qint64 shownSince = 0) {
    LcdItem item;
    item.part = part;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.color = color;
    item.align = align;
    const double width = fonts_.laid(text, font).width;
    // Without a speed the smallest scale is 0, so any ratio will do and the text never scrolls:
    // 300 in a band of 100 is drawn at a third of its width.
    const TextFit fit = speed > 0 ? TextFit::of(width, rect.width(), now_ - shownSince, speed)
                                  : TextFit::of(width, rect.width(), 0, 0, 0.0);
    item.scale = fit.scale;
    item.offset = fit.offset;
    item.period = fit.period;
    if (fit.scrolls) {
      // Scrolling starts from the left edge whatever alignment was asked for; a centred text would
      // start with its beginning cut off.
      item.align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
      scene_.moving = true;
    }
    scene_.items << item;
    // The reference is good only until the next item is appended, as the list may then move its
    // items. Callers use it at once to set the ticket.
    return scene_.items.back();
  }

private:
  LcdScene &scene_;
  qint64 now_;
  const LcdFonts &fonts_;
};

// An unknown fare becomes a dash, so that it cannot be read as a fare of 0.
QString yen(const std::optional<int> &fare) {
  return fare ? QString::number(*fare) : QStringLiteral("―");
}

void drawText(QPainter &p, const LcdItem &item, const LcdFonts &fonts) {
  // The reference stays good through drawn() below, which asks for the same text and font, finds
  // them in the store and so neither adds an entry nor clears it.
  const LcdFonts::Laid &laid = fonts.laid(item.text, item.font);
  const double width = laid.width * item.scale;
  double x = item.rect.left();
  if (item.align & Qt::AlignRight)
    x = item.rect.right() - width;
  else if (item.align & Qt::AlignHCenter)
    x = item.rect.center().x() - width / 2;
  // The top of the line: centred by its ascent and descent, or at an edge.
  double top = item.rect.center().y() - (laid.ascent + laid.descent) / 2;
  if (item.align & Qt::AlignBottom)
    top = item.rect.bottom() - laid.descent - laid.ascent;
  else if (item.align & Qt::AlignTop)
    top = item.rect.top();
  // Half a pixel of overhang is put down to rounding and not clipped. A scrolling text is clipped
  // even when its narrowed width would fit, because it leaves its box as it moves.
  const bool clipped = item.period > 0 || width > item.rect.width() + 0.5;
  if (clipped) {
    p.save();
    p.setClipRect(item.rect);
  }
  // Large glyphs are outlines for the painter: drawn once at the device's
  // density and kept, while the painter only moves.
  const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  // A kept image is right only for a painter that at most moves: under scaling or rotation it
  // would be resampled, so such painters get the text itself. The size is compared in device
  // pixels, so a ratio of 2 reaches the limit at half the font size.
  const bool kept = p.transform().type() <= QTransform::TxTranslate &&
                    item.font.pixelSize() * ratio >= LcdFonts::KeptTextPixels;
  if (kept) {
    const QImage &image = fonts.drawn(item.text, item.font, item.color, item.scale, ratio);
    // On whole device pixels, as the glyph cache places its glyphs.
    auto snap = [ratio](double v) { return std::round(v * ratio) / ratio; };
    p.drawImage(QPointF(snap(x - item.offset), snap(top)), image);
    // The second copy follows one period behind and comes in from the right. When the offset wraps
    // from the period to 0, the first copy takes the place the second had, so no jump shows.
    if (item.period > 0)
      p.drawImage(QPointF(snap(x - item.offset + item.period), snap(top)), image);
    if (clipped)
      p.restore();
    return;
  }
  p.setFont(item.font);
  p.setPen(item.color);
  auto at = [&](double left) {
    if (item.scale == 1.0) {
      p.drawStaticText(QPointF(left, top), laid.text);
      return;
    }
    // Put back after each copy, so the second one starts from the painter's own transform and not
    // from the first one's.
    const QTransform kept = p.transform();
    p.translate(left, top);
    p.scale(item.scale, 1.0);
    p.drawStaticText(QPointF(0, 0), laid.text);
    p.setTransform(kept);
  };
  at(x - item.offset);
  if (item.period > 0)
    at(x - item.offset + item.period);
  if (clipped)
    p.restore();
}

} // namespace

LcdFonts::LcdFonts() : LcdFonts(QFontDatabase::families()) {}

LcdFonts::LcdFonts(const QStringList &installed) {
  const Script scripts[] = {Script::Japanese, Script::Simplified, Script::Traditional,
                            Script::Korean};
  for (Script s : scripts) {
    const QString preferred = preferredFamily(s);
    if (installed.contains(preferred)) {
      families_[int(s)] = preferred;
      continue;
    }
    missing_ << preferred;
    // The Japanese face draws every script's ideographs; another CJK face
    // stands in for the Japanese one.
    for (const QString &other : {preferredFamily(Script::Japanese), QStringLiteral("Noto Sans JP"),
                                 QStringLiteral("IPAexGothic"), QStringLiteral("VL Gothic")}) {
      if (installed.contains(other)) {
        families_[int(s)] = other;
        break;
      }
    }
  }
  // Shared by all instances, so the warning is given once in the life of the program.
  static bool said = false;
  if (!missing_.isEmpty() && !said) {
    said = true;
    qCWarning(lcFonts).noquote()
        << QStringLiteral("the LCD board's faces %1 are missing (install fonts-noto-cjk); "
                          "it draws them with %2")
               .arg(missing_.join(QStringLiteral(", ")),
                    families_[0].isEmpty() ? QStringLiteral("the default face") : families_[0]);
  }
}

QString LcdFonts::preferredFamily(Script script) {
  switch (script) {
  case Script::Japanese: return QStringLiteral("Noto Sans CJK JP");
  case Script::Simplified: return QStringLiteral("Noto Sans CJK SC");
  case Script::Traditional: return QStringLiteral("Noto Sans CJK TC");
  case Script::Korean: return QStringLiteral("Noto Sans CJK KR");
  }
  return QStringLiteral("Noto Sans CJK JP");
}

// Lays out and measures a text once for each font and keeps the result. Use the reference before
// asking for another text, as a new entry can clear the store.
const LcdFonts::Laid &LcdFonts::laid(const QString &text, const QFont &font) const {
  // The control character keeps the end of the font's key apart from the start of the text, so two
  // different pairs do not run together into one key.
  const QString key = font.key() + QChar(0x1F) + text;
  if (const auto found = laid_.constFind(key); found != laid_.cend())
    return *found;
  // The texts of a few stops and pages at a few sizes; a long run of other
  // texts starts the store afresh.
  if (laid_.size() > 4000)
    laid_.clear();
  Laid l;
  l.text = QStaticText(text);
  // Stop names and notices are data: without this, a text that looks like markup would be taken
  // for rich text.
  l.text.setTextFormat(Qt::PlainText);
  l.text.setPerformanceHint(QStaticText::AggressiveCaching);
  l.text.prepare(QTransform(), font);
  const QFontMetricsF m(font);
  l.width = m.horizontalAdvance(text);
  l.ascent = m.ascent();
  l.descent = m.descent();
  return *laid_.insert(key, l);
}

const QImage &LcdFonts::drawn(const QString &text, const QFont &font, const QColor &color,
                              double scale, double ratio) const {
  // Everything that changes the pixels has to be in the key; a property left out would bring back
  // an image drawn with another value.
  const QString key = QStringLiteral("%1|%2|%3|%4|")
                          .arg(font.key())
                          .arg(color.rgba())
                          .arg(scale, 0, 'g', 9)
                          .arg(ratio, 0, 'g', 9) +
                      text;
  if (const auto found = drawn_.constFind(key); found != drawn_.cend())
    return *found;
  // The names of a few stops in four languages at a few sizes.
  if (drawnBytes_ > (96 << 20)) {
    // The limit of 96 MiB is tested before the new image is added, so the store can pass it by
    // that one image. The byte count must be reset along with the images, or each later miss would
    // clear the store again.
    drawn_.clear();
    drawnBytes_ = 0;
  }
  const Laid &l = laid(text, font);
  // The size is in device pixels with a little room for soft edges: a width of 100.4 at scale 0.6
  // and ratio 2 is 120.48, rounded up to 121, plus 2. Only the width takes the scale, as texts are
  // narrowed and never flattened.
  const QSize pixels(std::max(1, int(std::ceil(l.width * scale * ratio)) + 2),
                     std::max(1, int(std::ceil((l.ascent + l.descent) * ratio)) + 1));
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // From here the painter works in logical units, so the font keeps its size and the ratio must
  // not be applied again.
  image.setDevicePixelRatio(ratio);
  {
    // The inner block ends this painter before the image is copied into the store.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(color);
    p.scale(scale, 1.0);
    p.drawStaticText(QPointF(0, 0), l.text);
  }
  drawnBytes_ += image.sizeInBytes();
  return *drawn_.insert(key, image);
}

QFont LcdFonts::font(Script script, double pixelSize, bool bold) const {
  QFont f;
  const QString &family = families_[int(script)];
  if (!family.isEmpty())
    f.setFamilies({family});
  // Qt takes only whole pixel sizes above 0, so tiny windows still ask for 1. The rounding also
  // means that text does not grow quite in step with its box, which the fit in text() makes up
  // for.
  f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
  f.setWeight(bold ? QFont::Bold : QFont::Normal);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QString nextStopCaption(LcdLanguage language) {
  switch (language) {
  case LcdLanguage::Japanese: return QStringLiteral("次は");
  case LcdLanguage::English: return QStringLiteral("Next:");
  case LcdLanguage::Chinese: return QStringLiteral("下一站");
  case LcdLanguage::Korean: return QStringLiteral("다음 정류장");
  }
  return {};
}

LcdScene LcdScene::of(const LcdBoardModel &model, QSizeF size, const LcdFonts &fonts) {
  LcdScene scene;
  const LcdLayout l = LcdLayout::of(size, model.childColumnShown());
  scene.layout = l;
  const double u = l.unit;
  // Read once, so that page and scroll offsets within one picture belong to the same moment.
  const qint64 now = model.nowMs();
  Builder b(scene, now, fonts);
  using Part = LcdItem::Part;
  using S = LcdFonts::Script;
  const QRectF all(QPointF(0, 0), size);
  b.box(Part::Background, all, Ground);

  if (model.screen() == LcdBoardModel::Screen::Start) {
    // The start screen: every colour of the panel lit in bands, and the
    // route being chosen.
    const QColor bars[] = {White,
                           Caption,
                           QColor(0, 200, 255),
                           QColor(0, 220, 90),
                           ChildColor,
                           QColor(255, 60, 60),
                           HeaderGround};
    const int n = int(std::size(bars));
    // Each bar is half a pixel wider than its share, 183.36 instead of 182.86 at a width of 1280,
    // so that no seam shows; the next bar covers the overlap.
    for (int i = 0; i < n; ++i)
      b.box(Part::Background,
            QRectF(size.width() * i / n, size.height() * 0.7, size.width() / n + 0.5,
                   size.height() * 0.3),
            bars[i]);
    b.text(Part::StartText, QRectF(0, 0, size.width(), size.height() * 0.7), model.startText(),
           fonts.font(S::Japanese, 96 * u, true), White, Qt::AlignCenter);
  } else {
    // The header: route number, destination, clock.
    b.box(Part::Header, l.header, HeaderGround);
    // Worked out even when there is no route number, since the destination is placed from it and
    // so keeps its position. At 1280 by 720 the badge spans 16 to 136, the destination 156 to 1084
    // and the clock 1104 to 1264.
    const QRectF badge(l.header.left() + 16 * u, l.header.top() + 8 * u, 120 * u,
                       l.header.height() - 16 * u);
    const QRectF clockBox(l.header.right() - 176 * u, l.header.top(), 160 * u, l.header.height());
    if (!model.routeNumber().isEmpty()) {
      b.box(Part::Header, badge, White, 8 * u);
      b.text(Part::RouteNumber, badge.adjusted(6 * u, 0, -6 * u, 0), model.routeNumber(),
             fonts.font(S::Japanese, 38 * u, true), HeaderGround, Qt::AlignCenter);
    }
    // Given no speed, a long destination is narrowed as far as it takes, so the header never makes
    // the picture move.
    if (!model.destination().isEmpty())
      b.text(Part::Destination,
             QRectF(badge.right() + 20 * u, l.header.top(),
                    clockBox.left() - badge.right() - 40 * u, l.header.height()),
             model.destination() + QStringLiteral(" 行"), fonts.font(S::Japanese, 36 * u, true),
             White, Qt::AlignLeft | Qt::AlignVCenter);
    if (const std::optional<QDateTime> t = model.clockTime())
      b.text(Part::Clock, clockBox, t->time().toString(QStringLiteral("H:mm")),
             fonts.font(S::Japanese, 40 * u, true), White, Qt::AlignRight | Qt::AlignVCenter);

    // The next stop, in the language of the moment.
    b.box(Part::Background, l.nextStop, BandGround);
    const LcdStopNames &names = model.names();
    if (!names.japanese.isEmpty()) {
      const LcdLanguage language = model.language();
      const S script = scriptOf(language, names);
      const QRectF caption(l.nextStop.left() + 24 * u, l.nextStop.top(), 180 * u,
                           l.nextStop.height());
      // At 1280 by 720 the caption ends at 204 and the name runs from 216 to 1256. The caption's
      // text box below is cut to the same top and bottom, so both centre on one line.
      const QRectF nameBox(caption.right() + 12 * u, l.nextStop.top() + 60 * u,
                           l.nextStop.right() - caption.right() - 36 * u, 132 * u);
      // Counted from the start of this language's turn, so each name begins at rest and at its
      // first letter.
      const qint64 since = model.rotation().shownSince(now);
      b.text(Part::NextLabel, caption.adjusted(0, 60 * u, 0, -16 * u), nextStopCaption(language),
             fonts.font(language == LcdLanguage::Japanese ? S::Japanese : script,
                        (language == LcdLanguage::Japanese ? 52 : 40) * u, true),
             Caption, Qt::AlignLeft | Qt::AlignVCenter);
      if (language == LcdLanguage::Japanese && !names.reading.isEmpty())
        b.text(Part::Reading,
               QRectF(nameBox.left(), l.nextStop.top() + 16 * u, nameBox.width(), 44 * u),
               names.reading, fonts.font(S::Japanese, 30 * u), ReadingColor,
               Qt::AlignLeft | Qt::AlignVCenter, NameSpeed * u, since);
      const double nameSize = language == LcdLanguage::Japanese ? 100 : 84;
      b.text(Part::StopName, nameBox, names.in(language), fonts.font(script, nameSize * u, true),
             White, Qt::AlignLeft | Qt::AlignVCenter, NameSpeed * u, since);
    }

    // The fare table, a page of it.
    const QList<LcdFare> fares = model.fares();
    const int perPage = l.perPage();
    scene.pages = FarePaging::pageCount(int(fares.size()), perPage);
    scene.page = FarePaging::pageAt(int(fares.size()), perPage, model.tableShownAt(), now,
                                    model.pageDwellMs());
    const bool child = model.childColumnShown();
    // Cuts a cell or a heading into its three fields, so headings stand exactly over their
    // columns. In a cell of 184 units they span 4 to 48, 52 to 116 and 120 to 176. Any extra width
    // goes to the child field, which has a usable width only while the child column is shown.
    auto split = [&](const QRectF &cell) {
      const double x = cell.left();
      struct Parts {
        QRectF ticket, adult, child;
      } p;
      p.ticket = QRectF(x + 4 * u, cell.top() + 4 * u, 44 * u, cell.height() - 8 * u);
      p.adult = QRectF(x + 52 * u, cell.top(), 64 * u, cell.height());
      p.child = QRectF(x + 120 * u, cell.top(), cell.width() - 128 * u, cell.height());
      return p;
    };
    // A page that holds no fares has no rows, and the division below would be by 0.
    if (!fares.isEmpty() && perPage > 0) {
      // Only columns with fares get headings. With 50 fares at 42 a page and 7 rows, the second
      // page has 8 left: (8 + 6) / 7 = 2 columns.
      const int columnsUsed =
          std::min(l.columns, (int(fares.size()) - scene.page * perPage + l.rows - 1) / l.rows);
      for (int c = 0; c < std::max(1, columnsUsed); ++c) {
        const auto p = split(l.heading(c));
        const QFont hf = fonts.font(S::Japanese, 18 * u);
        // Widened from 44 to 52 units, as three full-width characters of 18 need about 54 and
        // would otherwise be narrowed much more.
        b.text(Part::Heading, p.ticket.adjusted(-4 * u, -4 * u, 4 * u, 4 * u),
               QStringLiteral("整理券"), hf, HeadingColor, Qt::AlignCenter);
        b.text(Part::Heading, p.adult, QStringLiteral("大人"), hf, HeadingColor,
               Qt::AlignRight | Qt::AlignVCenter);
        if (child)
          b.text(Part::Heading, p.child, QStringLiteral("小児"), hf, ChildColor,
                 Qt::AlignRight | Qt::AlignVCenter);
      }
      const int first = scene.page * perPage;
      // The last page may be short: 50 fares at 42 a page leave 8.
      const int count = std::min(perPage, int(fares.size()) - first);
      for (int i = 0; i < count; ++i) {
        const LcdFare &f = fares[first + i];
        const QRectF cell = l.cellAt(i);
        const auto p = split(cell);
        // The insets leave gaps of 2 units between columns and 4 between rows.
        b.box(Part::Background, cell.adjusted(1 * u, 2 * u, -1 * u, -2 * u), CellGround, 4 * u);
        b.box(Part::Background, p.ticket, TicketGround, 4 * u);
        b.text(Part::TicketNumber, p.ticket, QString::number(f.ticket),
               fonts.font(S::Japanese, 26 * u, true), TicketText, Qt::AlignCenter)
            .ticket = f.ticket;
        b.text(Part::AdultFare, p.adult, yen(f.adult), fonts.font(S::Japanese, 30 * u, true), White,
               Qt::AlignRight | Qt::AlignVCenter)
            .ticket = f.ticket;
        // Without an adult fare the child field is left blank beside the adult's dash. Its empty
        // item is still added, and paint() passes over it.
        if (child)
          b.text(Part::ChildFare, p.child, f.adult ? yen(f.child) : QString(),
                 fonts.font(S::Japanese, 26 * u, true), ChildColor,
                 Qt::AlignRight | Qt::AlignVCenter)
              .ticket = f.ticket;
      }
    }

    // The notice line and the page mark.
    b.box(Part::Background, l.notice, NoticeGround);
    const QString mark = FarePaging::mark(scene.page, scene.pages);
    // Shrinks from the right for the page mark and from the left for the label, so the notice gets
    // what is left: 144 to 1148 at 1280 by 720 when both are shown.
    QRectF noticeBox = l.notice.adjusted(16 * u, 0, -16 * u, 0);
    if (!mark.isEmpty()) {
      const QRectF markBox(l.notice.right() - 116 * u, l.notice.top(), 100 * u, l.notice.height());
      b.text(Part::PageMark, markBox, mark, fonts.font(S::Japanese, 28 * u, true), White,
             Qt::AlignRight | Qt::AlignVCenter);
      noticeBox.setRight(markBox.left() - 16 * u);
    }
    if (!model.notice().isEmpty()) {
      const QRectF label(noticeBox.left(), l.notice.top() + 8 * u, 112 * u,
                         l.notice.height() - 16 * u);
      b.box(Part::Background, label, NoticeColor, 6 * u);
      b.text(Part::NoticeLabel, label, QStringLiteral("お知らせ"),
             fonts.font(S::Japanese, 22 * u, true), NoticeGround, Qt::AlignCenter);
      noticeBox.setLeft(label.right() + 16 * u);
      // Timed from when the table came up and not from the language's turn, so a long notice
      // scrolls on while the languages change.
      b.text(Part::Notice, noticeBox, model.notice(), fonts.font(S::Japanese, 26 * u), NoticeColor,
             Qt::AlignLeft | Qt::AlignVCenter, NoticeSpeed * u, model.tableShownAt());
    }
  }

  // The backlight: the two lower levels dim the whole picture.
  static constexpr int Dimming[LcdBoardModel::BrightnessLevels] = {140, 70, 0};
  // Comes last so that it lies over everything, on the start screen too. The brightness is used as
  // an index and must be from 0 to BrightnessLevels - 1; an alpha of 140 out of 255 takes away
  // about 55 % of the light, and 0 adds no item.
  if (const int alpha = Dimming[model.brightness()])
    b.box(Part::Dimming, all, QColor(0, 0, 0, alpha));
  return scene;
}

// Leaves the painter's state as it found it. The fonts should be those the scene was built with,
// as the scales and periods in the items came from their widths.
void LcdScene::paint(QPainter &painter, const LcdFonts &fonts) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const LcdItem &item : items) {
    if (item.kind == LcdItem::Kind::Box) {
      if (item.radius > 0) {
        // Without this the rounded box would be outlined in whatever pen is set, such as the one
        // left by an earlier text.
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.color);
        painter.drawRoundedRect(item.rect, item.radius, item.radius);
      } else {
        painter.fillRect(item.rect, item.color);
      }
    } else if (!item.text.isEmpty()) {
      drawText(painter, item, fonts);
    }
  }
  painter.restore();
}

// Some parts, such as the header, hold only boxes and give an empty list. Dimming is the one part
// whose box is returned, since it has no text to stand for it.
QList<LcdItem> LcdScene::find(LcdItem::Part part) const {
  QList<LcdItem> out;
  for (const LcdItem &item : items) {
    if (item.part == part && (item.kind == LcdItem::Kind::Text || part == LcdItem::Part::Dimming))
      out << item;
  }
  return out;
}

// Empty texts are included, so a blank child fare still takes its place and the lists stay in step
// with the rows.
QStringList LcdScene::texts(LcdItem::Part part) const {
  QStringList out;
  for (const LcdItem &item : find(part))
    out << item.text;
  return out;
}

} // namespace soratobi
