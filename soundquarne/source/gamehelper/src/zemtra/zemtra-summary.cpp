// The top-50 summary: the 50 best chart values in music id and difficulty
// order of discovery (an equal value goes after those already there), the
// keys and values written to parameter lists (4, 4) and (4, 5), and the
// total, 50th value, step and class written to the profile.
#include <cstring>

#include "charts/chart-record.h"
#include "gamehelper-charts.h"
#include "gamehelper-zemtra.h"

namespace {

constexpr int32_t kZemtraParamType = 4;
constexpr int32_t kZemtraKeyList = 4;
constexpr int32_t kZemtraValueList = 5;

struct ZemtraSlot {
  int32_t key;
  uint32_t value;
};

// Slots stay ordered best first; a value that beats none is left out.
void insert_slot(ZemtraSlot (&slots)[kZemtraTopCount], int32_t key, uint32_t value) {
  int32_t at = 0;
  while (at < kZemtraTopCount && slots[at].value >= value) ++at;
  if (at == kZemtraTopCount) return;
  std::memmove(&slots[at + 1], &slots[at], sizeof slots[0] * (size_t)(kZemtraTopCount - 1 - at));
  slots[at] = {key, value};
}

void store_list(int32_t list_id, const int32_t (&values)[kZemtraTopCount]) {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  PlayerParamData *list = params ? params->GetList(kZemtraParamType, list_id) : nullptr;
  if (!list) return;
  for (int32_t i = 0; i < kZemtraTopCount; ++i) list->SetValue(i, values[i]);
}

}  // namespace

PlayerInfoData *UpdateZemtraSummary() {
  CPlayerInfoGameData *info = GetPlayerInfoGameData();
  if (!info) return nullptr;
  ZemtraSlot slots[kZemtraTopCount] = {};
  for (int32_t id = 0; id < kMusicIdCount; ++id) {
    if (!FindMusicInfo(id)) continue;
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      const MusicRecordData *record = chart_record(id, d);
      if (!record || record->music_id != id || record->GetZemtraValue() <= 0) continue;
      insert_slot(slots, id * 10 + d, (uint32_t)record->GetZemtraValue());
    }
  }
  int32_t keys[kZemtraTopCount], values[kZemtraTopCount];
  uint32_t total = 0;
  for (int32_t i = 0; i < kZemtraTopCount; ++i) {
    keys[i] = slots[i].key;
    values[i] = (int32_t)slots[i].value;
    total += slots[i].value;
  }
  store_list(kZemtraKeyList, keys);
  store_list(kZemtraValueList, values);
  PlayerInfoData *profile = info->GetPlayerInfoRecord();
  profile->zemtra_total = total;
  profile->zemtra_threshold = slots[kZemtraTopCount - 1].value;
  profile->zemtra_step = GetZemtraStep(total);
  profile->zemtra_class = GetZemtraClass(profile->zemtra_step);
  return profile;
}
