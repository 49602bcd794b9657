#include "board/BoardFaces.h"

#include <QFontDatabase>

#include <cmath>

namespace {

// Stand-ins, best first: clear full-width digits at 16 pixels.
const char *const JapaneseFamilies[] = {"Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic",
                                        "IPAGothic", "VL Gothic", "Takao Gothic"};

} // namespace

int BoardFaces::pixelSize(double pointSize) {
  return std::max(1, int(std::lround(pointSize * 96.0 / 72.0)));
}

QString BoardFaces::family(const QString &face) {
  const QStringList installed = QFontDatabase::families();
  if (installed.contains(face))
    return face;
  QString standIn;
  for (const char *name : JapaneseFamilies) {
    if (installed.contains(QLatin1String(name))) {
      standIn = QLatin1String(name);
      break;
    }
  }
  if (!replaced_.contains(face)) {
    replaced_.insert(face);
    if (notes_) {
      const QByteArray line =
          standIn.isEmpty()
              ? QStringLiteral("soratobi: face \"%1\" and every Japanese stand-in are missing; "
                               "the board uses the default face (install fonts-noto-cjk)\n")
                    .arg(face)
                    .toUtf8()
              : QStringLiteral("soratobi: face \"%1\" is not installed; the board uses \"%2\"\n")
                    .arg(face, standIn)
                    .toUtf8();
      std::fputs(line.constData(), notes_);
    }
  }
  return standIn;
}

QFont BoardFaces::font(const QString &face, double pointSize, bool bold) {
  QFont f;
  const QString fam = family(face);
  if (!fam.isEmpty())
    f.setFamilies({fam});
  f.setPixelSize(pixelSize(pointSize));
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}
