#pragma once

#include <QString>

#include <optional>

namespace soratobi {

struct WavData;

// Writes a sound track as a WAVE file straight from its samples, without a
// second copy of it in memory, and puts it in place only once it is whole.
// The failure's text (a full disk told as such), or nothing.
std::optional<QString> writeWavFile(const QString &path, const WavData &sound);

} // namespace soratobi
