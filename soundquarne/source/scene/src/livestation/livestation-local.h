// What the live station's sources share inside the scene.
#ifndef SCENE_LIVESTATION_LOCAL_H
#define SCENE_LIVESTATION_LOCAL_H

#include <cstdint>

#include "tl2d-layer.h"
#include "ui-kazari-font.h"
#include "ui-sound-output.h"

namespace livestation {

// Gives the live station's sources one set of package and sound numbers, a voice call that does
// nothing without a sound output, and one way to bind a text to a layer's placeholder.
constexpr int32_t kStationPackage = 262, kStationDiscLevelPackage = 178;
constexpr int32_t kStationSoundBank = 3;
constexpr int32_t kStationMoveVoice = 19, kStationJumpVoice = 84;

inline void PlayStationVoice(int32_t voice) {
  if (const UiSoundOutput *sound = GetUiSoundOutput()) sound->playVoice(kStationSoundBank, voice, false);
}

// The text starts empty and white with fit to width off, so a caller that wants fitting has to
// turn it on after this call.
inline void SetupStationText(CULKazariFontMcOff *text, TL2D::CLayerBase *layer, const char *path, int32_t priority,
                             int32_t alignment) {
  static const float kWhite[4] = {1, 1, 1, 1};
  text->Setup(priority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
  text->SetLayer(layer);
  text->SetPlaceholderPath(path);
  text->SetAlignment(alignment);
  text->SetFitToWidth(false);
}

}  // namespace livestation

#endif
