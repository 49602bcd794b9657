/*
 * Decodes a ticket's texts and hands them, with its numbers, to the plug-in through a painter on
 * the preview image; connect() makes this the panel's drawing service.
 */
#include "app/TicketPreviewLink.h"

#include "common/Cp932.h"
#include "ticket/TicketPluginApi.h"

#include <QImage>
#include <QPainter>

namespace soratobi {

void TicketPreviewLink::draw(QImage &surface, const TicketDrawing &d) {
  QPainter painter(&surface);
  ZK4_DrawSeiriken(d.pluginPath, painter, Cp932::decode(d.stopName), Cp932::decode(d.date),
                   Cp932::decode(d.time), d.routeNo, d.ticketNo, d.stopNo, d.companyIndex);
}

void TicketPreviewLink::connect(PanelServices &services) {
  services.drawTicket = [](QImage &surface, const TicketDrawing &d) { draw(surface, d); };
}

} // namespace soratobi
