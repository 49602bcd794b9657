#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace soratobi {

// What the ticket plug-in draws a ticket from; the texts are code page 932
// byte strings.
struct TicketDrawing {
  QString pluginPath;
  QByteArray stopName;
  QByteArray date;
  QByteArray time;
  int32_t routeNo = 0;
  int16_t ticketNo = 0;
  int16_t stopNo = 0;
  int16_t companyIndex = -1;
};

} // namespace soratobi
