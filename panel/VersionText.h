#pragma once

#include <QString>

namespace soratobi {

// The text of the version box: model number, version, a blank line and the
// two credit lines, each line ending in CR LF.
namespace VersionText {

QString build(const QString &baseName, const QString &version, int year);

} // namespace VersionText

} // namespace soratobi
