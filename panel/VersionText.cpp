/*
 * Joins the lines of the version text; the doubled CR LF after the version makes the blank line.
 */
#include "panel/VersionText.h"

namespace soratobi {

// year ends the span of years: 2020 gives "2007-2020".
QString VersionText::build(const QString &baseName, const QString &version, int year) {
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("型番：") + baseName + crlf + QStringLiteral("バージョン：") + version +
         crlf + crlf + QStringLiteral("販売元：ソラトビ路線バス運賃表示器シミュレーター頒布会") +
         crlf + QStringLiteral("開発：ソラトビ開発チーム 2007-%1").arg(year) + crlf;
}

} // namespace soratobi
