// The condition tests one kind at a time, over musics and stages made in
// place and the synthetic player's profile.
#include <cstring>

#include "achievements/achievement-fixture.h"
#include "gamehelper-cabinet.h"

namespace gamedata_test {
namespace {

// Checks achievement conditions by writing profile values, records or stages into the shared game
// data and asking whether a condition is met. The cabinet's region comes from this pointer through
// a source function registered before each test, so a test moves the cabinet by assigning a new
// text. Many tests try a value on each side of a limit, so that both the passing and the failing
// answer are seen.
const char *g_region_text = nullptr;

int32_t test_region(char *out, int32_t size) {
  // A null text stands for a failed read: -1 is returned and the buffer stays untouched.
  if (!g_region_text) return -1;
  std::strncpy(out, g_region_text, (size_t)size);
  return (int32_t)std::strlen(out);
}

class AchievementConditionTest : public AchievementTest {
 protected:
  void SetUp() override {
    AchievementTest::SetUp();
    // Cleared for each test, because the pointer is a global and would carry over the text of the
    // test before.
    g_region_text = nullptr;
    SetLocationRegionSource(test_region);
  }
  // Read as unsigned so that bit 31 compares as a plain bit and not as a sign.
  static uint32_t PrefectureValue(int32_t index) { return (uint32_t)GetPlayerMainParam(index); }
};

TEST_F(AchievementConditionTest, KindsOutsideTheTableAndTheFixedOnes) {
  const int32_t args[4] = {1, 2, 3, 4};
  const int32_t zero[4] = {};
  // Kinds 32 and -1 lie outside the table. Kinds 0 and 1 give a fixed answer, never and always, so
  // each is tried with two sets of arguments.
  EXPECT_FALSE(EvaluateAchievementCondition(32, args));
  EXPECT_FALSE(EvaluateAchievementCondition(-1, args));
  EXPECT_FALSE(EvaluateAchievementCondition(0, args));
  EXPECT_FALSE(EvaluateAchievementCondition(0, zero));
  EXPECT_TRUE(EvaluateAchievementCondition(1, args));
  EXPECT_TRUE(EvaluateAchievementCondition(1, zero));
}

TEST_F(AchievementConditionTest, ArgumentsOutsideTheirRangeAreNeverMet) {
  Profile()->currency[0] = 5;
  Profile()->zemtra_class = 9;
  Events({"EVENTDATE_APRILFOOL", "EVENTDATE_ONIGO", "EVENTDATE_QOLT"});
  // Currency index 2 fails even though an amount of 0 would be trivial to reach, so it is the
  // index that is refused.
  EXPECT_FALSE(Met(AchievementCondition::CurrencyAtLeast(2, 0)));
  EXPECT_TRUE(Met(AchievementCondition::CurrencyAtLeast(0, 5)));
  EXPECT_FALSE(Met(AchievementCondition::CurrencyAtLeast(0, 6)));
  EXPECT_FALSE(Met(AchievementCondition::ZemtraClass(10)));
  EXPECT_TRUE(Met(AchievementCondition::ZemtraClass(9)));
  EXPECT_FALSE(Met(AchievementCondition::SkillLevelCleared(13)));
  EXPECT_FALSE(Met(AchievementCondition::SkillLevelCleared(0)));
  // All three events are active, so 4 fails for its number and not for want of an event.
  EXPECT_FALSE(Met(AchievementCondition::EventDate(4)));
  EXPECT_TRUE(Met(AchievementCondition::EventDate(1)));
  EXPECT_TRUE(Met(AchievementCondition::EventDate(3)));
}

TEST_F(AchievementConditionTest, SkillLevelReadsTheCourseSummary) {
  SkillCourseResult *summary = GetSkillAnalyzerGameData()->GetCourseSummary(11);
  ASSERT_NE(summary, nullptr);
  // A ct of 1 in block 2 is not enough and 2 is. Level 12 stays unmet because only the summary of
  // level 11 was changed.
  summary->blocks[2].ct = 1;
  EXPECT_FALSE(Met(AchievementCondition::SkillLevelCleared(11)));
  summary->blocks[2].ct = 2;
  EXPECT_TRUE(Met(AchievementCondition::SkillLevelCleared(11)));
  EXPECT_FALSE(Met(AchievementCondition::SkillLevelCleared(12)));
}

TEST_F(AchievementConditionTest, LoadedCountersCountThisCredit) {
  EXPECT_EQ(GetLoadedPlayCount(), 0u);
  // With a loaded count of 0, one play is already met because the running credit is added; two are
  // not.
  EXPECT_TRUE(Met(AchievementCondition::PlayCount(1)));
  EXPECT_FALSE(Met(AchievementCondition::PlayCount(2)));
  LoadSyntheticPlayer(20, false);
  struct Case {
    AchievementCondition condition;
    bool met;
  };
  // Most rows come in pairs around the synthetic player's value: 100 plays are met and 101 are
  // not, a daily streak of 7 is met and 8 is not. Changing the synthetic player's data means
  // changing these limits too.
  const Case cases[] = {{AchievementCondition::PlayCount(100), true},
                        {AchievementCondition::PlayCount(101), false},
                        {AchievementCondition::DailyStreak(7), true},
                        {AchievementCondition::DailyStreak(8), false},
                        {AchievementCondition::WeeklyStreak(4), true},
                        {AchievementCondition::WeeklyStreak(5), false},
                        {AchievementCondition::PlaysToday(5), true},
                        {AchievementCondition::PlaysToday(10), false},
                        {AchievementCondition::PlayDays(30), true},
                        {AchievementCondition::PlayDays(40), false},
                        {AchievementCondition::MixPlayCount(50), true},
                        {AchievementCondition::MixPlayCount(60), false},
                        {AchievementCondition::BlasterTargets(30), true},
                        {AchievementCondition::ParamAtLeast(5, 0, 14, 40), true},
                        {AchievementCondition::ParamAtLeast(5, 0, 14, 41), false},
                        {AchievementCondition::ParamAtLeast(9, 9, 3, 1), false},  // no such list
                        {AchievementCondition::CurrencyAtLeast(0, 100000), true},
                        {AchievementCondition::CurrencyAtLeast(1, 2001), false}};
  for (const Case &c : cases)
    EXPECT_EQ(Met(c.condition), c.met) << c.condition.kind << " " << c.condition.args[0];
}

TEST_F(AchievementConditionTest, PrefectureVisitsAreRecordedOnlyAtTheCabinetsOwn) {
  g_region_text = "JP-13";
  // The cabinet is in 13, so asking about 12 is neither met nor recorded, and the stored value
  // remains 0.
  EXPECT_FALSE(Met(AchievementCondition::PrefecturePlayed(12)));
  EXPECT_EQ(PrefectureValue(33), 0u);
  EXPECT_TRUE(Met(AchievementCondition::PrefecturePlayed(13)));
  // Prefecture n has bit n - 1 of parameter 33 up to 32, so 13 is bit 12. From 33 on the bits
  // continue in parameter 34, which is why JP-33 sets bit 0 there.
  EXPECT_EQ(PrefectureValue(33), 1u << 12);
  g_region_text = "JP-33";
  EXPECT_TRUE(Met(AchievementCondition::PrefecturePlayed(33)));
  EXPECT_EQ(PrefectureValue(34), 1u);
  EXPECT_TRUE(Met(AchievementCondition::PrefecturePlayed(13)));  // bits stay
  g_region_text = nullptr;  // a failed read is another text
  EXPECT_FALSE(Met(AchievementCondition::PrefecturePlayed(1)));
}

TEST_F(AchievementConditionTest, OutsideRegionJOnlyBitsAlreadyPresentCount) {
  // Replaces the region J that the fixture sets. The cabinet's text matches prefecture 5, yet
  // nothing is met or written until bit 4 is put there by hand.
  ProcessCabinetQueryCache()->softRegion = 1;
  g_region_text = "JP-05";
  EXPECT_FALSE(Met(AchievementCondition::PrefecturePlayed(5)));
  EXPECT_EQ(PrefectureValue(33), 0u);
  SetPlayerMainParam(33, 1 << 4);
  EXPECT_TRUE(Met(AchievementCondition::PrefecturePlayed(5)));
}

TEST_F(AchievementConditionTest, RegionsNeedEachOfTheirPrefectures) {
  // Region 0 is met while no prefecture bit is set.
  EXPECT_TRUE(Met(AchievementCondition::RegionCompleted(0)));
  EXPECT_FALSE(Met(AchievementCondition::RegionCompleted(2)));
  // 0x7f shifted by 7 fills bits 7 to 13, prefectures 8 to 14, which completes region 2. Bits 0
  // and 31 add prefectures 1 and 32, and bit 0 alone does not complete region 1.
  SetPlayerMainParam(33, (int32_t)((0x7fu << 7) | 1u | (1u << 31)));
  EXPECT_TRUE(Met(AchievementCondition::RegionCompleted(2)));
  EXPECT_FALSE(Met(AchievementCondition::RegionCompleted(1)));
  EXPECT_FALSE(Met(AchievementCondition::AllPrefectures()));
  // -1 sets all 32 bits for prefectures 1 to 32, and the 15 low bits of the next parameter cover
  // 33 to 47.
  SetPlayerMainParam(33, -1);
  SetPlayerMainParam(34, (1 << 15) - 1);
  EXPECT_TRUE(Met(AchievementCondition::AllPrefectures()));
  for (int32_t r = 1; r <= 7; ++r) EXPECT_TRUE(Met(AchievementCondition::RegionCompleted(r))) << r;
}

TEST_F(AchievementConditionTest, TagAllClearedNeedsEverySongOfTheTag) {
  for (int32_t id = 300; id < 308; ++id) AddMusic(id, 7);   // 8 songs of tag 7
  for (int32_t id = 400; id < 412; ++id) AddMusic(id, 9);   // 12 songs of tag 9
  GetMusicRecordGameData()->Reset();
  for (int32_t id = 300; id < 308; ++id) Record(id, 0)->clear_mark = 2;
  // All 8 songs are cleared, but the second argument is the least number of songs the tag must
  // have, so 10 fails and 8 passes.
  EXPECT_FALSE(Met(AchievementCondition::TagAllCleared(7, 10)));
  EXPECT_TRUE(Met(AchievementCondition::TagAllCleared(7, 8)));
  // Eleven of twelve cleared songs exceed the 10 asked for and still fail, since song 411 is open.
  // Clearing it on another difficulty completes the tag.
  for (int32_t id = 400; id < 411; ++id) Record(id, 1)->clear_mark = 3;
  EXPECT_FALSE(Met(AchievementCondition::TagAllCleared(9, 10)));
  Record(411, 2)->clear_mark = 2;
  EXPECT_TRUE(Met(AchievementCondition::TagAllCleared(9, 10)));
}

TEST_F(AchievementConditionTest, StageKindsOverTheSyntheticCredit) {
  LoadSyntheticPlayer(20, true);
  const AchievementCondition met[] = {
      AchievementCondition::AllStagesGrade(10), AchievementCondition::AllStagesClear(4),
      AchievementCondition::SavedThreeAtOnce(), AchievementCondition::FourPlayerMatch(),
      AchievementCondition::MixGenreOnly(4),    AchievementCondition::MixGenreOnly(2),
      AchievementCondition::MixClear(5),        AchievementCondition::MixFasterThanSources(),
      AchievementCondition::MixSlowerThanSources()};
  for (const AchievementCondition &c : met) EXPECT_TRUE(Met(c)) << c.kind << " " << c.args[0];
  // The same stages meet clear mark 4 but not 5, and genres 4 and 2 but not 8.
  EXPECT_FALSE(Met(AchievementCondition::AllStagesClear(5)));
  EXPECT_FALSE(Met(AchievementCondition::MixGenreOnly(8)));
}

TEST_F(AchievementConditionTest, TwoStagesNeverMeetTheAllStagesKinds) {
  LoadSyntheticPlayer(20, false);
  std::vector<AchievementDemoStage> stages = achievement_stages_demo();
  AddStage(stages[0]);
  AddStage(stages[1]);
  // The limits are 0, so grade and clear mark cannot be the cause of the failure; two stages are
  // simply too few.
  EXPECT_FALSE(Met(AchievementCondition::AllStagesGrade(0)));
  EXPECT_FALSE(Met(AchievementCondition::AllStagesClear(0)));
}

TEST_F(AchievementConditionTest, GeneratedMusicSources) {
  AddMusic(50, 0, 4, 10000, 11000);
  AddMusic(51, 0, 4, 10500, 12000);
  GetMusicRecordGameData()->Reset();
  AchievementDemoStage stage{1259, 0, 2, 5, 0, {}, true, {50, 51, 52}, 20000, 20000};  // 52 is missing
  AddStage(stage);
  // Music 52 was never added, so the genre and tempo kinds, which need each source's data, fail.
  // The clear kind does not depend on the sources and is met.
  EXPECT_FALSE(Met(AchievementCondition::MixGenreOnly(4)));
  EXPECT_FALSE(Met(AchievementCondition::MixFasterThanSources()));
  EXPECT_FALSE(Met(AchievementCondition::MixSlowerThanSources()));
  EXPECT_TRUE(Met(AchievementCondition::MixClear(2)));
  // Drops the earlier stage, so that each case is judged on its own stage alone.
  GetStageResultGameData()->Reset();
  stage.sources = {50, 51};
  AddStage(stage);
  EXPECT_TRUE(Met(AchievementCondition::MixGenreOnly(4)));
  // The stage runs at 20000 and its sources reach 12000 at most, so it is faster than both and not
  // slower.
  EXPECT_TRUE(Met(AchievementCondition::MixFasterThanSources()));
  EXPECT_FALSE(Met(AchievementCondition::MixSlowerThanSources()));
  GetStageResultGameData()->Reset();
  stage.sources = {};
  AddStage(stage);
  // With no sources there is nothing to contradict a condition, so even genre 64 is met, and
  // faster and slower hold together.
  EXPECT_TRUE(Met(AchievementCondition::MixGenreOnly(64)));
  EXPECT_TRUE(Met(AchievementCondition::MixFasterThanSources()));
  EXPECT_TRUE(Met(AchievementCondition::MixSlowerThanSources()));
  stage.generated = false;
  GetStageResultGameData()->Reset();
  AddStage(stage);
  // A clear bound of 0 would pass on any mark; the stage fails because it is not generated music.
  EXPECT_FALSE(Met(AchievementCondition::MixClear(0)));
}

}  // namespace
}  // namespace gamedata_test
