#include "tools/TapeCommand.h"

#include "sound/TapeData.h"
#include "tools/CliCommand.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QByteArray jsonString(const QString &s) {
  const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
  return a.mid(1, a.size() - 2);
}

// The file loaded as Reset loads it, with speech taken as available; what
// the load gave, also when it failed (exit code 1 then). Written by hand to
// keep the keys in their documented order.
int dump(const QString &file) {
  TapeData data;
  data.SpeechAvailable = true;
  const TapeLoadResult r = data.load(file);
  QByteArray out = "{\"ok\": " + QByteArray(r.ok ? "true" : "false") +
                   ", \"count\": " + QByteArray::number(data.TapeCount) + ", \"entries\": [";
  for (qsizetype i = 0; i < data.TapeEntries.size(); ++i) {
    const TapeEntry &e = data.TapeEntries[i];
    if (i > 0)
      out += ", ";
    out += "{\"text\": " + jsonString(e.Text) + ", \"link\": " + QByteArray::number(e.LinkFlag) +
           ", \"sound\": " + QByteArray::number(e.SoundFlag) + "}";
  }
  out += "]";
  if (!r.ok) {
    out += ", \"error\": " + jsonString(r.error);
    if (r.errorLine > 0)
      out += ", \"line\": " + QByteArray::number(r.errorLine);
  }
  Cli::print(out + "}\n");
  return r.ok ? 0 : 1;
}

} // namespace

int runTapeCommand(QStringList args) {
  if (args.size() != 2 || args.first() != QLatin1String("dump"))
    throw CliError(QStringLiteral("usage: soratobi-cli tape dump FILE"));
  return dump(args.at(1));
}
