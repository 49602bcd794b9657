#pragma once

#include "options/Options.h"

namespace soratobi {

// Which of the options dialog's controls are in use for given options, and
// which panel picture a backlight mode takes.
namespace OptionRules {

// The ticket-number group (colours, numbering, padding): only while the
// labels are shown.
bool ticketNumberSettingsEnabled(const Options &o);
// The three per-mode picture frames: shown unless the built-in pictures are
// assigned automatically (a group without a choice shows them too).
bool perModePicturesShown(const Options &o);
// Each information digit's cell list (and the stop position's "0から数える",
// the data column's column list): only while its check is on.
bool stopPositionEnabled(const Options &o);
bool ticketNumberCellEnabled(const Options &o);
bool routeNumberCellEnabled(const Options &o);
bool dataColumnEnabled(const Options &o);
// The plug-in and date groups of the ticket preview page: only while the
// preview is used.
bool ticketPreviewSettingsEnabled(const Options &o);

// Backlight mode (0..2) shows the user's picture file: only when the
// pictures are set per mode and that mode's "ユーザーパネル" is chosen.
bool usesUserPicture(const Options &o, int mode);

} // namespace OptionRules

} // namespace soratobi
