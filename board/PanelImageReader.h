#pragma once

#include "common/Error.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

namespace soratobi {

// Reads a user's panel picture (BMP, GIF or JPEG) and names a failure by
// the board's error numbers: 53 file not found, 76 path not found, 75 path
// or file access error, 481 not a usable picture, 7 too large for memory.
class PanelImageReader {
public:
  // Pictures whose decoded pixels would take more than maxBytes are
  // refused before decoding (error 7).
  static constexpr int64_t DefaultMaxBytes = int64_t(64) * 1024 * 1024;

  struct Result {
    QImage image;
    std::optional<Error> error;
    bool ok() const { return !error; }
  };

  explicit PanelImageReader(int64_t maxBytes = DefaultMaxBytes) : maxBytes_(maxBytes) {}

  Result read(const QString &path) const;
  Result readData(const QByteArray &data) const;

private:
  int64_t maxBytes_;
};

} // namespace soratobi
