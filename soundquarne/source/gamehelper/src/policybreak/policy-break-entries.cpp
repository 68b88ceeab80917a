// The station's view of the policy-break events. An event is shown only
// when every music it names can be played; one that cannot hides itself
// and every event after it, since the station counts from the first.
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-policy-break.h"

namespace {

bool is_playable_music(int32_t music_id) {
  return FindMusicInfo(music_id) && IsAnyDifficultyPlayable(music_id);
}

// Slots without a music keep music -1 and point 0.
bool fill_slots(const PolicyBreakEvent &event, PolicyBreakSlot slots[kPolicyBreakSlots]) {
  for (int32_t k = 0; k < kPolicyBreakSlots; ++k) slots[k] = PolicyBreakSlot{-1, 0};
  for (const PolicyBreakMusic &music : event.musics) {
    if (music.music_id != -1 && !is_playable_music(music.music_id)) return false;
    if (music.no < 0 || music.no >= kPolicyBreakSlots) continue;
    slots[music.no] = PolicyBreakSlot{music.music_id, music.point};
  }
  return true;
}

// The first music above the exp, or the highest one once the exp reached it.
const PolicyBreakSlot *pick_next_slot(const PolicyBreakSlot slots[kPolicyBreakSlots], int32_t max_point,
                                      int32_t exp) {
  for (int32_t k = 0; k < kPolicyBreakSlots; ++k) {
    bool picked = max_point <= exp ? slots[k].point == max_point : slots[k].point > exp;
    if (picked) return &slots[k];
  }
  return nullptr;
}

}  // namespace

bool GetPolicyBreakEntry(int32_t index, PolicyBreakEntry *out, int32_t *out_value, int32_t *out_energy,
                         int32_t *out_next_music) {
  CPolicyBreakGameData *data = GetPolicyBreakGameData();
  const PolicyBreakEvent *event = data ? data->GetEvent(index) : nullptr;
  if (!event || event->id == -1 || event->target_id == -1) return false;
  PolicyBreakEntry entry;
  entry.id = event->id;
  entry.target_id = event->target_id;
  entry.start_time = event->start_time;
  entry.end_time = event->end_time;
  entry.max_point = event->GetMaxPoint();
  entry.music_count = (int32_t)event->musics.size();
  if (!fill_slots(*event, entry.slots)) return false;
  const PolicyBreakEnergy *energy = data->FindEnergy(event->target_id);
  if (out) *out = entry;
  if (out_value) *out_value = event->exp;
  if (out_energy) *out_energy = energy ? energy->energy : 0;
  if (out_next_music) {
    const PolicyBreakSlot *next = pick_next_slot(entry.slots, entry.max_point, event->exp);
    if (next) *out_next_music = next->music_id;
  }
  return true;
}

int32_t CountPolicyBreakEntries() {
  int32_t count = 0;
  while (GetPolicyBreakEntry(count, nullptr, nullptr, nullptr, nullptr)) ++count;
  return count;
}

bool SetPolicyBreakEnergy(int32_t index, int32_t energy) {
  CPolicyBreakGameData *data = GetPolicyBreakGameData();
  const PolicyBreakEvent *event = data ? data->GetEvent(index) : nullptr;
  PolicyBreakEnergy *held = event ? data->FindEnergy(event->target_id) : nullptr;
  if (!held) return false;
  held->energy = energy;
  return true;
}
