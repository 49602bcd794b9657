#include "render/FrameChoice.h"

#include <QCoreApplication>
#include <QRegularExpression>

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
    choice.colour = m.captured(1).toUInt(nullptr, 16);
  } else if (text == QLatin1String("transparent")) {
    choice.background = Background::Transparent;
  } else if (text.startsWith(QLatin1Char('#')) || text.isEmpty()) {
    return Unexpected{
        RenderText::tr("a background is #RRGGBB, \"transparent\" or a picture's file: %1")
            .arg(text)};
  } else {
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

} // namespace soratobi
