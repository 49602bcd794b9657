#pragma once

#include <QFont>
#include <QSet>
#include <QString>

#include <cstdio>

// Turns the board's face names into installed fonts. "M_Num5" (the ticket
// numbers) and "ＭＳ Ｐゴシック" are used when installed under their own
// names; otherwise a bold Japanese face of the system stands in, and the
// first use of each missing face is noted on the error stream.
class BoardFaces {
public:
  static QString Num5() { return QStringLiteral("M_Num5"); }
  static QString PGothic() { return QStringLiteral("ＭＳ Ｐゴシック"); }

  explicit BoardFaces(FILE *notes = stderr) : notes_(notes) {}

  // pointSize is in points at 96 dpi (12 pt is 16 pixels).
  QFont font(const QString &face, double pointSize, bool bold);
  // The installed family that draws face.
  QString family(const QString &face);
  // Faces that were missing and replaced.
  const QSet<QString> &replaced() const { return replaced_; }

  static int pixelSize(double pointSize);

private:
  FILE *notes_;
  QSet<QString> replaced_;
};
