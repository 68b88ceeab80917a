// What the crew select's sources share inside the scene.
#ifndef SCENE_CREW_LOCAL_H
#define SCENE_CREW_LOCAL_H

#include <cstdint>

#include "ui-sound-output.h"

namespace crewselect {

// Gathers package, bank and clip constants in one namespace, with a voice helper for bank 3.
constexpr int32_t kCrewSelectPackage = 114, kCrewSelectLanguagePackage = 115, kCrewIconPackage = 116,
                  kCrewStatusPackage = 121, kCrewTitlePackage = 8;
constexpr int32_t kCrewPackageStage = 5;
constexpr int32_t kCrewSoundBank = 3;
constexpr const char *kSubCrewSlotLayers[] = {"sub1", "sub2", "sub3", "sub4"};
constexpr const char *kStatusClip = "cs_status_sub_usr";

// Stays silent while there is no sound output, so callers need no test of their own.
inline void PlayCrewSelectVoice(int32_t voice) {
  if (const UiSoundOutput *sound = GetUiSoundOutput()) sound->playVoice(kCrewSoundBank, voice, false);
}

}  // namespace crewselect

#endif
