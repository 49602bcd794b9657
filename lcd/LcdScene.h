#pragma once

#include "lcd/LcdBoardModel.h"
#include "lcd/LcdLayout.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QStringList>

class QPainter;

namespace soratobi {

// The faces of the LCD board: Noto Sans CJK in its Japanese, simplified
// Chinese, traditional Chinese and Korean forms (fonts-noto-cjk). A face
// that is not installed is said once, as a warning of soratobi.fonts, and
// the nearest installed one draws instead.
class LcdFonts {
public:
  enum class Script { Japanese, Simplified, Traditional, Korean };

  LcdFonts();
  // The faces as found among the installed families.
  explicit LcdFonts(const QStringList &installed);
  // The font of script at pixelSize pixels.
  QFont font(Script script, double pixelSize, bool bold = false) const;
  // The families that were missing when the fonts were looked up.
  const QStringList &missing() const { return missing_; }

  // A text laid out once in font, for measuring and drawing it again.
  struct Laid {
    QStaticText text;
    double width = 0;
    double ascent = 0;
    double descent = 0;
  };
  const Laid &laid(const QString &text, const QFont &font) const;
  // A large text (drawn as outlines, not from the glyph cache) drawn once
  // at the device's density and horizontal scale, for drawing it again.
  const QImage &drawn(const QString &text, const QFont &font, const QColor &color, double scale,
                      double ratio) const;
  // From this size in device pixels a text is drawn once and kept.
  static constexpr double KeptTextPixels = 60;

  static QString preferredFamily(Script script);

private:
  QString families_[4];
  QStringList missing_;
  mutable QHash<QString, Laid> laid_;
  mutable QHash<QString, QImage> drawn_;
  mutable qint64 drawnBytes_ = 0;
};

// One thing the board draws: a filled shape or a text in its box. Texts
// wider than their box are narrowed (scale) or scrolled (offset, drawn
// again a period further on) within it.
struct LcdItem {
  enum class Kind { Box, Text };
  // What the item shows, for whoever reads the drawing back.
  enum class Part {
    Background,
    Header,
    RouteNumber,
    Destination,
    Clock,
    NextLabel,
    Reading,
    StopName,
    Heading,
    TicketNumber,
    AdultFare,
    ChildFare,
    PageMark,
    NoticeLabel,
    Notice,
    StartText,
    Dimming,
  };
  Kind kind = Kind::Text;
  Part part = Part::Background;
  QRectF rect;
  QColor color;
  double radius = 0; // corner radius of a box
  QString text;
  QFont font;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  double scale = 1.0;
  double offset = 0.0;
  double period = 0.0; // 0: not scrolling
  int ticket = 0;      // the ticket number of a fare's items
};

// The LCD board's picture at one moment, as a list of shapes and texts for
// a surface of size (in device-independent pixels). Painting it draws
// every shape and every glyph as vectors at the painter's density.
struct LcdScene {
  LcdLayout layout;
  QList<LcdItem> items;
  int page = 0;
  int pages = 1;
  // Whether a text scrolls: the picture changes from frame to frame.
  bool moving = false;

  static LcdScene of(const LcdBoardModel &model, QSizeF size, const LcdFonts &fonts);
  // Draws the scene; its texts as fonts laid them out.
  void paint(QPainter &painter, const LcdFonts &fonts) const;

  // The items showing part (the texts in the order they are drawn).
  QList<LcdItem> find(LcdItem::Part part) const;
  QStringList texts(LcdItem::Part part) const;
};

// The next-stop band's captions of each language: "次は", "Next:", "下一站",
// "다음 정류장".
QString nextStopCaption(LcdLanguage language);

} // namespace soratobi
