// Draws the board's built-in panel picture once, at build time, and writes
// its pixels, run-length coded, into a C++ source, so the program shows the
// finished picture at start instead of drawing it with its fonts first.
//   soratobi_make_panel OUTPUT.cpp
#include "board/BuiltInPanel.h"
#include "board/PrebuiltPanel.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

using namespace soratobi;

namespace {

std::vector<PrebuiltPanel::Run> runsOf(const QImage &picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  std::vector<PrebuiltPanel::Run> runs;
  for (int y = 0; y < image.height(); ++y) {
    const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (!runs.empty() && runs.back().pixel == line[x])
        ++runs.back().count;
      else
        runs.push_back({1, line[x]});
    }
  }
  return runs;
}

QByteArray sourceOf(const std::vector<PrebuiltPanel::Run> &runs) {
  QByteArray s = "// Made by soratobi_make_panel from BuiltInPanel::make(); do not edit.\n"
                 "#include \"board/PrebuiltPanel.h\"\n\n"
                 "namespace soratobi {\nnamespace {\nconst PrebuiltPanel::Run Runs[] = {";
  for (size_t i = 0; i < runs.size(); ++i) {
    s += (i % 6 == 0) ? "\n  " : " ";
    s += '{' + QByteArray::number(runs[i].count) + ", 0x" + QByteArray::number(runs[i].pixel, 16) +
         "u},";
  }
  s += "\n};\n} // namespace\n\n"
       "std::span<const PrebuiltPanel::Run> PrebuiltPanel::runs() { return Runs; }\n\n"
       "} // namespace soratobi\n";
  return s;
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: soratobi_make_panel OUTPUT.cpp\n", stderr);
    return 2;
  }
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(sourceOf(runsOf(BuiltInPanel::make()))) < 0 || !out.flush()) {
    std::fprintf(stderr, "soratobi_make_panel: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
