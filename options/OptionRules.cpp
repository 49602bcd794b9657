/*
 * Each function is a plain test of the options it is given and keeps no state, so the answer has
 * to be asked for again after an edit.
 */
#include "options/OptionRules.h"

namespace soratobi {

namespace OptionRules {

bool ticketNumberSettingsEnabled(const Options &o) { return o.labels.showTicketNumbers; }

bool perModePicturesShown(const Options &o) {
  return o.labels.placement != Options::LabelsAndPanels::Placement::Automatic;
}

bool stopPositionEnabled(const Options &o) { return o.digits.showStopPosition; }
bool ticketNumberCellEnabled(const Options &o) { return o.digits.showTicketNumber; }
bool routeNumberCellEnabled(const Options &o) { return o.digits.showRouteNumber; }
bool dataColumnEnabled(const Options &o) { return o.digits.showDataColumn; }

bool ticketPreviewSettingsEnabled(const Options &o) { return o.ticketPreview.use; }

bool usesUserPicture(const Options &o, int mode) {
  using L = Options::LabelsAndPanels;
  // Has to come before picture is indexed with the mode; a mode outside 0..2 simply has no picture
  // of the user's.
  if (mode < 0 || mode >= Options::BacklightModes)
    return false;
  return o.labels.placement == L::Placement::PerMode &&
         o.labels.picture[size_t(mode)] == L::Picture::UserFile;
}

} // namespace OptionRules

} // namespace soratobi
