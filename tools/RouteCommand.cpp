#include "tools/RouteCommand.h"

#include "route/RouteCsv.h"
#include "route/RouteFile.h"
#include "route/RouteTable.h"
#include "tools/CliCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject stopJson(const RouteStop &s) {
  QJsonArray fares;
  for (int16_t v : s.Fares)
    fares.append(int(v));
  return QJsonObject{{"name", s.StopName}, {"ticketNo", int(s.TicketNo)}, {"fares", fares}};
}

void printJson(const QJsonObject &o) {
  Cli::print(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
}

int dump(const QString &file) {
  int16_t count = 0;
  const QList<RouteStop> stops = RouteFile::parse(Cli::readFile(file), &count);
  QJsonArray arr;
  for (const RouteStop &s : stops)
    arr.append(stopJson(s));
  printJson(QJsonObject{{"count", int(count)}, {"stops", arr}});
  return 0;
}

int load(const QString &file, QStringList &args) {
  const QString section = Cli::takeOption(args, QStringLiteral("--section"));
  bool ok = false;
  const int s = section.toInt(&ok);
  if (!ok)
    throw CliError(QStringLiteral("route load needs --section S"));
  RouteTable table;
  const RouteLoadResult r = table.LoadRouteFile(file, std::clamp(s, 1, 300));
  QJsonArray entries;
  for (int i = 1; i <= RouteTable::MaxEntries; ++i)
    entries.append(stopJson(table.entry(i)));
  QJsonObject o{{"result", RouteLoadResult::codeName(r.code)},
                {"stopCount", int(table.StopCount)},
                {"curStop", int(table.CurStop)},
                {"storedCount", table.storedCount()},
                {"table", entries}};
  if (!r.description.isEmpty())
    o.insert("description", r.description);
  printJson(o);
  return 0;
}

int csv(const QString &file) {
  Cli::print(RouteCsv::write(RouteFile::parse(Cli::readFile(file))).toUtf8());
  return 0;
}

int build(const QString &in, QStringList &args) {
  const QString out = Cli::takeOption(args, QStringLiteral("-o"));
  if (out.isEmpty())
    throw CliError(QStringLiteral("route build needs -o OUT.hy3"));
  QByteArray bytes = Cli::readFile(in);
  if (bytes.startsWith("\xEF\xBB\xBF"))
    bytes.remove(0, 3);
  const QString text = QString::fromUtf8(bytes);
  const RouteCsv::ParseResult r = RouteCsv::parse(text);
  if (!r.ok())
    throw CliError(QStringLiteral("%1:%2: %3").arg(in).arg(r.errorLine).arg(r.error));
  Cli::writeFileAtomically(out, RouteFile::serialize(r.stops));
  return 0;
}

} // namespace

int runRouteCommand(QStringList args) {
  if (args.size() < 2)
    throw CliError(QStringLiteral("usage: soratobi-cli route dump|load|csv|build FILE ..."));
  const QString verb = args.takeFirst();
  const QString file = args.takeFirst();
  if (verb == QLatin1String("dump"))
    return dump(file);
  if (verb == QLatin1String("load"))
    return load(file, args);
  if (verb == QLatin1String("csv"))
    return csv(file);
  if (verb == QLatin1String("build"))
    return build(file, args);
  throw CliError(QStringLiteral("unknown route command: ") + verb);
}
