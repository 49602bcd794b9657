#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace soratobi {

// Where the sample plug-ins are, and small plug-in texts built in the tests.
namespace PluginFixture {

inline QString samplePath(const QString &name) {
  return QDir(qEnvironmentVariable("SORATOBI_SOURCE_DIR"))
      .filePath(QStringLiteral("data/plugins/") + name);
}

inline QString standardPath() { return samplePath(QStringLiteral("Soratobi_Standard.4SP")); }
inline QString minimalPath() { return samplePath(QStringLiteral("Soratobi_Minimal.4SP")); }

// A valid plug-in: 100 x 40, prints the ticket number only. extraTop is put
// among the top-level members, items replaces the item list.
inline QByteArray plugin(
    const QByteArray &extraTop = {},
    const QByteArray &items =
        R"([{"type":"field","bind":"ticketNo","x":0,"y":0,"width":100,"height":40}])",
    const QByteArray &prints = R"({"date":false,"time":false,"routeNo":false,"stopName":false})") {
  QByteArray json = R"({"soratobiTicketPlugin":1,"width":100,"height":40,"prints":)" + prints;
  if (!extraTop.isEmpty())
    json += "," + extraTop;
  return json + R"(,"items":)" + items + "}";
}

} // namespace PluginFixture

} // namespace soratobi
