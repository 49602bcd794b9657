#pragma once

#include "common/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace soratobi {

// The names of one stop beyond the fare file's own: its reading in kana and
// its English, Chinese (simplified or traditional, as the data has it) and
// Korean names. Empty where the route has none.
struct StopTranslations {
  QString reading;     // ja-Hrkt
  QString english;     // en
  QString simplified;  // zh-Hans
  QString traditional; // zh-Hant
  QString korean;      // ko

  bool isEmpty() const {
    return reading.isEmpty() && english.isEmpty() && simplified.isEmpty() &&
           traditional.isEmpty() && korean.isEmpty();
  }
  // The Chinese name: the simplified one where there is one, else the
  // traditional one.
  QString chinese() const { return simplified.isEmpty() ? traditional : simplified; }
  bool operator==(const StopTranslations &) const = default;
};

// What the side file holds for one entry of the fare file.
struct StopExtras {
  QString name; // the stop's name as the file writes it, for its reader
  StopTranslations names;
  std::map<int, int> faresAbove40; // ticket number 41..150 -> adult fare
  std::map<int, int> childFares;   // ticket number 1..150 -> child fare
  bool operator==(const StopExtras &) const = default;
};

// The side file of a route: per entry (1..301) of its fare file.
struct RouteExtras {
  std::map<int, StopExtras> stops;

  // The entry's extras; nullptr when the file has none for it.
  const StopExtras *stop(int entry) const;
  bool operator==(const RouteExtras &) const = default;
};

// A fault of a side file: where it is (1-based line and column, the column
// counted in fields of the row; 0 when the fault is not in one field) and
// what it is.
struct SideFileError {
  int line = 0;
  int column = 0;
  QString message;

  // "line 3, column 5: …" in the program's language.
  QString text() const;
  bool operator==(const SideFileError &) const = default;
};

// The side file beside a route's fare file: UTF-8 CSV (RFC 4180), comment
// lines starting with "#", a header row naming the columns, then one row an
// entry. Columns: entry (required), name, the languages ja-Hrkt, en,
// zh-Hans, zh-Hant and ko, fare41 … fare150 (adult fares of ticket numbers
// above 40) and child1 … child150 (child fares). An empty cell is no value.
namespace RouteSideFile {

constexpr int MaxEntries = 301;
constexpr int MaxTicketNumber = 150;
constexpr int MaxFare = 32767;

// The child fare by the common rule: half the adult fare, rounded up to
// 10 yen (160 -> 80, 170 -> 90, 210 -> 110); a fare below zero stays.
int childFareByRule(int adult);

// "120lcd.csv" for route key "120".
QString fileName(const QString &routeKey);
// The side file beside a fare file: "/d/120.hy3" -> "/d/120lcd.csv".
QString pathBeside(const QString &fareFilePath);

// The language columns in the order they are written.
QStringList languageColumns();

Expected<RouteExtras, SideFileError> parse(const QByteArray &utf8);
// The file's bytes: the comment line, the header of the columns in use
// and one row an entry, in entry order; CRLF line ends, no byte order mark.
QByteArray write(const RouteExtras &extras);

// The side file at path: empty extras when there is none; its fault
// otherwise (a file that cannot be read is a fault of line 0).
Expected<RouteExtras, SideFileError> load(const QString &path);

} // namespace RouteSideFile

} // namespace soratobi
