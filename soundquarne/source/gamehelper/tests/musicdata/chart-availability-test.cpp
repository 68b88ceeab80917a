// Chart availability from the records' status words, the level cap table,
// the music item stand-in and the chained maximum charts.
#include "musicdata/music-fixture.h"

namespace gamedata_test {
namespace {

class ChartTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    Musics({{20, {3, 8, 12, -1, 17}, {3, 2, 1, 0, 0}},
            {9001, {3, -1, -1, -1, -1}, {3, 0, 0, 0, 0}},
            {1372, {4, 9, 14, -1, 18}, {3, 3, 3, 0, 1}},
            {1382, {4, 9, 14, -1, 18}, {3, 3, 3, 0, 1}},
            {1373, {4, 9, 14, -1, 18}, {3, 3, 3, 0, 1}}});
  }
};

TEST_F(ChartTest, StatusQueries) {
  const MusicInfoData *music = FindMusicInfo(20);
  EXPECT_EQ(GetChartStatus(music, 5), kChartClosed);
  EXPECT_EQ(GetChartStatus(nullptr, 0), kChartClosed);
  // Music 9001 has no record: fully open and selectable.
  EXPECT_EQ(GetChartStatus(FindMusicInfo(9001), 0), 0u);
  EXPECT_TRUE(IsChartSelectableById(9001, 0));
  // Rule 2 without an entered player: bit 3, playable but not selectable.
  EXPECT_EQ(GetChartStatus(music, 1), kChartNeedsEntry);
  EXPECT_FALSE(IsChartSelectable(music, 1));
  EXPECT_TRUE(IsMusicDifficultyPlayable(music, 1));
  EXPECT_TRUE(IsDifficultyAvailable(20, 1, 1));
  EXPECT_FALSE(IsDifficultyAvailable(20, 1, 0));
  EXPECT_FALSE(IsDifficultyAvailableInfo(nullptr, 0, 1));
  // Rule 0 (the fourth chart is missing): closed; a forced chart opens.
  EXPECT_FALSE(IsMusicDifficultyPlayableById(20, 3));
  EXPECT_FALSE(IsMusicDifficultyPlayableById(20, 4));
  OpenChart(20, 4, true);
  EXPECT_TRUE(IsMusicDifficultyPlayableById(20, 4));
  EXPECT_TRUE(IsChartFullyOpen(music, 4));
  EXPECT_EQ(GetMusicRecordValue(20, 4), 1);
  EXPECT_EQ(GetMusicRecordValue(20, 1), 0);
  EXPECT_TRUE(IsAnyDifficultyPlayable(20));
  EXPECT_FALSE(IsAnyDifficultyPlayable(21));
  EXPECT_TRUE(IsDifficultySelectableAnywhere(0));
  EXPECT_TRUE(IsDifficultySelectableAnywhere(3));  // music 9001 has no records
  EXPECT_TRUE(HasDifficultyById(20, 4));
  EXPECT_FALSE(HasDifficultyById(20, 3));
  EXPECT_TRUE(IsExcludedCountMusic(1259));
  EXPECT_TRUE(IsExcludedCountMusic(1438));
}

TEST_F(ChartTest, CappedChartsNameTheStageThatOpensThem) {
  struct {
    uint32_t status;
    bool capped;
    int32_t stage;
  } cases[] = {{kChartCappedStage1, true, 1},
               {kChartCappedStage2, true, 2},
               {kChartCappedStage1 | kChartCappedStage2, true, 1},
               {kChartCatalogState3, false, 0}};
  const MusicInfoData *music = FindMusicInfo(20);
  for (auto c : cases) {
    Record(20, 0)->status_word = c.status;
    EXPECT_EQ(IsChartLevelCapped(music, 0), c.capped) << c.status;
    EXPECT_EQ(GetChartRequiredStage(music, 0), c.stage) << c.status;
  }
  EXPECT_TRUE(IsChartInCatalogState3ById(20, 0));
  EXPECT_FALSE(IsChartInCatalogState2ById(20, 0));
}

