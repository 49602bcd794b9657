#pragma once

struct CliCommandSet;

// soratobi-cli route dump|load|csv|build ...
const CliCommandSet &routeCommands();
