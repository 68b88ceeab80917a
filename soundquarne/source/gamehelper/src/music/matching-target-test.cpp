// What the game helpers ask of music select, which lives above this floor:
// the matching target test and the event folder's panel grid, both
// installed by the shell.
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"

namespace {

constexpr int32_t kGridPages = 9, kGridCells = 9, kOwnedValue = 2;

bool (*g_matching_target_test)(int32_t);
int32_t (*g_grid_cell)(int32_t page, int32_t cell);

}  // namespace

void SetMatchingTargetTest(bool (*test)(int32_t music_id)) { g_matching_target_test = test; }

bool IsMatchingTargetMusic(int32_t music_id) {
  return g_matching_target_test && g_matching_target_test(music_id);
}

void SetOmegaPanelGrid(int32_t (*cell)(int32_t page, int32_t cell)) { g_grid_cell = cell; }

bool IsOmegaPhaseComplete(int32_t phase_key, int32_t difficulty) {
  if (phase_key == 0) return true;
  if (!g_grid_cell) return false;
  for (int32_t page = 0; page < kGridPages; ++page)
    for (int32_t cell = 0; cell < kGridCells; ++cell) {
      int32_t entry = g_grid_cell(page, cell);
      const EventFolderEntry *e = entry > 0 ? GetEventFolderEntry(entry) : nullptr;
      if (!e || e->phase != phase_key || !FindMusicInfo(e->music_id)) continue;
      if (GetMusicRecordValue(e->music_id, difficulty) != kOwnedValue) return false;
    }
  return true;
}
