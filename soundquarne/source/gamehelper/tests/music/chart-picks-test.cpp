// The difficulty cursor of the music select and the random chart that
// stands in for a choice the player cannot make.
#include <set>

#include "app-numbers.h"
#include "musicdata/music-fixture.h"

namespace gamedata_test {
namespace {

class ChartPickTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    SeedRandom(7);
  }
};

TEST_F(ChartPickTest, StepDifficultyFollowsTheColumnOrder) {
  // 50: novice and exhaust; 51: all but the fourth, advanced open only for
  // entered players (rule 2).
  Musics({{50, {3, -1, 10, -1, -1}, {3, 0, 3, 0, 0}}, {51, {3, 6, 10, -1, 15}, {3, 2, 3, 0, 3}}});
  struct {
    int32_t start, steps, music, mode, result;
  } cases[] = {
      {2, 1, -1, 1, 4},  {4, 1, -1, 1, 3},  {3, 1, -1, 1, 3},  {0, -1, -1, 1, 0},
      {0, 2, -1, 1, 2},  {1, -5, -1, 1, 0}, {0, 9, -1, 1, 3},  {7, 1, -1, 1, 1},
      {2, 1, 50, 1, 2},   // neither 4 nor 3: back to exhaust
      {0, 1, 50, 1, 2},   // advanced missing: on to exhaust
      {2, -1, 50, 1, 0},  // and back to novice
      {2, 1, 51, 1, 4},  {4, 1, 51, 1, 4},  {1, -1, 52, 1, 1},  // no such music
      {0, 1, 51, 1, 1},   // existence only
      {0, 1, 51, 0, 2},   // selectable: advanced needs an entered player
      {2, 0, 51, 1, 2},
  };
  for (auto c : cases)
    EXPECT_EQ(StepDifficulty(c.start, c.steps, c.music, c.mode), c.result)
        << c.start << " " << c.steps << " " << c.music << " " << c.mode;
}

TEST_F(ChartPickTest, RandomChartOfTheWantedLevelWithinTheCap) {
  Musics({{60, {3, 8, 15, -1, -1}, {3, 3, 3, 0, 0}}, {61, {8, -1, -1, -1, -1}, {2, 0, 0, 0, 0}}});
  struct {
    int32_t wanted, skill_level;
    bool entered;
    std::set<int32_t> difficulties;  // of music 60
  } cases[] = {
      {8, 0, false, {1}},      // music 61's level 8 needs an entered player
      {15, 0, false, {0, 1}},  // above the cap 11: any level within it
      {-1, 0, false, {0, 1}},
      {15, 12, true, {2}},
  };
  for (const auto &c : cases) {
    Enter(c.entered);
    GetPlayerInfoGameData()->GetPlayerInfoRecord()->skill_level = c.skill_level;
    GetMusicRecordGameData()->UpdateAllStatusWords();
    std::set<int32_t> seen;
    for (int i = 0; i < 40; ++i) {
      int32_t d = -1;
      const MusicInfoData *music = PickRandomChart(&d, c.wanted);
      ASSERT_NE(music, nullptr);
      EXPECT_EQ(music->music_id, 60) << c.wanted;
      seen.insert(d);
    }
    EXPECT_EQ(seen, c.difficulties) << c.wanted << " " << c.skill_level;
  }
}

TEST_F(ChartPickTest, NoOpenChartFallsBackToMusicFour) {
  Musics({{62, {3, -1, -1, -1, -1}, {0, 0, 0, 0, 0}}});
  int32_t d = -1;
  EXPECT_EQ(PickRandomChart(&d, 3), nullptr);  // no music 4 here either
  EXPECT_EQ(d, 0);
  Musics({{4, {2, 5, -1, -1, -1}, {0, 0, 0, 0, 0}}});
  d = -1;
  const MusicInfoData *music = PickRandomChart(&d, -1);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->music_id, 4);  // closed, but the chart every cabinet has
  EXPECT_EQ(d, 0);
}

TEST_F(ChartPickTest, RandomPlayableMusicSkipsClosedMusics) {
  EXPECT_EQ(PickRandomPlayableMusic(), nullptr);  // empty database
  Musics({{70, {3, -1, -1, -1, -1}, {0, 0, 0, 0, 0}}});
  EXPECT_EQ(PickRandomPlayableMusic(), nullptr);
  Musics({{71, {3, -1, -1, -1, -1}, {2, 0, 0, 0, 0}}, {72, {-1, 4, -1, -1, -1}, {0, 3, 0, 0, 0}}});
  std::set<int32_t> seen;
  for (int i = 0; i < 60; ++i) seen.insert(PickRandomPlayableMusic()->music_id);
  EXPECT_EQ(seen, (std::set<int32_t>{71, 72}));
}

}  // namespace
}  // namespace gamedata_test
