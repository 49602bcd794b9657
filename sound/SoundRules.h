#pragma once

#include <QLatin1String>
#include <QString>

#include <array>

namespace soratobi {

// The names SoundPlayer::playSoundFile goes by, the same for every player:
// the channel an alias names and the kind of sound a path's ending chooses.
namespace SoundRules {

enum class Kind { None, Wav, Midi };

// "S1".."S4" in any case: 0..3; any other alias: -1.
inline int channelOf(const QString &alias) {
  static const std::array<QLatin1String, 4> names{QLatin1String("S1"), QLatin1String("S2"),
                                                  QLatin1String("S3"), QLatin1String("S4")};
  for (size_t i = 0; i < names.size(); ++i)
    if (alias.compare(names[i], Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}

// The last three characters, upper-cased and trimmed: "WAV" or "MID".
inline Kind kindOf(const QString &path) {
  const QString ending = path.right(3).toUpper().trimmed();
  if (ending == QLatin1String("WAV"))
    return Kind::Wav;
  if (ending == QLatin1String("MID"))
    return Kind::Midi;
  return Kind::None;
}

} // namespace SoundRules

} // namespace soratobi
