#pragma once

#include "common/Expected.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace soratobi {

// What the video's frame is to be, as the user chose it: its size (none:
// the board's own size times the scale), what lies behind the board, and
// whether the control panel is shown beside it.
struct FrameChoice {
  enum class Background { Colour, Transparent, Picture };

  std::optional<QSize> size;
  // With a size: the board's top-left in the frame (none: centred).
  std::optional<QPoint> place;
  Background background = Background::Colour;
  // 0xRRGGBB, for Colour.
  quint32 colour = 0x000000;
  // The picture's path, for Picture.
  QString picture;
  bool panel = false;
  // The subtitles drawn into the picture rather than written beside it.
  bool burnSubtitles = false;

  // The largest frame taken in each direction (a 4K frame's, twice).
  static constexpr int MaxSide = 7680;

  // "1920x1080"; even sides from 16 to MaxSide.
  static Expected<QSize, QString> parseSize(const QString &text);
  // "#000000", "transparent" or a picture's path (any other text).
  static Expected<FrameChoice, QString> withBackground(FrameChoice choice, const QString &text);
  // "X,Y".
  static Expected<QPoint, QString> parsePlace(const QString &text);

  bool transparent() const { return background == Background::Transparent; }
};

// Where a video is cut (--from, --to): a moment in seconds, an action of
// the script by its index, or the trip's first Reset (which drops a
// recorded trip's idle lead-in).
struct CutPoint {
  enum class Kind { Seconds, Action, FirstReset };
  Kind kind = Kind::Seconds;
  qint64 ms = 0;
  int action = 0;

  // "12.5", "action:3" or "first-reset".
  static Expected<CutPoint, QString> parse(const QString &text);
  bool operator==(const CutPoint &) const = default;
};

} // namespace soratobi
