// Feeds arbitrary bytes to the ticket plug-in reader. Whatever it accepts
// must keep its promises: sizes and item counts within the limits, every
// field's format usable, and every barcode it would print reading back to
// the same symbol.
#include "ticket/Nw7Barcode.h"
#include "ticket/TicketPlugin.h"
#include "ticket/TicketText.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace soratobi;

namespace {

void check(bool ok) {
  if (!ok)
    __builtin_trap();
}

void exercise(const TicketPlugin &p) {
  check(p.info.PrevWidth >= 1 && p.info.PrevWidth <= TicketPlugin::MaxSize);
  check(p.info.PrevHeight >= 1 && p.info.PrevHeight <= TicketPlugin::MaxSize);
  check(p.items.size() <= TicketPlugin::MaxItems);
  check(p.info.CorpSwitch == p.companies.size());
  TicketValues values;
  values.stopName = QStringLiteral("市役所前");
  values.dateText = QStringLiteral("12-19-2007");
  values.timeText = QStringLiteral("23:59:59");
  values.routeNo = 120;
  values.ticketNo = 7;
  values.stopNo = 3;
  values.corpIndex = 0;
  for (const TicketItem &item : p.items) {
    check(item.x >= 0 && item.y >= 0 && item.x + item.width <= p.info.PrevWidth &&
          item.y + item.height <= p.info.PrevHeight);
    if (item.kind == TicketItem::Kind::Field)
      check(item.format.isEmpty() || TicketText::isValidFormat(item.binding, item.format));
    TicketText::itemText(item, values, p.companies);
    if (item.kind != TicketItem::Kind::Barcode)
      continue;
    const QByteArray symbol = TicketText::barcodeSymbol(item, p.info, values);
    if (symbol.isEmpty())
      continue;
    const QList<bool> columns = Nw7Barcode::columns(symbol, item.narrow, item.wide);
    check(columns.size() <= item.width);
    check(Nw7Barcode::decode(columns) == symbol);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  if (const auto plugin = TicketPlugin::parse(bytes))
    exercise(*plugin);
  return 0;
}
