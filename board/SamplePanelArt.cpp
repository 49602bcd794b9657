// Draws the three sample panel pictures of the bundled data, one per
// backlight mode, from the board's built-in panel: dim for OFF, lit for ON1,
// lit with amber lettering for ON2, so that each backlight button shows a
// picture of its own. Written as BMP files of the panel's size.
//   soratobi_make_sample_panels OUTPUT_FOLDER
#include "board/BuiltInPanel.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace soratobi;

namespace {

int scaled(int v, double f) { return std::clamp(int(std::lround(v * f)), 0, 255); }

// The picture with every pixel passed through recolour.
QImage recoloured(const QImage &panel, const std::function<QRgb(QRgb)> &recolour) {
  QImage out = panel.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      line[x] = recolour(line[x]);
  }
  return out;
}

// The unlit board: everything at half its light.
QRgb dim(QRgb c) {
  return qRgb(scaled(qRed(c), 0.45), scaled(qGreen(c), 0.45), scaled(qBlue(c), 0.5));
}

// Lit from behind: the black board glows a deep blue, the greys brighten,
// the white lettering stays white or takes the given colour.
QRgb lit(QRgb c, QRgb lettering) {
  const int light = qGray(c);
  if (light < 24)
    return qRgb(18, 34, 72);
  if (light > 200)
    return lettering;
  return qRgb(scaled(qRed(c), 1.25), scaled(qGreen(c), 1.25), scaled(qBlue(c), 1.35));
}

} // namespace

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: soratobi_make_sample_panels OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "soratobi_make_sample_panels: cannot make %s\n", argv[1]);
    return 1;
  }
  const QImage panel = BuiltInPanel::make();
  const QRgb white = qRgb(255, 255, 255);
  const QRgb amber = qRgb(255, 176, 32);
  const struct {
    const char *name;
    QImage picture;
  } pictures[] = {
      {"panel-off.bmp", recoloured(panel, dim)},
      {"panel-on1.bmp", recoloured(panel, [](QRgb c) { return lit(c, white); })},
      {"panel-on2.bmp", recoloured(panel, [](QRgb c) { return lit(c, amber); })},
  };
  for (const auto &p : pictures) {
    const QString path = folder.filePath(QString::fromLatin1(p.name));
    if (!p.picture.save(path, "BMP")) {
      std::fprintf(stderr, "soratobi_make_sample_panels: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
