// The sound module: SdlSoundPlayer behind the factory of SoundModule.h.
#include "sound/SoundModule.h"

#include "sound/SdlSoundPlayer.h"

namespace soratobi {

extern "C" Q_DECL_EXPORT SoundPlayer *soratobi_sound_module_create(std::uint32_t abi,
                                                                   UiWait *wait) {
  if (abi != SoundModuleAbi || !wait)
    return nullptr;
  return new SdlSoundPlayer(*wait);
}

} // namespace soratobi
