#pragma once

#include "settings/OptionsHost.h"

namespace soratobi {

class ControlPanel;

// The control panel as the options see it: its backlight mode, its state
// kept in the settings file, and its ticket preview sized by the plug-in.
class PanelOptionsLink : public OptionsHost {
public:
  explicit PanelOptionsLink(ControlPanel &panel) : panel_(panel) {}

  int backlightMode() const override;
  void storePanelState(Options::ControlPanel &state) const override;
  void restorePanelState(const Options::ControlPanel &state) override;
  void ticketPluginLoaded(const QString &path, const PlgInfo &info) override;
  void clearTicketCompanies() override;

private:
  ControlPanel &panel_;
};

} // namespace soratobi
