/*
 * Passes the options' requests on to the control panel: it reads the backlight buttons, copies the
 * panel state out and back, and fits the ticket preview and company list to a loaded plug-in.
 */
#include "panel/PanelOptionsLink.h"

#include "panel/ControlPanel.h"
#include "panel/TicketPreview.h"
#include "ticket/PlgInfo.h"
#include "ticket/TicketPluginApi.h"

#include <QComboBox>
#include <QPushButton>

namespace soratobi {

int PanelOptionsLink::backlightMode() const {
  if (panel_.backlightButton(0)->isChecked())
    return 0;
  if (panel_.backlightButton(1)->isChecked())
    return 1;
  // Neither of the first two buttons is checked; no choice at all gives 2 as well.
  return 2;
}

void PanelOptionsLink::storePanelState(Options::ControlPanel &state) const {
  state = panel_.state();
}

void PanelOptionsLink::restorePanelState(const Options::ControlPanel &state) {
  panel_.restoreState(state);
}

void PanelOptionsLink::ticketPluginLoaded(const QString &path, const PlgInfo &info) {
  panel_.ticketPreview()->resizePicture(info.PrevWidth, info.PrevHeight);
  if (info.CorpSwitch > 0)
    ZK4_SetCorpAddList(path, panel_.companyList());
}

void PanelOptionsLink::clearTicketCompanies() { panel_.companyList()->clear(); }

} // namespace soratobi
