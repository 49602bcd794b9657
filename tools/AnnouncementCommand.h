#pragma once

namespace soratobi {

struct CliCommandSet;

// soratobi-cli tape dump FILE
const CliCommandSet &tapeVerbCommands();
// soratobi-cli announcement dump FILE: the same command by the name the
// program gives the files.
const CliCommandSet &announcementCommands();

} // namespace soratobi
