// The event dimension list's page table and the progress rules over the
// store's event data: a chart is cleared when its record value is 2; a
// group's reached step and a track's reachable difficulty follow the
// clears.
#include <algorithm>

#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "musicselect-dimension-list.h"

namespace {

constexpr int32_t kClearedValue = 2, kShownStepParam = 38, kTopDifficulty = 4, kSkippedDifficulty = 3;

const int32_t kPages[kDimensionPages][kDimensionCells] = {
    {1, 2, 3, 4, -3, 5, 6, 7, 8},         {0, 0, 0, 9, -2, 10, 0, 0, 0},
    {11, 12, 13, 14, 19, 15, 16, 17, 18}, {20, 21, 22, 26, 28, 27, 23, 24, 25},
    {29, 30, 31, 35, 0, 36, 32, 33, 34},  {38, 39, 40, 41, 37, 42, 43, 44, 45},
    {0, 46, 0, 0, 49, 0, 47, 0, 48},      {50, 54, 51, 56, 0, 57, 52, 55, 53},
    {58, 0, 59, 62, 64, 63, 60, 0, 61},
};

// The limit lowered to below the first difficulty up to it (skipping the
// fourth) that the test fails; from maximum it falls past the fourth.
int32_t lowered(int32_t limit, bool (*holds)(int32_t, int32_t), int32_t value) {
  for (int32_t k = 0; k <= limit; ++k) {
    if (k == kSkippedDifficulty || holds(value, k)) continue;
    return k == kTopDifficulty ? k - 2 : k - 1;
  }
  return limit;
}

bool group_cleared(int32_t group, int32_t difficulty) {
  for (int32_t n = 1; n < kEventFolderEntries; ++n) {
    const EventFolderEntry *e = GetEventFolderEntry(n);
    if (e && e->phase == group && !IsDimensionChartCleared(e->music_id, difficulty)) return false;
  }
  return true;
}

}  // namespace

bool IsDimensionChartCleared(int32_t music_id, int32_t difficulty) {
  return GetMusicRecordValue(music_id, difficulty) == kClearedValue;
}

int32_t GetDimensionPageCell(int32_t page, int32_t cell) {
  if (page < 0 || page >= kDimensionPages || cell < 0 || cell >= kDimensionCells) return 0;
  return kPages[page][cell];
}

int32_t GetReachableDifficulty(int32_t group, int32_t step) {
  int32_t limit = kTopDifficulty;
  for (int32_t n = 1; n < kEventFolderEntries; ++n) {
    const EventFolderEntry *e = GetEventFolderEntry(n);
    if (!e || e->phase != group) continue;
    if (e->required_phase != 0) limit = lowered(limit, group_cleared, e->required_phase);
    if (e->tier < step) limit = lowered(limit, IsDimensionChartCleared, e->music_id);
  }
  return limit < 0 ? kNoReachableDifficulty : limit;
}

int32_t GetEventGroupStep(int32_t group) {
  int32_t highest = 0, lowest_open = -1;
  for (int32_t n = 1; n < kEventFolderEntries; ++n) {
    const EventFolderEntry *e = GetEventFolderEntry(n);
    if (!e || e->phase != group) continue;
    highest = std::max(highest, e->tier);
    if (!IsDimensionChartCleared(e->music_id, 0) && (lowest_open < 0 || e->tier < lowest_open)) lowest_open = e->tier;
  }
  return lowest_open < 0 ? highest : std::min(highest, lowest_open);
}

int32_t GetEventGroupShownStep(int32_t group) { return GetPlayerMainParam(kShownStepParam + group) - 1; }

void SetEventGroupShownStep(int32_t group, int32_t step) { SetPlayerMainParam(kShownStepParam + group, step + 1); }

int32_t GetDimensionFolderPage(int32_t folder_id) {
  int32_t group = GetEventFolderGroup(folder_id);
  for (int32_t page = 0; page < kDimensionPages; ++page)
    for (int32_t cell : kPages[page]) {
      if (cell <= 0) continue;
      const EventFolderEntry *e = GetEventFolderEntry(cell);
      if (e && e->phase == group) return page;
      break;
    }
  return 0;
}
