#pragma once

struct CliCommandSet;

// soratobi-cli settings dump|write ...
const CliCommandSet &settingsCommands();
