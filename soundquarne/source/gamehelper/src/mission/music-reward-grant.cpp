// A music reward reaching the player: only the difficulties not yet held
// are granted, so a reward met again adds nothing and shows nothing.
#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "gamehelper-mission-reward.h"
#include "gamehelper-player.h"

namespace {
constexpr int32_t kHeldChartState = 2;
}  // namespace

int32_t GrantMusicReward(int32_t reward) {
  const int32_t music = reward / 100;
  int32_t bits = reward % 100;
  for (int32_t difficulty = 0; difficulty < kDifficultyCount; ++difficulty) {
    if (!(bits & (1 << difficulty))) continue;
    if (GetMusicRecordValue(music, difficulty) == kHeldChartState) {
      bits &= ~(1 << difficulty);
      continue;
    }
    SetLastMusicId(music);
    SetMusicItemFlag(music, difficulty);
  }
  return music * 100 + bits;
}
