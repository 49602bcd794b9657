#pragma once

#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace soratobi {

// Turns the board's face names into installed fonts. "M_Num5" (the ticket
// numbers) and "ＭＳ Ｐゴシック" are used when installed under their own
// names; otherwise the first installed family of the stand-ins draws them
// (Noto Sans CJK JP from fonts-noto-cjk: clear full-width digits at 16
// pixels, with a bold weight). When the preferred stand-in is missing too,
// the first use of each face says so, as a warning of soratobi.fonts.
class BoardFaces {
public:
  static QString num5() { return QStringLiteral("M_Num5"); }
  static QString pGothic() { return QStringLiteral("ＭＳ Ｐゴシック"); }
  static QStringList defaultStandIns();

  explicit BoardFaces(QStringList standIns = defaultStandIns()) : standIns_(std::move(standIns)) {}

  // pointSize is in points at 96 dpi (12 pt is 16 pixels).
  QFont font(const QString &face, double pointSize, bool bold);
  // The installed family that draws face; empty for the default face.
  // Each face is looked up in the font database once.
  QString family(const QString &face);
  // Faces drawn with less than the preferred stand-in.
  const QSet<QString> &noted() const { return noted_; }

  static int pixelSize(double pointSize);
  // The first of families that is installed; empty when none is.
  static QString firstInstalled(const QStringList &families);

private:
  QString lookUp(const QString &face);
  void note(const QString &face, const QString &used);

  QStringList standIns_;
  QSet<QString> noted_;
  QHash<QString, QString> families_;
};

} // namespace soratobi
