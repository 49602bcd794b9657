#pragma once

namespace soratobi {

struct CliCommandSet;

// soratobi-cli gtfs list FEED
// soratobi-cli gtfs import FEED --pattern ID --route-number N --fare-dir DIR
//                          [--tape-dir DIR] [--force]
const CliCommandSet &gtfsCommands();

} // namespace soratobi
