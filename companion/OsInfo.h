#pragma once

#include <QString>

// The operating system's name, as the old tool's companion library gave it
// ("Windows Vista" on that system; never that text here).
QString GetOsInfo();
