#pragma once

#include "route/RouteSideFile.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace soratobi {

// The child fare by the common rule: half the adult fare, rounded up to
// 10 yen (160 -> 80, 170 -> 90, 210 -> 110). A fare below zero has no
// child fare of its own and stays as it is.
int childFareByRule(int adult);

// The languages the next stop is shown in, in the order they take turns.
enum class LcdLanguage { Japanese, English, Chinese, Korean };

// The next stop's names in every language the board shows; empty where the
// route has none.
struct LcdStopNames {
  QString japanese;
  QString reading;
  QString english;
  QString chinese;
  QString korean;
  bool chineseIsTraditional = false; // the route has only a traditional name

  static LcdStopNames of(const QString &name, const StopTranslations &t);
  // The name in language (the Japanese name for Japanese).
  QString in(LcdLanguage language) const;
  bool operator==(const LcdStopNames &) const = default;
};

// The languages taking turns on the next-stop band: Japanese first, then
// every other language that has a name, each for dwellMs, round and round
// from the moment the stop was shown.
class LanguageRotation {
public:
  static constexpr qint64 DefaultDwellMs = 5000;

  explicit LanguageRotation(qint64 dwellMs = DefaultDwellMs);

  void setDwellMs(qint64 dwellMs);
  qint64 dwellMs() const { return dwellMs_; }
  // A new stop: the turns start again at atMs with Japanese.
  void start(const LcdStopNames &names, qint64 atMs);

  QList<LcdLanguage> languages() const { return languages_; }
  LcdLanguage at(qint64 ms) const;
  // When the language shown at ms gives way; -1 when it never does.
  qint64 nextChange(qint64 ms) const;
  qint64 startedAt() const { return startMs_; }
  // When the language shown at ms came up.
  qint64 shownSince(qint64 ms) const;

private:
  qint64 dwellMs_;
  qint64 startMs_ = 0;
  QList<LcdLanguage> languages_{LcdLanguage::Japanese};
};

// The fare table's pages: perPage fares a page, each page dwellMs, from the
// moment the stop was shown.
struct FarePaging {
  static constexpr qint64 DefaultDwellMs = 5000;

  static int pageCount(int fares, int perPage);
  // The 0-based page shown at ms for a table shown since startMs.
  static int pageAt(int fares, int perPage, qint64 startMs, qint64 ms,
                    qint64 dwellMs = DefaultDwellMs);
  // "1/3"; empty when the table has one page.
  static QString mark(int page, int pages);
  // When the page shown at ms turns; -1 when there is only one.
  static qint64 nextChange(int fares, int perPage, qint64 startMs, qint64 ms,
                           qint64 dwellMs = DefaultDwellMs);
};

// How a text wider than its band is shown: narrowed down to minScale, and
// when narrowing is not enough, scrolled through at its narrowest. The
// scrolled text stands still for a moment at its start, then moves left at
// speed (band widths a second are not used: pixels a second of the band),
// and comes round again after a gap.
struct TextFit {
  double scale = 1.0;  // the horizontal scale of the text
  double offset = 0.0; // how far the text has moved left, in band pixels
  bool scrolls = false;
  // The width of the scrolled text and its gap, for drawing it again behind.
  double period = 0.0;

  static constexpr double MinScale = 0.6;
  static constexpr qint64 PauseMs = 1500;

  static TextFit of(double textWidth, double bandWidth, qint64 msShown, double pixelsPerSecond,
                    double minScale = MinScale);
};

} // namespace soratobi
