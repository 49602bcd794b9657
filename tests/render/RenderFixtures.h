#pragma once

#include "app/Simulator.h"
#include "render/FrameSink.h"
#include "sound/WavData.h"
#include "trip/TripAction.h"
#include "trip/TripScript.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QString>

#include <vector>

namespace soratobi {

// The frames and the sound track of a render, kept in memory.
class MemoryFrameSink : public FrameSink {
public:
  std::optional<QString> begin(QSize size, int fps) override {
    this->size = size;
    this->fps = fps;
    return std::nullopt;
  }
  std::optional<QString> addFrame(const QImage &frame) override {
    frames.push_back(frame);
    return std::nullopt;
  }
  std::optional<QString> finish(const WavData &sound) override {
    track = sound;
    finished = true;
    return std::nullopt;
  }
  QSize size;
  int fps = 0;
  std::vector<QImage> frames;
  WavData track;
  bool finished = false;
};

// The sample data of the build tree (routes 3 and 120, their announcements,
// the chimes and the first start's settings).
inline QString buildSampleData() {
  return qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/data");
}

inline TripScript parsedScript(const QByteArray &json) {
  auto parsed = TripScript::parse(json);
  if (auto *error = std::get_if<TripScriptError>(&parsed))
    qFatal("script refused: %s", qPrintable(error->text()));
  return std::get<TripScript>(std::move(parsed));
}

inline QByteArray imageHash(const QImage &image) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (int y = 0; y < image.height(); ++y)
    hash.addData(
        QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4));
  return hash.result();
}

} // namespace soratobi
