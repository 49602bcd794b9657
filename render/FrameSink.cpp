/*
 * Gives a sink its default behaviour: a frame's work runs at once on the calling thread, early
 * sound samples are passed over, and a track in a WAVE file is read whole into memory and handed
 * to finish().
 */
#include "render/FrameSink.h"

#include "sound/WavData.h"

#include <QCoreApplication>
#include <QFile>

namespace soratobi {

namespace {

// Lends its name to tr() as the translation context.
class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

} // namespace

// By value: the sinks that hand frames to workers keep the work.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
std::optional<QString> FrameSink::addFrameFrom(FrameWork make) { return addFrame(make()); }

std::optional<QString> FrameSink::addSound(const int16_t *, qint64) { return std::nullopt; }

std::optional<QString> FrameSink::finishWithTrack(const QString &wavPath) {
  QFile file(wavPath);
  if (!file.open(QIODevice::ReadOnly))
    return RenderText::tr("cannot read %1: %2").arg(wavPath, file.errorString());
  const std::optional<WavData> track = WavData::fromWav(file.readAll());
  if (!track)
    return RenderText::tr("cannot read %1: %2").arg(wavPath, QStringLiteral("WAVE"));
  return finish(*track);
}

} // namespace soratobi
