#pragma once

#include "panel/ControlPanel.h"

class QImage;

namespace soratobi {

// Joins the control panel's ticket preview to the plug-in's drawing call
// ZK4_DrawSeiriken.
class TicketPreviewLink {
public:
  // The ticket drawn into the preview's image; the texts arrive as code
  // page 932 bytes.
  static void draw(QImage &surface, const TicketDrawing &drawing);
  // The drawing into the panel's services.
  static void connect(PanelServices &services);
};

} // namespace soratobi
