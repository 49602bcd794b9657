#pragma once

#include <QString>

namespace soratobi {

// The operating system's name, as the old tool's companion library gave it
// ("Windows Vista" on that system; never that text here).
QString operatingSystemName();

} // namespace soratobi
