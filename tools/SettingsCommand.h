#pragma once

#include <QStringList>

struct CliCommandSet;

// soratobi-cli settings dump|write ...
const CliCommandSet &settingsCommands();
int runSettingsCommand(QStringList args);
