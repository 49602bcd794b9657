#pragma once

#include "tools/CliVerb.h"

namespace soratobi {

// speech reading, speech check: what the speech engine will say, and where
// it would say a name otherwise than the readings dictionaries give.
const CliCommandSet &speechCommands();

} // namespace soratobi
