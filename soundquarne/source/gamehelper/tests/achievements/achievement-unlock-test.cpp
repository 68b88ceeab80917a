// Winning achievements and the statistics of the synthetic player: what
// one credit wins, that nothing is won twice, and the statistics against a
// count taken directly from the records.
#include <algorithm>
#include <cstring>
#include <set>

#include "achievements/achievement-fixture.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-zemtra.h"

namespace gamedata_test {
namespace {

// Loads a synthetic player, runs the statistics update and the unlock step, and checks the results
// in the player's parameters and items. The statistics are compared with a slow recount that walks
// the music ids and reads the records directly. The unlock case needs its order kept: region
// source, player and events first, then the summary and the statistics, then the unlock. A second
// unlock on the same state must give nothing.
constexpr int kSyntheticMusics = 200;

// Stands in for the cabinet's location: it writes the region code and returns 5, the length of
// "JP-13" without its terminator.
int32_t tokyo_region(char *out, int32_t size) {
  std::strncpy(out, "JP-13", (size_t)size);
  return 5;
}

class AchievementUnlockTest : public AchievementTest {
 protected:
  static std::set<int32_t> Ids(const std::vector<AchievementRecord> &records) {
    std::set<int32_t> ids;
    for (const AchievementRecord &r : records) ids.insert(r.id);
    return ids;
  }
  // Charts of existing musics on playable difficulties passing the test.
  template <typename Test>
  static int32_t BruteCharts(Test test) {
    int32_t n = 0;
    for (int32_t id = 0; id < kMusicIdCount; ++id) {
      const MusicInfoData *m = FindMusicInfo(id);
      // Ids 1259 and 1438 are left out of the chart counts. BruteTag has no such exception, so the
      // two recounts do not cover the same ids.
      if (!m || !IsAnyDifficultyPlayable(id) || id == 1259 || id == 1438) continue;
      for (int32_t d = 0; d < kDifficultyCount; ++d)
        if (IsMusicDifficultyPlayableById(id, d) && test(*m, *Record(id, d), d)) ++n;
    }
    return n;
  }
  // Counts musics, not charts: a music with three cleared charts adds 1. A clear mark above 1 on a
  // playable difficulty is enough.
  static int32_t BruteTag(int32_t tag) {
    int32_t n = 0;
    for (int32_t id = 0; id < kMusicIdCount; ++id) {
      const MusicInfoData *m = FindMusicInfo(id);
      if (!m || !m->HasTag(tag) || !IsAnyDifficultyPlayable(id)) continue;
      bool cleared = false;
      for (int32_t d = 0; d < kDifficultyCount; ++d)
        cleared |= IsMusicDifficultyPlayableById(id, d) && Record(id, d)->GetClearMark(2) > 1;
      n += cleared;
    }
    return n;
  }
};

TEST_F(AchievementUnlockTest, StatisticsMatchADirectCount) {
  LoadSyntheticPlayer(kSyntheticMusics, false);
  // Parameters 72 and 78 get marker values before the update, so the checks at the end can tell
  // whether it wrote to them.
  SetPlayerParamType5(72, 7);
  SetPlayerParamType5(78, 8);
  UpdateAchievementStatistics();
  // Marks 2 to 5 land in parameters 18 to 21. The counts are cumulative: a chart with mark 5 is in
  // all four.
  for (int32_t k = 2; k <= 5; ++k)
    EXPECT_EQ(GetPlayerParamType5(16 + k), BruteCharts([k](const MusicInfoData &, const MusicRecordData &r, int32_t) {
                return r.GetClearMark(2) >= k;
              })) << k;
  const int32_t grades[4] = {4, 6, 8, 10};
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(GetPlayerParamType5(22 + i), BruteCharts([&](const MusicInfoData &, const MusicRecordData &r, int32_t) {
                return r.GetGrade(2) >= grades[i];
              })) << grades[i];
  // Levels count from 0 and are matched exactly, so level 0 is parameter 26 and level 19 is
  // parameter 45.
  for (int32_t level = 0; level < 20; ++level)
    EXPECT_EQ(GetPlayerParamType5(26 + level), BruteCharts([level](const MusicInfoData &m, const MusicRecordData &r, int32_t d) {
                return m.GetLevel(d) == level && r.GetClearMark(2) >= 2;
              })) << level;
  // The tag parameters come in two runs: tags 1 to 26 use 46 to 71, and tags 27 to 32 use 79 to
  // 84. The gap between them holds the marker values set above.
  for (int32_t tag = 1; tag <= 32; ++tag)
    EXPECT_EQ(GetPlayerParamType5(tag <= 26 ? 45 + tag : 52 + tag), BruteTag(tag)) << tag;
  // Without this check, an empty player would pass the comparisons above with 0 on both sides.
  EXPECT_GT(GetPlayerParamType5(18), 0);
  EXPECT_EQ(GetPlayerParamType5(85), 0);  // no blaster entries
  EXPECT_EQ(GetPlayerParamType5(72), 7);  // not touched
  EXPECT_EQ(GetPlayerParamType5(78), 8);
  EXPECT_EQ(GetPlayerParamType5(77), 50);
}

TEST_F(AchievementUnlockTest, ACreditWinsOnceAndTheHeldOnesStayOut) {
  SetLocationRegionSource(tokyo_region);
  LoadSyntheticPlayer(kSyntheticMusics, true);
  Events({"ACHIEVEMENT_ENABLE", "EVENTDATE_APRILFOOL"});
  // The summary and the statistics are refreshed before the unlock, so conditions on them see this
  // player and not earlier values.
  UpdateZemtraSummary();
  UpdateAchievementStatistics();
  std::vector<AchievementRecord> won = UnlockAchievements();
  std::set<int32_t> ids = Ids(won);
  EXPECT_TRUE(std::is_sorted(won.begin(), won.end(),
                             [](const AchievementRecord &a, const AchievementRecord &b) { return a.id < b.id; }));
  EXPECT_EQ(ids.count(1), 0u);    // held from the load answer
  EXPECT_EQ(ids.count(0), 0u);    // the placeholder is Never
  for (int32_t id : {2, 320, 331, 341, 358, 370, 381, 382, 383, 388, 391, 398, 402, 472, 508, 515,
                     535, 661, 681, 682, 683, 684, 685, 686})
    EXPECT_EQ(ids.count(id), 1u) << id;
  for (int32_t id = 450; id <= 459; ++id) EXPECT_EQ(ids.count(id), 0u) << id;
  EXPECT_EQ(ids.count(332), 0u);  // 200 plays
  EXPECT_EQ(ids.count(507), 0u);  // region 1 not visited
  // The statistics recount the blaster targets: none are open here.
  EXPECT_EQ(ids.count(687), 0u);
  EXPECT_EQ(ids.count(414), 0u);  // no course cleared
  // Region 13 is kept as bit 12, one less than its number.
  EXPECT_EQ(GetPlayerMainParam(33) & (1 << 12), 1 << 12);
  // A win is stored as an item whose id is the achievement id. The changed flag must be set along
  // with the state.
  const PlayerItemData *item = GetPlayerItemGameData()->FindItem(kItemTypeAchievement, 2);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->state, kItemStateOwned);
  EXPECT_EQ(item->param, 1);
  EXPECT_TRUE(item->changed);

  // The first call made the won rows held, so the same state wins nothing more.
  EXPECT_TRUE(UnlockAchievements().empty());
  std::set<int32_t> held = Ids(GetAchievedAchievements());
  for (int32_t id : ids) EXPECT_EQ(held.count(id), 1u) << id;
  EXPECT_EQ(held.count(1), 1u);
  EXPECT_EQ(held.size(), ids.size() + 2);  // and 460 from the load answer
}

}  // namespace
}  // namespace gamedata_test
