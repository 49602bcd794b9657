#pragma once

#include <QStringList>

// soratobi-cli tape dump FILE
int runTapeCommand(QStringList args);
