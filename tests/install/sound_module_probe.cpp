// sound_module_probe PROGRAM_DIR WAV
// Plays WAV synchronously through the program's sound player, looking for
// the sound module as the program does when it runs from PROGRAM_DIR, and
// prints the module file loaded. Fails when no module was loaded or the
// sound did not last its length (it did not really play).
#include "common/EventLoopWait.h"
#include "sound/DeferredSoundPlayer.h"
#include "sound/WavData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace soratobi;

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: sound_module_probe PROGRAM_DIR WAV\n");
    return 2;
  }
  QFile file(args[2]);
  const std::optional<WavData> wav =
      file.open(QIODevice::ReadOnly) ? WavData::fromWav(file.readAll()) : std::nullopt;
  if (!wav) {
    std::fprintf(stderr, "sound_module_probe: %s is not a WAV file\n", qPrintable(args[2]));
    return 2;
  }
  EventLoopWait wait;
  DeferredSoundPlayer player(wait, DeferredSoundPlayer::defaultModules(args[1]));
  QElapsedTimer t;
  t.start();
  player.playSoundFile(args[2], QStringLiteral("S1"), SoundWait::UntilEnd, 0);
  const qint64 elapsed = t.elapsed();
  if (player.state() != DeferredSoundPlayer::State::Loaded) {
    std::fprintf(stderr, "sound_module_probe: no sound module loaded\n");
    return 1;
  }
  if (elapsed < qint64(wav->seconds() * 1000) - 5) {
    std::fprintf(stderr, "sound_module_probe: the sound ended after %lld ms, before its end\n",
                 elapsed);
    return 1;
  }
  std::printf("%s\n", qPrintable(player.moduleFile()));
  return 0;
}
