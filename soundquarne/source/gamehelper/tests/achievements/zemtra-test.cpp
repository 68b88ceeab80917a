// The ZEMTRA rating: chart values, the top-50 summary, steps, classes and
// the sprite names.
#include "achievements/achievement-fixture.h"
#include "gamehelper-music.h"
#include "gamehelper-zemtra.h"

namespace gamedata_test {
namespace {

// Sets up small music lists, writes chart values straight into the records and checks the summary
// built from them. The update fills the profile's total, threshold, step and class and a pair of
// parameter lists that hold the top charts. The lookup for a single chart is called after that
// update and must agree with it. Step, class and sprite name lookups are checked on plain numbers.
class ZemtraTest : public AchievementTest {};

TEST_F(ZemtraTest, ValueOfALevelTwentyChart) {
  // Levels count from 0, so 19 is level 20. The -1 entries go with the two difficulties this music
  // lacks.
  Musics({{30, {19, 19, 19, -1, -1}, {3, 3, 3, 0, 0}}});
  EXPECT_EQ(ComputeZemtraValue(30, 0, 10000000, 10, 5), 46u);
  EXPECT_EQ(ComputeZemtraValue(30, 0, 9999999, 10, 5), 46u);
  EXPECT_EQ(ComputeZemtraValue(31, 0, 10000000, 10, 5), 0u);  // no music
}

TEST_F(ZemtraTest, StepsAndClassesOfTotals) {
  struct Case {
    uint32_t total;
    int32_t step, zemtra_class;
  };
  // The totals sit on both sides of the limits: 249 is step 0 and 250 is step 1. In these rows the
  // class is the step divided by four and rounded down, so step 13 gives class 3. From 2300 on the
  // step stays at 39.
  const Case cases[] = {{0, 0, 0},     {249, 0, 0},   {250, 1, 0},    {999, 3, 0},
                        {1000, 4, 1},  {1049, 4, 1},  {1050, 5, 1},   {1400, 12, 3},
                        {1425, 13, 3}, {2000, 36, 9}, {2299, 38, 9},  {2300, 39, 9},
                        {999999, 39, 9}};
  for (const Case &c : cases) {
    EXPECT_EQ(GetZemtraStep(c.total), c.step) << c.total;
    EXPECT_EQ(GetZemtraClassOfTotal(c.total), c.zemtra_class) << c.total;
  }
}

TEST_F(ZemtraTest, SummaryWithFewerThanFiftyCharts) {
  Musics({{10, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}}, {11, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}}});
  Record(10, 2)->zemtra_value = 30;
  Record(11, 0)->zemtra_value = 12;
  Record(11, 2)->zemtra_value = 30;
  PlayerInfoData *profile = UpdateZemtraSummary();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->zemtra_total, 72u);
  // With fewer than fifty valued charts the threshold stays 0, and the total is 30 + 30 + 12 = 72.
  EXPECT_EQ(profile->zemtra_threshold, 0u);
  EXPECT_EQ(profile->zemtra_step, 0);
  // The two lists run in parallel, best value first. A key is the music id times ten plus the
  // difficulty, so music 10 on difficulty 2 is 102.
  PlayerParamData *keys = GetPlayerParamGameData()->GetList(4, 4);
  PlayerParamData *values = GetPlayerParamGameData()->GetList(4, 5);
  EXPECT_EQ(keys->GetValue(0), 102);  // equal values keep id order
  EXPECT_EQ(keys->GetValue(1), 112);
  EXPECT_EQ(keys->GetValue(2), 110);
  EXPECT_EQ(values->GetValue(2), 12);
  EXPECT_EQ(values->GetValue(3), 0);
  EXPECT_TRUE(IsChartInZemtraTop(10, 2));
  EXPECT_FALSE(IsChartInZemtraTop(10, 0));  // value 0 despite threshold 0
}

TEST_F(ZemtraTest, TopFiftyKeepsTheBestAndSetsTheThreshold) {
  for (int32_t id = 100; id < 160; ++id) Musics({{id, {9, -1, -1, -1, -1}, {3, 0, 0, 0, 0}}});
  // Sixty charts compete for fifty places, so the ten lowest values, 20 to 29, must drop out.
  for (int32_t id = 100; id < 160; ++id) Record(id, 0)->zemtra_value = id - 80;  // 20..79
  PlayerInfoData *profile = UpdateZemtraSummary();
  uint32_t total = 0;
  // The fifty best are 30 to 79, which sum to 2725. That is past the last step limit.
  for (uint32_t v = 30; v <= 79; ++v) total += v;
  EXPECT_EQ(profile->zemtra_total, total);
  EXPECT_EQ(profile->zemtra_threshold, 30u);
  EXPECT_EQ(profile->zemtra_step, GetZemtraStep(total));
  EXPECT_EQ(profile->zemtra_class, GetZemtraClass(profile->zemtra_step));
  // A chart whose value equals the threshold is inside; one point less is outside.
  EXPECT_TRUE(IsChartInZemtraTop(110, 0));   // 30
  EXPECT_FALSE(IsChartInZemtraTop(109, 0));  // 29
  EXPECT_TRUE(Met(AchievementCondition::ZemtraClass(profile->zemtra_class)));
}

// Indexes count from 0 and the names from 1. An index outside the list gives null, not an empty
// string.
TEST_F(ZemtraTest, SpriteNames) {
  EXPECT_STREQ(GetClassEmblemName(0), "emblem_1");
  EXPECT_STREQ(GetClassEmblemName(9), "emblem_10");
  EXPECT_EQ(GetClassEmblemName(10), nullptr);
  EXPECT_EQ(GetClassEmblemName(-1), nullptr);
  EXPECT_STREQ(GetPlayDateEmblemName(9), "play_date_emblem_10");
  EXPECT_EQ(GetPlayDateEmblemName(10), nullptr);
  EXPECT_STREQ(GetForceStarName(3), "force_star_04_usr");
  EXPECT_EQ(GetForceStarName(4), nullptr);
  EXPECT_STREQ(GetIconMName(0), "icon_m01");
  EXPECT_EQ(GetIconMName(10), nullptr);
}

}  // namespace
}  // namespace gamedata_test
