/*
 * Asks Qt for the system's display name at each call.
 */
#include "common/OsInfo.h"

#include <QSysInfo>

namespace soratobi {

QString operatingSystemName() { return QSysInfo::prettyProductName(); }

} // namespace soratobi
