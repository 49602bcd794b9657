#pragma once

#include <QStringList>

struct CliCommandSet;

// soratobi-cli tape dump FILE
const CliCommandSet &tapeCommands();
int runTapeCommand(QStringList args);
