// Prints the share of one core the stop-name display uses while a
// 20-character name scrolls, measured over the given milliseconds (default
// 5000) after the name was set: process CPU time over wall time.
#include "stopname/StopNameDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

using namespace soratobi;

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  const int ms = argc > 1 ? std::atoi(argv[1]) : 5000;
  StopNameDisplay display;
  display.show();
  display.setStopName(QStringLiteral("次は総合運動公園北口交差点前ニュータウン"));
  QCoreApplication::processEvents();

  QElapsedTimer wall;
  wall.start();
  const double cpu0 = cpuSeconds();
  QTimer::singleShot(ms, &app, &QCoreApplication::quit);
  app.exec();
  const double share = (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
  std::printf("scrolling: %s\n", display.isScrolling() ? "yes" : "NO");
  std::printf("%.5f\n", share);
  return display.isScrolling() ? 0 : 1;
}
