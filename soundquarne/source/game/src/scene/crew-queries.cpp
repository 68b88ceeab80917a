// The crew queries over the crew tables of the game helpers.
#include <cstring>

#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "play-crew.h"
#include "play-work.h"

namespace {

// Lookups go through CrewRecord, which turns crew 0 into a null record, so callers answer with a
// null name or path, or false, instead of reading a table. The package and icon queries without a
// crew argument take PlayCrew and so find nothing in the tutorial; the rarity frame takes the
// player's crew directly.
const CrewLevelInfo *CrewRecord(int32_t crew, int32_t level) {
  return crew == 0 ? nullptr : GetCrewLevelInfo(crew, level);
}

// No crew plays the tutorial.
int32_t PlayCrew() { return GetGameSceneWork()->musicId == kTutorialMusicId ? 0 : GetPlayerCrewId(); }

bool Has(const char *text) { return text && text[0]; }

}  // namespace

const char *GetCrewRarityFrame(int32_t crew) {
  return CrewRecord(crew, kCrewOwnedLevel) ? GetCrewRarityFrameName(crew) : nullptr;
}

const char *GetCrewRarityFrame() { return GetCrewRarityFrame(GetPlayerCrewId()); }

const char *GetCrewIconName(int32_t crew, int32_t level) {
  const CrewLevelInfo *record = CrewRecord(crew, level);
  return record ? record->icon : nullptr;
}

const char *GetCrewIconName() { return GetCrewIconName(PlayCrew(), kCrewOwnedLevel); }

const char *GetCrewLevelPackagePath(int32_t crew) {
  const CrewLevelInfo *record = CrewRecord(crew, kCrewOwnedLevel);
  if (!record) return nullptr;
  return Has(record->package_b) ? record->package_b : record->package_a;
}

const char *GetPlayerCrewPackagePath() { return GetCrewLevelPackagePath(PlayCrew()); }

bool HasCrewSecondPackage() {
  const CrewLevelInfo *record = CrewRecord(PlayCrew(), kCrewOwnedLevel);
  // Has runs before strcmp, so a null package_b is never compared; a package_b equal to package_a
  // does not count as a second one.
  return record && Has(record->package_b) && std::strcmp(record->package_a, record->package_b) != 0;
}
