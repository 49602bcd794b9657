#pragma once

#include "ticket/TicketPlugin.h"
#include "ticket/TicketText.h"

class QPainter;

namespace soratobi {

// Paints a ticket plug-in's layout with one ticket's values. The ticket's
// top-left corner is the painter's origin; nothing outside the ticket's
// size is touched. Bars and lines are drawn without smoothing so that each
// barcode element keeps its exact width in pixels.
class TicketRenderer {
public:
  static void draw(const TicketPlugin &plugin, QPainter &painter, const TicketValues &values);
};

} // namespace soratobi
