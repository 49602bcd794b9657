#pragma once

#include <QtGlobal>

#include <cstdint>

namespace soratobi {

class SoundPlayer;
class UiWait;

// The interface of the sound module (soratobi_sound_sdl), the shared object
// that holds the SDL player so that the program itself does not link the
// audio libraries. The module exports one function, the factory below; the
// program loads it with QLibrary (DeferredSoundPlayer).

// The check value the factory is called with. It changes whenever
// SoundPlayer, UiWait or the factory change, and with Qt's major version
// (Qt types cross between the program and the module).
inline constexpr std::uint32_t SoundModuleAbi = (4U << 8) | QT_VERSION_MAJOR;

inline constexpr char SoundModuleFactoryName[] = "soratobi_sound_module_create";

// A new player that waits for synchronous sounds with wait (which must
// outlive it), owned by the caller and deleted through SoundPlayer's virtual
// destructor; nullptr when abi is not the module's own SoundModuleAbi.
extern "C" Q_DECL_EXPORT SoundPlayer *soratobi_sound_module_create(std::uint32_t abi, UiWait *wait);

using SoundModuleFactory = decltype(&soratobi_sound_module_create);

} // namespace soratobi
