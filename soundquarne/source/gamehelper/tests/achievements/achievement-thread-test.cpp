// The statistics run on the total result's loading thread while the main
// thread keeps drawing frames that read shop-wide data (event flags, the
// music database, the shop name) and leaves the player's data alone. The
// statistics come out as on one thread.
#include <atomic>
#include <thread>
#include <vector>

#include "achievements/achievement-fixture.h"
#include "gamehelper-charts.h"
#include "gamehelper-events.h"

namespace gamedata_test {
namespace {

constexpr int kThreadTestMusics = 200;
constexpr int kMainFrames = 300;

std::vector<int32_t> statistics() {
  std::vector<int32_t> values;
  for (int32_t i = 18; i <= 85; ++i) values.push_back(GetPlayerParamType5(i));
  return values;
}

// One frame's worth of shop-wide reads; answers something to keep them.
int32_t read_shop_frame(int frame) {
  int32_t seen = IsEventActive("ACHIEVEMENT_ENABLE") ? 1 : 0;
  seen += IsEventActive("ZEMTRA_ENABLE") ? 1 : 0;
  for (int32_t id = frame % 7; id < kThreadTestMusics; id += 7) {
    const MusicInfoData *music = FindMusicInfo(id);
    if (music && music->HasTag(frame % 32 + 1)) seen += music->GetLevelNumber(frame % 5);
  }
  return seen + (GetShopName()[0] != '\0');
}

class AchievementThreadTest : public AchievementTest {};

TEST_F(AchievementThreadTest, StatisticsOnTheLoadingThreadMatchOneThread) {
  LoadSyntheticPlayer(kThreadTestMusics, true);
  Events({"ACHIEVEMENT_ENABLE"});
  UpdateAchievementStatistics();
  std::vector<int32_t> alone = statistics();
  for (int32_t i = 18; i <= 85; ++i)
    if (i < 72 || i > 78) SetPlayerParamType5(i, -1);

  std::atomic<bool> done{false};
  std::thread loader([&done] {
    UpdateAchievementStatistics();
    done.store(true, std::memory_order_release);
  });
  int64_t seen = 0;
  int frames = 0;
  for (; frames < kMainFrames || !done.load(std::memory_order_acquire); ++frames)
    seen += read_shop_frame(frames);
  loader.join();
  EXPECT_GE(frames, kMainFrames);
  EXPECT_GT(seen, 0);
  EXPECT_EQ(statistics(), alone);
}

}  // namespace
}  // namespace gamedata_test
