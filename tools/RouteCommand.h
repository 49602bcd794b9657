#pragma once

#include <QStringList>

struct CliCommandSet;

// soratobi-cli route dump|load|csv|build ...
const CliCommandSet &routeCommands();
int runRouteCommand(QStringList args);
