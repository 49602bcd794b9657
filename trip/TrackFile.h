#pragma once

#include "common/Error.h"
#include "common/Expected.h"
#include "trip/PositionRules.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace soratobi {

// A recorded track: its fixes in the order of the recording, each stamped
// with milliseconds from the track's first fix.
struct Track {
  std::vector<Fix> fixes;
  // NMEA sentences left out for a wrong checksum.
  int badChecksums = 0;
};

namespace TrackFile {

// No track file is read past this size; a larger one is refused by its
// size before any of it is read.
constexpr qint64 MaxBytes = 64 * 1024 * 1024;

// A GPX file's track and route points (trkpt, rtept; waypoints alone when
// there are none). Points without a time come a second after the one
// before.
Expected<Track> parseGpx(const QByteArray &bytes);
// NMEA 0183 sentences, one a line: the positions of RMC (with status A)
// and GGA (with a fix) sentences of any talker. A sentence whose checksum
// is wrong is left out and counted; one without a checksum is taken.
Expected<Track> parseNmea(const QByteArray &bytes);
// The file at path, GPX or NMEA by its content.
Expected<Track> read(const QString &path);

// A latitude and longitude both in range.
bool valid(GeoPoint p);

} // namespace TrackFile

// A recorded track played at a speed: the fixes whose time has come.
class TrackPlayback {
public:
  TrackPlayback(Track track, int speed);
  // The fixes due at elapsedMs (from the start of the play) not given yet.
  std::vector<Fix> due(qint64 elapsedMs);
  // When the next fix is due, if any is left.
  std::optional<qint64> nextDueMs() const;
  bool finished() const { return next_ >= track_.fixes.size(); }
  int speed() const { return speed_; }

private:
  Track track_;
  int speed_ = 1;
  size_t next_ = 0;
};

// gpsd's JSON protocol: the line that asks for reports, and the position a
// report line gives (a TPV report with a 2D or 3D fix), if any.
namespace Gpsd {
QByteArray watchCommand();
std::optional<GeoPoint> position(const QByteArray &line);
// Longest line taken from gpsd; a longer one is dropped.
constexpr qsizetype MaxLine = 16 * 1024;
} // namespace Gpsd

} // namespace soratobi