TEST_F(ChartTest, LevelCap) {
  struct Case {
    int32_t rank, stage;
    bool entered, free_first_play;
    int32_t cap;
  } cases[] = {
      {0, 0, false, false, 11}, {0, 0, true, false, 15},  {0, 0, false, true, 11},
      {0, 0, true, true, 11},   {12, 0, false, false, 19}, {3, 1, false, false, 15},
      {11, 1, false, false, 19}, {-4, 0, true, false, 15}, {40, 9, false, false, 19},
      {5, 0, false, false, 12},  {0, 2, true, true, 11},  {1, 2, true, true, 19},  {10, 1, true, false, 18},
  };
  SetPlayMode(0);
  for (const Case &c : cases) {
    Enter(c.entered);
    SetFreeFirstPlayCredit(c.free_first_play);
    EXPECT_EQ(GetLevelCap(c.rank, c.stage), c.cap) << c.rank << " " << c.stage;
  }
  // The final stage of a mode lifts the table's cap to the top.
  SetFreeFirstPlayCredit(false);
  Enter(false);
  SetPlayMode(4);
  EXPECT_EQ(GetLevelCap(0, 1), 19);
  // The free first play needs a first-time entered player in region J.
  Enter(true);
  UpdateFreeFirstPlayFlag();
  EXPECT_FALSE(IsFreeFirstPlayCredit());  // the cabinet does not offer it
}

TEST_F(ChartTest, OpeningCharts) {
  // The music item stand-in: the state rises, no item is marked.
  EXPECT_EQ(Record(20, 2)->GetOpenState(), 0);
  EXPECT_EQ(SetMusicItemFlag(20, 2), 0);
  EXPECT_EQ(Record(20, 2)->GetOpenState(), 2);
  EXPECT_EQ(Record(20, 2)->GetStatusWord(), 0u);
  RaiseOpenState(20, 2, 1);  // never lowers
  EXPECT_EQ(Record(20, 2)->GetOpenState(), 2);
  RaiseOpenState(20, 3, 1);  // not playable
  EXPECT_EQ(Record(20, 3)->GetOpenState(), 0);
  OpenChart(1536, 0, true);  // no record: nothing at all
  EXPECT_TRUE(ApplyMusicItemFlags());
  EXPECT_TRUE(IsChainedUnlockMusic(1380));
  EXPECT_FALSE(IsChainedUnlockMusic(20));
}

TEST_F(ChartTest, ChainedUnlocksOnlyOnAGameOverStage) {
  EXPECT_FALSE(ApplyChainedUnlocks());
  EXPECT_EQ(Record(1372, 4)->GetOpenState(), 0);
  // The stage state of the next stage reads 3 once no stage may follow.
  StageResultData over = Stage(1372, 0, 2);
  over.stage_state = 1;
  GetStageResultGameData()->AddStage(over);
  ASSERT_EQ(GetCurrentStageState(false), 3);
  EXPECT_TRUE(ApplyChainedUnlocks());
  EXPECT_TRUE(Record(1372, 4)->IsOpen());
  EXPECT_FALSE(Record(1382, 4)->IsOpen());
  // A clear of the first chart opens the next one in the same pass; the
  // third waits for a clear of the second.
  Record(1372, 4)->clear_mark = 2;
  EXPECT_TRUE(ApplyChainedUnlocks());
  EXPECT_TRUE(Record(1382, 4)->IsOpen());
  EXPECT_FALSE(Record(1373, 4)->IsOpen());
  EXPECT_TRUE(HasReachedChart(4, 6, 2, -1, 1372, 0));
  EXPECT_FALSE(HasReachedChart(6, 3, 2, -1, 1372, 0));
  Record(1373, 0)->play_count = 5;
  EXPECT_TRUE(HasReachedChart(6, 6, 9, 9, 1373, 5));
  EXPECT_FALSE(HasReachedChart(6, 6, 9, 9, 1373, 6));
}

}  // namespace
}  // namespace gamedata_test
