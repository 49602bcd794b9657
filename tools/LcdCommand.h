#pragma once

#include "tools/CliVerb.h"

namespace soratobi {

// soratobi-cli lcd build|check ...: the LCD board's side file of a route.
const CliCommandSet &lcdCommands();

} // namespace soratobi
