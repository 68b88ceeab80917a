// What the my room's sources share inside the scene.
#ifndef SCENE_MYROOM_LOCAL_H
#define SCENE_MYROOM_LOCAL_H

#include <cstdint>
#include <ctime>

#include "tl2d-guide-text.h"

namespace myroom {

constexpr int32_t kRoomSoundBank = 3;

// The guide text in the cabinet's text language.
inline const char *CurrentGuideText(int32_t id) {
  return GraphicUtility::GetGuideText(id, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
}

// The local date of a time, and the last whole day of a span ending at
// `end` (the day before it), as the shop's and the festival's days show.
std::tm LocalDay(uint32_t seconds);
std::tm LastLocalDay(uint32_t end);

}  // namespace myroom

#endif
