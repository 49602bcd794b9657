#pragma once

#include "panel/ControlPanel.h"

class QImage;

namespace soratobi {

class PluginPage;

// Joins the control panel's ticket preview to page 6 of the options and to
// the plug-in's drawing call: the board update reads the page's options at
// each drawing and draws through ZK4_DrawSeiriken.
class TicketPreviewLink {
public:
  // chkUseSeiriPrev, txtSeiriPlgDir, the date choice Option4 and Label10.
  static TicketPreviewOptions options(const PluginPage &page);
  // The ticket drawn into the preview's image; the texts arrive as code
  // page 932 bytes.
  static void draw(QImage &surface, const TicketDrawing &drawing);
  // Both into the panel's services; page must outlive the panel's use.
  static void connect(PanelServices &services, const PluginPage &page);
};

} // namespace soratobi
