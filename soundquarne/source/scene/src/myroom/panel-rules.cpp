// The my room's panel rules that need no screen: the panel list, the
// explanation texts, the cursor's step over panels that cannot be chosen,
// and the shop's days.
#include <cstdio>
#include <ctime>

#include "myroom/myroom-local.h"
#include "scene-myroom.h"
#include "tl2d-guide-text.h"

namespace myroom {

// Supplies the my room with panel kinds, guide texts, cursor steps and the shop's date range,
// using only the arguments, the texts and the local time zone.
constexpr int32_t kPlayGuideText = 16, kCrewGuideText = 17, kAppealCardGuideText = 18;
constexpr uint32_t kDaySeconds = 86400;
constexpr char16_t kShopText[] = u"[f:0][sz:21][c:ffffff]LIVE ENERGYを消費して[br:5]様々なアイテムをゲットできます";

}  // namespace myroom

std::tm myroom::LocalDay(uint32_t seconds) {
  const time_t at = static_cast<time_t>(seconds);
  std::tm local = {};
  localtime_r(&at, &local);
  return local;
}

// The end is exclusive: an end at local midnight of the 10th gives the 9th as the last day.
std::tm myroom::LastLocalDay(uint32_t end) { return LocalDay(end - kDaySeconds); }

using namespace myroom;

const char *GetMyRoomPanelText(int32_t kind) {
  switch (kind) {
    case kPanelPlay:
      return CurrentGuideText(kPlayGuideText);
    case kPanelCrew:
      return CurrentGuideText(kCrewGuideText);
    case kPanelAppealCard:
      return CurrentGuideText(kAppealCardGuideText);
    case kPanelShop: return GraphicUtility::JapaneseText(kShopText);
    default:
      return "";
  }
}

std::vector<int32_t> BuildMyRoomPanelKinds(bool shopOpen) {
  // Play stays at index 0, the place StepMyRoomCursor falls back to.
  std::vector<int32_t> kinds = {kPanelPlay, kPanelCrew, kPanelAppealCard};
  if (shopOpen) kinds.push_back(kPanelShop);
  return kinds;
}

int32_t StepMyRoomCursor(int32_t cursor, int32_t step, const int32_t *states, int32_t count) {
  if (count <= 0 || step == 0) return cursor;
  int32_t next = cursor;
  for (int32_t tries = 0; tries < count; ++tries) {
    // Adding count keeps a leftward step in range, as % keeps the sign: cursor 0, step -1, count 4
    // gives (-1 + 4) % 4 = 3.
    next = ((next + step) % count + count) % count;
    if (states[next] == kPanelSelectable) return next;
  }
  // Reached when no visited panel was selectable.
  return 0;
}

void FormatShopDays(uint32_t start, uint32_t end, char *out, size_t size) {
  const std::tm first = LocalDay(start);
  const std::tm last = LastLocalDay(end);
  // tm_mon counts from 0, hence the + 1. Output longer than size is cut off.
  std::snprintf(out, size, GraphicUtility::JapaneseText(u"%02d.%02d～%02d.%02d"), first.tm_mon + 1, first.tm_mday,
                last.tm_mon + 1, last.tm_mday);
}
