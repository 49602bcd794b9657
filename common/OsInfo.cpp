#include "common/OsInfo.h"

#include <QSysInfo>

namespace soratobi {

QString GetOsInfo() { return QSysInfo::prettyProductName(); }

} // namespace soratobi
