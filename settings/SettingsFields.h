#pragma once

#include "options/Options.h"
#include "settings/SettingsError.h"
#include "settings/SettingsRecords.h"

#include <functional>
#include <optional>

namespace soratobi {

// The options model to and from the settings file's records, through the
// field table settingsFields (records 1 to 8), the custom colours and the
// fare cells' formats.
namespace SettingsFields {

// Every option into the records; Count is left as it is.
void save(const Options &options, SettingsRecords &records);

// The records into the options. The custom colours and the cell formats
// first, then the fields in file order: the first value the model cannot
// take (a check that is not 0 or 1, a list choice beyond its list) stops the
// load there and is returned; what was taken before it stays. recordDone
// runs after each record whose fields were all taken.
std::optional<SettingsError> load(const SettingsRecords &records, Options &options,
                                  const std::function<void(SettingsRecord)> &recordDone = {});
// The two parts of load: the custom colours and the cell formats, which
// take any value, and the fields of the table.
void loadCells(const SettingsRecords &records, Options &options);
std::optional<SettingsError> loadFields(const SettingsRecords &records, Options &options,
                                        const std::function<void(SettingsRecord)> &recordDone = {});
// The options with every field of records 1 to 8 as the records hold it,
// without the checks of load (a refused check reads as set when non-zero,
// a list choice as it stands): what the file holds, for showing it before
// it is checked.
Options asStored(const SettingsRecords &records, const Options &options);

} // namespace SettingsFields

} // namespace soratobi
