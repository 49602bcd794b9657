#include "board/BoardFaces.h"

#include "common/Logging.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace soratobi {

QStringList BoardFaces::defaultStandIns() {
  return {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
          QStringLiteral("IPAexGothic"),      QStringLiteral("IPAGothic"),
          QStringLiteral("VL Gothic"),        QStringLiteral("Takao Gothic")};
}

int BoardFaces::pixelSize(double pointSize) {
  // 11.25 pt gives exactly 15 pixels, and 11 pt gives 14.67, rounded to 15. The floor of 1 is
  // there because QFont rejects a pixel size of zero or less.
  return std::max(1, int(std::lround(pointSize * 96.0 / 72.0)));
}

QString BoardFaces::family(const QString &face) {
  if (const auto known = families_.constFind(face); known != families_.cend())
    return *known;
  QString found = lookUp(face);
  // An empty result is cached as well, so a face without any match is not searched again, and a
  // font installed later goes unnoticed by this object.
  families_.insert(face, found);
  return found;
}

QString BoardFaces::firstInstalled(const QStringList &families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString &family : families)
    if (installed.contains(family))
      return family;
  return QString();
}

QString BoardFaces::lookUp(const QString &face) {
  if (QFontDatabase::families().contains(face))
    return face;
  QString used = firstInstalled(standIns_);
  if (used.isEmpty() || used != standIns_.first())
    note(face, used);
  return used;
}

void BoardFaces::note(const QString &face, const QString &used) {
  if (noted_.contains(face))
    return;
  noted_.insert(face);
  const QString preferred = standIns_.isEmpty() ? QStringLiteral("-") : standIns_.first();
  const QString line =
      used.isEmpty() ? QStringLiteral("no Japanese face for \"%1\" (\"%2\" from fonts-noto-cjk is "
                                      "missing); the board uses the default face")
                           .arg(face, preferred)
                     : QStringLiteral("\"%1\" from fonts-noto-cjk is missing; the board draws "
                                      "\"%2\" with \"%3\"")
                           .arg(preferred, face, used);
  qCWarning(lcFonts).noquote() << line;
}

QFont BoardFaces::font(const QString &face, double pointSize, bool bold) {
  QFont f;
  const QString fam = family(face);
  // Without a family the QFont keeps the application's default face, but still gets the size and
  // weight below.
  if (!fam.isEmpty())
    f.setFamilies({fam});
  f.setPixelSize(pixelSize(pointSize));
  f.setBold(bold);
  // Digits and kana need no shaping: skipping it spares a pass through the
  // face's layout tables for every caption.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
  return f;
}

} // namespace soratobi
