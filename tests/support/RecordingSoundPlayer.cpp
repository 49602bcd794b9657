/*
 * Writes each sound request as one line of text and counts speeches.
 */
#include "tests/support/RecordingSoundPlayer.h"

#include <QFileInfo>

namespace soratobi {

void RecordingSoundPlayer::playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                                         int pauseMs) {
  QString call = alias + QLatin1Char(' ') +
                 (path.isEmpty() ? QStringLiteral("-") : QFileInfo(path).fileName());
  if (wait == SoundWait::UntilEnd)
    call += QStringLiteral(" wait");
  // Added for nonzero pauses only: 200 gives "S2 step.wav +200ms".
  if (pauseMs != 0)
    call += QStringLiteral(" +%1ms").arg(pauseMs);
  played << call;
}

// Speech does not end by itself: speechPlaying stays true until stopSpeech.
bool RecordingSoundPlayer::playSpeech(const QByteArray &, int) {
  ++speeches;
  speaking_ = true;
  return true;
}

} // namespace soratobi
