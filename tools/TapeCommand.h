#pragma once

struct CliCommandSet;

// soratobi-cli tape dump FILE
const CliCommandSet &tapeCommands();
