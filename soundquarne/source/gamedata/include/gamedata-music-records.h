// What the music records answer beyond their table: the status word bits
// that decide whether a chart can be chosen, the wait of the record reset
// for the common data, the ZEMTRA value of a chart and the event folder
// table of 64 songs in 8 phases.
#ifndef GAMEDATA_MUSIC_RECORDS_H
#define GAMEDATA_MUSIC_RECORDS_H

#include <cstdint>

#include "gamedata-records.h"

// Status word bits.
constexpr uint32_t kChartClosed = 0x80000000u;
constexpr uint32_t kChartCappedStage1 = 0x1;   // above the current cap, within stage 1's
constexpr uint32_t kChartCatalogState3 = 0x2;
constexpr uint32_t kChartCatalogState2 = 0x4;
constexpr uint32_t kChartNeedsEntry = 0x8;     // open for entered players, none entered
constexpr uint32_t kChartCappedStage2 = 0x10;  // above stage 1's cap, within stage 2's

// The record reset waits for a running common request: at most 30000 ms
// of this clock, 16 ms a pass, one step of the request machine each pass.
struct CommonWaitHooks {
  uint64_t (*now_ms)();
  void (*sleep_ms)(uint32_t ms);
  void (*update_requests)();
};
// Null restores the platform clock, a real sleep and no request machine.
void SetCommonWaitHooks(const CommonWaitHooks *hooks);

// floor(level number x C[clear mark] x G[grade] x floor(score / 10000) /
// 5000000); 0 for the generated musics and for unknown musics.
uint32_t ComputeZemtraValue(int32_t music_id, int32_t difficulty, uint32_t score, int32_t grade,
                            int32_t clear_mark);

// The profile's entered flag and full blaster energy (above 9999); false
// without a profile object.
bool IsPlayerEntered();
bool IsBlasterEnergyFull();
bool IsLevelCapExemptMusic(int32_t music_id);  // 840, 1219

struct EventFolderEntry {
  int32_t phase;  // 1..8; 0 for entry 0
  int32_t music_id;
  const char *image;
  const char *clear_image;  // null for none
  int32_t tier;             // 0..2
  int32_t required_phase;   // 0: none
};

enum { kEventFolderEntries = 65 };

// Entry 1..64 of the music; null for none or an id outside 0..1535.
const EventFolderEntry *FindEventFolderEntryByMusic(int32_t music_id);
// The table's row of entry 0..64, playable or not; null outside.
const EventFolderEntry *GetEventFolderRecord(int32_t entry);
// The entry when some difficulty of its music is playable, else null.
const EventFolderEntry *GetEventFolderEntry(int32_t entry);
bool IsEventFolderEntryUnlocked(int32_t entry);
int32_t GetCurrentEventFolderPhase();
bool IsEventFolderEntryOutsidePhase(int32_t entry);
int32_t GetEventFolderPhaseId(int32_t phase);     // 95..102, else -1
// The phase a music-select folder shows: 1..8 for folders 95..102, else 0
// (no phase of its own: every phase or no event folder at all).
int32_t GetEventFolderGroup(int32_t folder_id);
int32_t GetEventFolderPhaseGroup(int32_t phase);  // 1..3, else 0
int32_t EventFolderPhaseFromCode(char code);      // 1..8, else 0

#endif
