// The crew roster: the record table (from crew_records.csv), the level
// table that indexes it, the per-crew rarity and kind, the rarity frames
// and the result-screen packages (from crew_result_packages.csv).
#include <cstring>

#include "gamehelper-crews.h"

namespace {

// Row 0 is a blank placeholder, which lets row number 0 mean "no record"; the included rows start
// at 1.
const CrewLevelInfo kCrewRecords[kCrewRecordRows] = {
    {0, 0, "", "", "", "", 0, 0},
#include "crew_records.inc"
};

struct CrewResultPackage {
  int32_t index;
  int32_t crew;  // -1: a picture no crew names
  const char *path;
};

const CrewResultPackage kCrewResultPackageRows[] = {
#include "crew_result_packages.inc"
};

// Indexed by crew id, like kCrewKind below. The values stay within 0 to 3, so the last entry of
// kRarityFrames is not reached through a crew.
const int8_t kCrewRarity[kCrewCount] = {
    0, 1, 3, 3, 3, 1, 3, 3, 1, 3, 3, 2, 2, 2, 2, 1, 1, 3, 2, 3, 2, 2, 2, 2, 1, 1,
    1, 1, 1, 1, 3, 2, 2, 2, 3, 3, 3, 2, 2, 3, 3, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 1,
    1, 3, 2, 2, 3, 2, 2, 3, 2, 2, 2, 2, 2, 3, 3, 3, 3, 2, 3, 2, 1, 1, 1, 1, 1, 1,
    3, 3, 1, 3, 1, 1, 3, 2, 3, 2, 1, 1, 1, 1, 1, 1, 2, 1, 3, 2, 2, 2, 1, 1, 1, 1};

const int8_t kCrewKind[kCrewCount] = {
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 2, 2, 2, 2, 1, 2,
    2, 2, 2, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 1,
    1, 1, 2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1, 2, 1, 2, 1, 2, 2, 2, 2, 2,
    1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 2, 2, 2, 2, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1};

const char *const kRarityFrames[5] = {"", "", "icon_flame_ur_i_eab", "icon_flame_pur_i_eab",
                                      "icon_flame_spur_i_eab"};

bool is_crew(int32_t crew) { return crew >= 0 && crew < kCrewCount; }

// Row of (crew, level) in the record table, 0 for none; built on first use.
struct CrewLevelTable {
  int16_t rows[kCrewCount][kCrewLevels];
  CrewLevelTable() {
    std::memset(rows, 0, sizeof rows);
    // Runs backwards so that the lowest row wins when several name the same crew and level: with
    // rows 9 and 5 alike, 9 is stored first and 5 overwrites it.
    for (int32_t row = kCrewRecordRows - 1; row >= 1; --row) {
      const CrewLevelInfo &r = kCrewRecords[row];
      // A record with an empty icon name is not entered, so its crew and level read as having no
      // record.
      if (is_crew(r.crew) && r.level >= 0 && r.level < kCrewLevels && r.icon[0])
        rows[r.crew][r.level] = (int16_t)row;
    }
  }
};

const CrewLevelTable &level_table() {
  static const CrewLevelTable table;
  return table;
}

}  // namespace

// Out-of-range arguments fall back to crew 0 or level 0 instead of failing; 0 comes back only when
// the resulting pair has no row.
int32_t GetCrewLevelIndex(int32_t crew, int32_t level) {
  if (!is_crew(crew)) crew = 0;
  if (level < 0 || level >= kCrewLevels) level = 0;
  return level_table().rows[crew][level];
}

const CrewLevelInfo *GetCrewLevelInfo(int32_t crew, int32_t level) {
  if (!is_crew(crew)) crew = 0;
  // Resolved before the test for 4, so an owned level of 4 also ends up as level 0.
  if (level == kCrewOwnedLevel) level = GetCrewOwnedLevel(crew);
  if (level == 4) level = 0;
  int32_t row = GetCrewLevelIndex(crew, level);
  // Null for a pair without a row, so callers have to check the result.
  return row ? &kCrewRecords[row] : nullptr;
}

int32_t GetCrewRarity(int32_t crew) { return is_crew(crew) ? kCrewRarity[crew] : 0; }
int32_t GetCrewKind(int32_t crew) { return is_crew(crew) ? kCrewKind[crew] : 0; }

const char *GetRarityFrameName(int32_t rarity) {
  return kRarityFrames[rarity >= 0 && rarity < 5 ? rarity : 0];
}

// Crew 11 has rarity 2 and gets "icon_flame_ur_i_eab"; rarities 0 and 1 give an empty name.
const char *GetCrewRarityFrameName(int32_t crew) { return GetRarityFrameName(GetCrewRarity(crew)); }

int32_t GetCrewLive2DModelIndex(int32_t crew) {
  const CrewLevelInfo *record = GetCrewLevelInfo(is_crew(crew) ? crew : 0, 0);
  return record ? record->live2d_model : 0;
}

bool IsLive2DCrew(int32_t crew) { return GetCrewLive2DModelIndex(crew) != 0; }

// An id outside the roster gives package 1, while a valid crew without a package gives 0, which
// GetCrewPackagePath turns into an empty path.
int32_t GetCrewPackageIndex(int32_t crew) {
  if (!is_crew(crew)) return 1;
  for (const CrewResultPackage &p : kCrewResultPackageRows)
    if (p.crew == crew) return p.index;
  return 0;
}

// Rows with crew -1 can be reached here by index, though no crew lookup returns them.
const char *GetCrewPackagePath(int32_t index) {
  for (const CrewResultPackage &p : kCrewResultPackageRows)
    if (index != 0 && p.index == index) return p.path;
  return "";
}
