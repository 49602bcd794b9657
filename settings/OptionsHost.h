#pragma once

#include "options/Options.h"

#include <QString>

namespace soratobi {

struct PlgInfo;

// What the options reach beyond the board: the control panel's backlight
// mode, its state kept in the settings file and its ticket preview. The
// panel's side implements it (or a test's); the settings file and the
// options dialog call it.
class OptionsHost {
public:
  virtual ~OptionsHost() = default;
  // The panel's backlight mode: 0 OFF, 1 ON1, 2 ON2.
  virtual int backlightMode() const = 0;
  // The panel's own state into state (before a save) and back onto the panel
  // (after a load).
  virtual void storePanelState(Options::ControlPanel &state) const = 0;
  virtual void restorePanelState(const Options::ControlPanel &state) = 0;
  // The ticket plug-in at path was loaded: the preview takes the ticket's
  // size and the company list the plug-in's companies.
  virtual void ticketPluginLoaded(const QString &path, const PlgInfo &info) = 0;
  // Another plug-in is being chosen: the company list is emptied.
  virtual void clearTicketCompanies() = 0;
};

} // namespace soratobi
