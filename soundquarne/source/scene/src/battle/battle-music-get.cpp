// What a battle's drained segments give: their music rewards merged, and
// the music-get windows that show the difficulties granted.
#include "gamedata-music-info.h"
#include "gamehelper-mission-reward.h"
#include "scene-battle.h"

namespace {

// Turns lost hit points into one merged reward number, and a reward number into the windows that
// present it. A reward packs the music id times 100 plus one bit for each difficulty.
constexpr int32_t kBattleMusicGetKind = 4, kFifthDifficulty = 4, kAllDifficultyBits = 0x1F;

MusicGetEntry BattleMusicGetEntry(int32_t music, int32_t bits) {
  MusicGetEntry entry = {};
  entry.shown = music >= 1 && music < kMusicIdCount;
  entry.musicId = music;
  for (int32_t d = 0; d < kDifficultyCount; ++d) entry.difficulties[d] = (bits & (1 << d)) != 0;
  entry.textKind = kBattleMusicGetKind;
  return entry;
}

}  // namespace

// The range stops before the segment still holding points. With segments of 100 and 100, going
// from 200 to 50 gives only the first reward, and going to 0 gives both.
int32_t MergeDrainedSegmentRewards(const HpSegments segments, const int32_t rewards[kBattleSegments],
                                   int32_t hp_before, int32_t hp_after) {
  const int32_t first = HpSegmentIndex(segments, hp_before), end = HpSegmentIndex(segments, hp_after);
  int32_t merged = 0;
  for (int32_t i = first; i < end && i < kBattleSegments; ++i) MergeMusicReward(&merged, rewards[i]);
  return merged;
}

// Reward 1231 is music 12 with all five bits, which takes two windows: bits 15, then 16 alone.
std::vector<MusicGetEntry> BattleMusicGetWindows(int32_t reward) {
  const int32_t music = reward / 100, bits = reward % 100 & kAllDifficultyBits;
  if (bits == 0) return {};
  if (bits != kAllDifficultyBits) return {BattleMusicGetEntry(music, bits)};
  return {BattleMusicGetEntry(music, kAllDifficultyBits & ~(1 << kFifthDifficulty)),
          BattleMusicGetEntry(music, 1 << kFifthDifficulty)};
}
