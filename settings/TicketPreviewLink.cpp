/*
 * Turns the options page's controls into the preview options and passes a ticket's data to the
 * plug-in's drawing call. Installing both as callbacks lets the panel use them without knowing the
 * page.
 */
#include "settings/TicketPreviewLink.h"

#include "common/Cp932.h"
#include "settings/PluginPage.h"
#include "ticket/TicketPluginApi.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

namespace soratobi {

TicketPreviewOptions TicketPreviewLink::options(const PluginPage &page) {
  TicketPreviewOptions o;
  o.use = page.chkUseSeiriPrev()->isChecked();
  o.pluginPath = page.txtSeiriPlgDir()->text();
  // Fixed is the fallback: it applies whenever neither of the first two buttons is checked, so
  // Option4(2) itself is not read.
  if (page.Option4(0)->isChecked())
    o.dateMode = FareUpdate::DateMode::System;
  else if (page.Option4(1)->isChecked())
    o.dateMode = FareUpdate::DateMode::KeptAtRouteSet;
  else
    o.dateMode = FareUpdate::DateMode::Fixed;
  o.fixedDate = page.Label10()->text();
  return o;
}

void TicketPreviewLink::draw(QImage &surface, const TicketDrawing &d) {
  // The painter ends with this function, which frees the surface for other use.
  QPainter painter(&surface);
  ZK4_DrawSeiriken(d.pluginPath, painter, Cp932::decode(d.stopName), Cp932::decode(d.date),
                   Cp932::decode(d.time), d.routeNo, d.ticketNo, d.stopNo, d.companyIndex);
}

void TicketPreviewLink::connect(PanelServices &services, const PluginPage &page) {
  services.previewOptions = [&page] { return options(page); };
  services.drawSeiriken = [](QImage &surface, const TicketDrawing &d) { draw(surface, d); };
}

} // namespace soratobi
