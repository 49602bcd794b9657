/*
 * Puts the summed time of each stage and the count of drawings into one line of text. The counters
 * are read one by one with relaxed loads, so while threads still add to them the figures may stem
 * from slightly different moments.
 */
#include "render/StageTimes.h"

#include <QStringList>

namespace soratobi {

QString StageTimes::text() const {
  // Indexed by the value of Stage, so the names must keep that enum's order.
  static constexpr const char *Names[StageCount] = {"playing",   "recording",  "painting",
                                                    "subtitles", "converting", "writing",
                                                    "waiting",   "mixing",     "finishing"};
  QStringList parts;
  for (int i = 0; i < StageCount; ++i) {
    const qint64 ns = ns_[size_t(i)].load(std::memory_order_relaxed);
    if (ns > 0)
      parts << QStringLiteral("%1 %2 s")
                   .arg(QLatin1String(Names[i]))
                   .arg(double(ns) / 1e9, 0, 'f', 3);
  }
  const qint64 painted = painted_.load(std::memory_order_relaxed);
  const qint64 unchanged = unchanged_.load(std::memory_order_relaxed);
  if (painted + unchanged > 0)
    parts << QStringLiteral("%1 of %2 drawings painted").arg(painted).arg(painted + unchanged);
  return parts.join(QStringLiteral(", "));
}

} // namespace soratobi
