/*
 * Returns Qt's readable product name of the system it runs on.
 */
#include "companion/OsInfo.h"

#include <QSysInfo>

QString GetOsInfo() { return QSysInfo::prettyProductName(); }
