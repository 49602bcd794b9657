#pragma once

#include <QStringList>

// soratobi-cli settings dump|write ...
int runSettingsCommand(QStringList args);
