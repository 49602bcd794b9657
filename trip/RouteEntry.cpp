/*
 * Turns what was entered for a Reset into a section, folders and a route number, and takes the
 * entry back when the route does not load. The text helpers hold no state and report no error:
 * input they cannot read falls to a default. Around a load, TripState::of keeps the table's
 * values, restoreAfterFailedLoad decides by the load's code whether they return, and
 * loadFailureText gives the message.
 */
#include "trip/RouteEntry.h"

namespace soratobi {

int16_t RouteEntry::sectionFromText(const QString &text) {
  const QString t = text.trimmed();
  if (t.isEmpty())
    return FirstSection;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok);
  if (!ok) {
    // More digits than a number holds: far beyond the last section.
    bool allDigits = !t.isEmpty();
    // Parsing fails for letters and for overflow alike, so the digits decide: twenty nines give
    // 300, "12a" gives 1.
    for (QChar c : t)
      allDigits = allDigits && c.isDigit();
    return allDigits ? LastSection : FirstSection;
  }
  if (v <= 0)
    return FirstSection;
  if (v > LastSection)
    return LastSection;
  // Here v lies within 1 to 300, so the narrowing loses nothing.
  return int16_t(v);
}

QString RouteEntry::folderWithSeparator(const QString &folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
    return folder;
  // Folders the Windows tool wrote end in "\", which names no folder here.
  if (folder.endsWith(QLatin1Char('\\')))
    return folder.chopped(1) + QLatin1Char('/');
  return folder + QLatin1Char('/');
}

QString RouteEntry::joinListDigits(const QStringList &chosen) {
  QString out;
  for (const QString &d : chosen)
    out += d;
  return out;
}

int32_t RouteEntry::routeNumberValue(const QString &routeNo) {
  bool ok = false;
  const qlonglong v = routeNo.trimmed().toLongLong(&ok);
  // Parsed wider than the result, so 2147483648 is seen as out of range and gives 0 instead of
  // wrapping.
  if (!ok || v < INT32_MIN || v > INT32_MAX)
    return 0;
  return int32_t(v);
}

// Has to be taken before the entry is written into the table, or the old values are already gone.
RouteEntry::TripState RouteEntry::TripState::of(const RouteTable &table) {
  return {table.routeNumber, table.sectionNumber, table.stopCount, table.currentStop};
}

void RouteEntry::restoreAfterFailedLoad(RouteTable &table, RouteLoadCode code,
                                        const TripState &before) {
  if (code == RouteLoadCode::RouteLoaded)
    return;
  // All three conditions must hold: a count of 350 with the table full keeps the new values, while
  // a read error at a count of 200 brings the old ones back.
  const bool replaced = code == RouteLoadCode::RouteReadError &&
                        table.stopCount > RouteTable::MaxEntries &&
                        table.storedCount() == RouteTable::MaxEntries;
  if (replaced)
    return;
  table.routeNumber = before.routeNo;
  table.sectionNumber = before.sectionNo;
  table.stopCount = before.stopCount;
  table.currentStop = before.curStop;
}

QString RouteEntry::loadFailureText(const RouteLoadResult &result) {
  switch (result.code) {
  case RouteLoadCode::RouteLoaded: return {};
  case RouteLoadCode::RouteFileMissing:
    return QStringLiteral("指定した系統のデータがありません...");
  case RouteLoadCode::RouteEmpty:
    return QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
  case RouteLoadCode::SectionBeyondData:
    return QStringLiteral(
        "指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい.");
  case RouteLoadCode::RouteReadError: return result.description;
  }
  return result.description;
}

} // namespace soratobi
