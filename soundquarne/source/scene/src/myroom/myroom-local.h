// What the my room's sources share inside the scene.
#ifndef SCENE_MYROOM_LOCAL_H
#define SCENE_MYROOM_LOCAL_H

#include <cstdint>

#include "tl2d-guide-text.h"

namespace myroom {

constexpr int32_t kRoomSoundBank = 3;

// The guide text in the cabinet's text language.
inline const char *CurrentGuideText(int32_t id) {
  return GraphicUtility::GetGuideText(id, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
}

}  // namespace myroom

#endif
