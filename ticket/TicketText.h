#pragma once

#include "ticket/PlgInfo.h"
#include "ticket/TicketItem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace soratobi {

// What the control panel hands over for one ticket.
struct TicketValues {
  QString stopName;
  QString dateText; // "mm-dd-yyyy" (system date) or "yyyy/mm/dd" (fixed date)
  QString timeText; // "hh:mm:ss"
  int32_t routeNo = 0;
  int16_t ticketNo = 0;
  int16_t stopNo = 0;     // 1-based position of the stop on the trip
  int16_t corpIndex = -1; // -1: no company chosen
};

// The texts a ticket shows. A field's format is a template: literal text
// with {name} or {name:width} placeholders ("{{" and "}}" stand for braces).
// The names depend on what the field shows:
//   stopName, company        {text}
//   date                     {yyyy} {yy} {mm} {m} {dd} {d} {text}
//   time                     {hh} {h} {mm} {ss} {text}
//   routeNo, ticketNo, stopNo {n}; {n:3} pads with zeros to three digits
class TicketText {
public:
  // The format a field uses when it names none.
  static QString defaultFormat(TicketBinding binding);
  // True when format is well formed and uses only names of binding.
  static bool isValidFormat(TicketBinding binding, const QString &format, QString *error = nullptr);

  // The text of a Text or Field item for these values; companies are the
  // plug-in's company names (corpIndex chooses one).
  static QString itemText(const TicketItem &item, const TicketValues &values,
                          const QStringList &companies);

  // The data digits a barcode carries: the route number padded to the digits
  // of RouteMax, then for the route-and-direction scheme the item's flag,
  // then the ticket number as three digits. Empty when the route number is
  // outside 1..RouteMax, the stop outside StopFrom..StopTo or the ticket
  // number outside 0..999.
  static QByteArray barcodeData(const TicketItem &item, const PlgInfo &info,
                                const TicketValues &values);
  // The number of data digits barcodeData gives for this plug-in.
  static int barcodeDataLength(const PlgInfo &info);
  // Start character, data, stop character; empty when barcodeData is.
  static QByteArray barcodeSymbol(const TicketItem &item, const PlgInfo &info,
                                  const TicketValues &values);

  // ASCII characters as their full-width forms, the blank as the ideographic space.
  static QString toFullWidth(const QString &text);
};

} // namespace soratobi
