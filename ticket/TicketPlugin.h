#pragma once

#include "ticket/PlgInfo.h"
#include "ticket/TicketItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace soratobi {

// A ticket plug-in (.4SP): a JSON text that describes a numbered ticket:
// its size, what it can print, notes for the user, the company names to
// switch between and the drawing items. It holds no code; reading is strict
// and anything unexpected makes the whole file invalid.
struct TicketPlugin {
  static constexpr int FormatVersion = 1;
  static constexpr int MaxSize = 2000; // pixels, ticket and item sizes
  static constexpr int MaxItems = 300;
  static constexpr int MaxCompanies = 16;
  static constexpr int MaxBarcodes = 4;
  static constexpr int MaxRoute = 99999;
  static constexpr int MaxStop = 301;
  static constexpr qsizetype MaxFileBytes = 256 * 1024;

  PlgInfo info;
  QString notes;
  QStringList companies;
  bool hasBackground = false;
  uint32_t background = 0xFFFFFF; // 0xRRGGBB, painted over the ticket when set
  QList<TicketItem> items;

  // Reads a plug-in from its bytes (UTF-8 JSON, an optional byte-order mark
  // allowed). Nothing on failure; error, when given, says why.
  static std::optional<TicketPlugin> parse(const QByteArray &bytes, QString *error = nullptr);
  // Reads the file at path.
  static std::optional<TicketPlugin> load(const QString &path, QString *error = nullptr);

private:
  // parse() without the memory of the last reading; why says what failed.
  static std::optional<TicketPlugin> parseBytes(const QByteArray &bytes, QString &why);
};

} // namespace soratobi
