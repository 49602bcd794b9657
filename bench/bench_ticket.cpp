// Costs of the ticket preview at each stop: reading the plug-in file (the
// board update reads it afresh every time) and drawing the ticket.
#include "ticket/TicketPlugin.h"
#include "ticket/TicketPluginApi.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace soratobi;

namespace {

QString standardPlugin() {
  return QDir(QStringLiteral(SORATOBI_SOURCE_DIR))
      .filePath(QStringLiteral("data/plugins/Soratobi_Standard.4SP"));
}

void BM_ReadPlugin(benchmark::State &state) {
  const QString path = standardPlugin();
  for (auto _ : state) {
    auto plugin = TicketPlugin::load(path);
    benchmark::DoNotOptimize(plugin);
  }
}
BENCHMARK(BM_ReadPlugin)->Unit(benchmark::kMicrosecond);

// One stop's preview: clear, read and draw, as the board update does.
void BM_DrawTicket(benchmark::State &state) {
  const QString path = standardPlugin();
  QImage image(220, 110, QImage::Format_RGB32);
  int16_t ticket = 1;
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    ZK4_DrawSeiriken(path, painter, QStringLiteral("市役所前"), QStringLiteral("12-19-2007"),
                     QStringLiteral("09:30:00"), 120, ticket, ticket, 0);
    ticket = int16_t(ticket % 150 + 1);
  }
  benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_DrawTicket)->Unit(benchmark::kMicrosecond);

} // namespace
