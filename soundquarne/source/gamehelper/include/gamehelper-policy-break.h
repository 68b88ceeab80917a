// The policy-break events as the shop station shows them, with their
// musics tested against the music database, and the save of a
// policy-break result through the game server.
#ifndef GAMEHELPER_POLICY_BREAK_H
#define GAMEHELPER_POLICY_BREAK_H

#include <cstdint>

enum { kPolicyBreakSlots = 3, kCollaborationRows = 9 };

struct PolicyBreakSlot {
  int32_t music_id;  // -1 when no music of the event has this no
  int32_t point;     // 0 then
};

struct PolicyBreakEntry {
  int32_t id;
  int32_t target_id;
  uint32_t start_time, end_time;  // seconds
  int32_t max_point;
  int32_t music_count;
  PolicyBreakSlot slots[kPolicyBreakSlots];  // slot k: the music whose no is k
};

// The events shown: consecutive indexes from 0 whose entry can be read.
int32_t CountPolicyBreakEntries();
// False for an index past the events, an event without id or target, or
// one with a music that is missing or has no playable chart. Musics whose
// no lies outside 0..2 are left out. Every out argument may be null; next
// music is left as it was when no slot qualifies.
bool GetPolicyBreakEntry(int32_t index, PolicyBreakEntry *out, int32_t *out_value,
                         int32_t *out_energy, int32_t *out_next_music);

// The power the player holds for the entry's target becomes `energy`;
// false when the entry or its target's power is not there.
bool SetPolicyBreakEnergy(int32_t index, int32_t energy);

// How the save reaches the request machine; the shell installs it.
// Without it nothing is queued.
struct PolicyBreakSaveHooks {
  bool (*start)(const int32_t values[2]);  // {event id, value}; queued
  int32_t (*state)();                      // 1 running, 0 done, 0xffff failed
  // The answer's two numbers, the second the event's new exp; null before.
  const int32_t *(*result)();
};
void SetPolicyBreakSaveHooks(const PolicyBreakSaveHooks *hooks);

// Selects the event and queues its save for an entered player; whether it
// was queued.
bool StartPolicyBreakSave(int32_t index, int32_t value);
// StartPolicyBreakSave, then true.
bool RequestPolicyBreakSave(int32_t index, int32_t value);
// 0xffff when no save was queued or it failed, 1 while it runs, 0 once
// done: the new exp is then the selected event's and goes to out_value.
int32_t PollPolicyBreakSave(int32_t *out_value);
// False while the save runs; then true, with done telling success.
bool UpdatePolicyBreakSave(uint8_t *out_done, int32_t *out_value);

// The sprite names of the policy-break targets' logos and characters; ""
// outside 0..8.
const char *GetCollaborationLogoSprite(int32_t index);
const char *GetCollaborationCharaSprite(int32_t index);

#endif
