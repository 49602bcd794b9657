#pragma once

#include <QStringList>

// soratobi-cli route dump|load|csv|build ...
int runRouteCommand(QStringList args);
