// Random picks. An open chart for when the player's choice cannot be
// used: a level the player asked for within the level cap of the stage,
// then any level within the cap, then a chart every cabinet has. And a
// playable music for the test scenes that fill the screen with jackets.
#include <vector>

#include "app-numbers.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"

namespace {

enum { kPickAttempts = 2000, kPickFallbackMusic = 4, kPickTopLevel = 20 };

int32_t player_skill_level() {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  return profile ? profile->GetPlayerInfoRecord()->skill_level : 0;
}

// The difficulties of one drawn music in random order, without repeats.
bool pick_difficulty(const MusicInfoData *music, int32_t lower, int32_t upper, int32_t *out) {
  int32_t pool[kDifficultyCount] = {0, 1, 2, 4, 3};
  for (int32_t left = kDifficultyCount; left > 0; --left) {
    int32_t slot = RandomInt(left);
    int32_t d = pool[slot];
    pool[slot] = pool[left - 1];
    int32_t level = music->GetLevel(d);
    if (IsChartFullyOpen(music, d) && level >= lower && level <= upper) {
      *out = d;
      return true;
    }
  }
  return false;
}

const MusicInfoData *pick_within(int32_t wanted_level, int32_t *out_difficulty) {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  if (!db || db->GetMusicCount() == 0) return nullptr;
  int32_t lower = wanted_level == -1 ? 0 : wanted_level;
  int32_t upper = wanted_level == -1 ? kPickTopLevel : wanted_level;
  int32_t cap = GetLevelCap(player_skill_level(), GetStageIndex(false));
  if (cap < upper) upper = cap;
  if (upper < 1) upper = 1;
  for (int32_t attempt = 0; attempt < kPickAttempts; ++attempt) {
    const MusicInfoData *music = db->GetMusicByIndex(RandomInt(db->GetMusicCount()));
    if (pick_difficulty(music, lower, upper, out_difficulty)) return music;
  }
  return nullptr;
}

}  // namespace

const MusicInfoData *PickRandomChart(int32_t *out_difficulty, int32_t wanted_level) {
  const MusicInfoData *music = pick_within(wanted_level, out_difficulty);
  if (!music && wanted_level != -1) music = pick_within(-1, out_difficulty);
  if (music) return music;
  *out_difficulty = 0;
  return FindMusicInfo(kPickFallbackMusic);
}

const MusicInfoData *PickRandomPlayableMusic() {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  std::vector<const MusicInfoData *> playable;
  for (int32_t i = 0; db && i < db->GetMusicCount(); ++i) {
    const MusicInfoData *music = db->GetMusicByIndex(i);
    if (IsAnyDifficultyPlayableInfo(music)) playable.push_back(music);
  }
  if (playable.empty()) return nullptr;
  return playable[(size_t)RandomInt((int32_t)playable.size())];
}
