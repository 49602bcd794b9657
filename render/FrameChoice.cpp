/*
 * Turns the texts a user gives for a video's frame and cuts into checked values, or into a
 * translated refusal that quotes the text. Numbers are converted only after a pattern has matched,
 * so a conversion never meets stray characters. The parsers share no state. withBackground works
 * on its own copy of the choice and returns it, so a refusal leaves the caller's choice as it was.
 */
#include "render/FrameChoice.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

} // namespace

Expected<QSize, QString> FrameChoice::parseSize(const QString &text) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
  const QRegularExpressionMatch m = form.match(text.trimmed());
  const QString refusal =
      RenderText::tr("a frame size is WIDTHxHEIGHT, each even and from 16 to %1: %2")
          .arg(MaxSide)
          .arg(text);
  if (!m.hasMatch())
    return Unexpected{refusal};
  // The pattern lets through five digits at most, so toInt cannot overflow; 99999 gets this far
  // and is refused by the range check.
  const int w = m.captured(1).toInt();
  const int h = m.captured(2).toInt();
  if (w < 16 || h < 16 || w > MaxSide || h > MaxSide || w % 2 || h % 2)
    return Unexpected{refusal};
  return QSize(w, h);
}

Expected<FrameChoice, QString> FrameChoice::withBackground(FrameChoice choice,
                                                           const QString &text) {
  static const QRegularExpression colour(QStringLiteral("^#([0-9a-fA-F]{6})$"));
  const QRegularExpressionMatch m = colour.match(text);
  if (m.hasMatch()) {
    choice.background = Background::Colour;
    // The digits after the # are read as one hexadecimal number: "#ff8000" gives 0xff8000.
    choice.colour = m.captured(1).toUInt(nullptr, 16);
  } else if (text == QLatin1String("transparent")) {
    choice.background = Background::Transparent;
  } else if (text.startsWith(QLatin1Char('#')) || text.isEmpty()) {
    // Text that starts with # but is no full colour, such as "#fff", is refused here rather than
    // taken as a picture's path.
    return Unexpected{
        RenderText::tr("a background is #RRGGBB, \"transparent\" or a picture's file: %1")
            .arg(text)};
  } else {
    // The path is only stored; whether a picture can be read from it is not checked here.
    choice.background = Background::Picture;
    choice.picture = text;
  }
  return choice;
}

Expected<QPoint, QString> FrameChoice::parsePlace(const QString &text) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{1,5}),([0-9]{1,5})$"));
  const QRegularExpressionMatch m = form.match(text.trimmed());
  if (!m.hasMatch())
    return Unexpected{
        RenderText::tr("a place is X,Y, the board's top-left in the frame: %1").arg(text)};
  return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

Expected<CutPoint, QString> CutPoint::parse(const QString &text) {
  CutPoint point;
  if (text == QLatin1String("first-reset")) {
    point.kind = Kind::FirstReset;
    return point;
  }
  static const QRegularExpression action(QStringLiteral("^action:([0-9]{1,6})$"));
  static const QRegularExpression seconds(QStringLiteral("^[0-9]{1,8}(\\.[0-9]{1,3})?$"));
  if (const QRegularExpressionMatch m = action.match(text); m.hasMatch()) {
    point.kind = Kind::Action;
    point.action = m.captured(1).toInt();
    return point;
  }
  if (seconds.match(text).hasMatch()) {
    // With three decimals at most the result is a whole number of milliseconds, and rounding
    // removes the floating-point error of the product: "12.5" gives 12500.
    point.ms = qint64(std::llround(text.toDouble() * 1000.0));
    return point;
  }
  return Unexpected{
      RenderText::tr("a cut is at SECONDS, action:INDEX or first-reset: %1").arg(text)};
}

} // namespace soratobi
