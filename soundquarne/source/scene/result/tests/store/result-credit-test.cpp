// The result's steps over the store: the play written into the chart's
// record, the bonuses credited, the extra track's energy, and a music
// save that cannot be queued, which takes nothing back.
#include <gtest/gtest.h>

#include "gamedata-automation.h"

#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "musicdata/music-fixture.h"
#include "result-credit.h"

namespace gamedata_test {
namespace {

// Plays stages into the fixture's stores and checks what the result leaves in the chart record,
// the mix record and the player's balances. Play stores a stage, reads it back, fills the figures
// and credits them, and leaves the queuing to the test. The music save ends in RecordSave, which
// counts the call and gives the answer held in g_save_answer. Both globals outlive a test, so
// SetUp puts them back before the hooks go in.
int g_saves = 0;
bool g_save_answer = true;

bool RecordSave(const TrackResultRecord &) {
  ++g_saves;
  return g_save_answer;
}

bool NoPlayEnd(const PlayEndRecord &) { return false; }

const ReportRequestHooks kRecordingHooks = {RecordSave, NoPlayEnd};

class ResultCreditTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    Musics({{101, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}}});
    Enter(true);
    g_saves = 0;
    g_save_answer = true;
    SetReportRequestHooks(&kRecordingHooks);
  }
  void TearDown() override {
    // The hooks come out before the base fixture is torn down, so nothing later in the run reaches
    // this file's counters.
    SetReportRequestHooks(nullptr);
    MusicTest::TearDown();
  }
  // The stage as the play stores it, then what the result does with it.
  static ResultFigures Play(uint32_t score, int32_t grade, int32_t clear_mark) {
    StageResultData stage = Stage(101, 2, clear_mark);
    stage.player.score = score;
    stage.player.score_grade = grade;
    stage.report.btn_rate = 90;
    stage.report.long_rate = 80;
    stage.report.vol_rate = 70;
    GetStageResultGameData()->AddStage(stage);
    const StageResultData &last = *GetStageResultGameData()->GetLastStage();
    ResultFigures figures;
    // The figures must be filled before the credit. They take the best score from the record as it
    // stood before this play, and CreditResultPlay then raises that record.
    FillResultFigures(last, Record(101, 2), 15, &figures);
    CreditResultPlay(last, 101, figures);
    return figures;
  }
};

TEST_F(ResultCreditTest, AFailedSaveLosesNothing) {
  const struct {
    uint32_t best, play, kept;
  } kCases[] = {{9000000, 8500000, 9000000}, {9000000, 9500000, 9500000}};
  // Both stores are emptied for each case, so the play count of 1 and the stage count of 1 hold in
  // the second round too.
  for (const auto &c : kCases) {
    GetStageResultGameData()->Reset();
    GetMusicRecordGameData()->Reset();
    const int32_t rates[3] = {1, 2, 3};
    // Seeds an earlier best without counting a play, which is why play_count is 1 after Play and
    // not 2.
    Record(101, 2)->MergeBestScore(c.best, rates);
    ResultFigures figures = Play(c.play, 8, 2);
    // The old best, even where the play beats it: with 9000000 stored and 9500000 played, the
    // figure stays 9000000 while the record moves to 9500000.
    EXPECT_EQ(figures.best_score, c.best);
    g_save_answer = false;
    // 0xffff is the answer when the hook refuses the save; a queued one answers 0. The record and
    // the stored stage are checked after the refusal.
    EXPECT_EQ(QueueResultMusicSave(), 0xffff);
    EXPECT_EQ(Record(101, 2)->score, c.kept) << c.play;
    EXPECT_EQ(Record(101, 2)->play_count, 1);
    ASSERT_EQ(GetStageResultGameData()->GetStageCount(), 1);
    EXPECT_EQ(GetStageResultGameData()->GetLastStage()->player.score, c.play);
  }
}

TEST_F(ResultCreditTest, AQueuedSaveCarriesTheStage) {
  Play(9876543, 9, 3);
  EXPECT_EQ(QueueResultMusicSave(), 0);
  EXPECT_EQ(g_saves, 1);
  TrackResultRecord record;
  ASSERT_TRUE(BuildStageReport(false, &record));
  EXPECT_EQ(record.score, 9876543u);
}

TEST_F(ResultCreditTest, BetterScoreKeepsItsRatesWorseKeepsTheBest) {
  Play(9000000, 8, 2);
  // Slot 0 holds the button rate, 90, and slot 2 the vol rate, 70, as Play sets them.
  EXPECT_EQ(Record(101, 2)->score_detail[0], 90);
  Play(8000000, 6, 1);
  const MusicRecordData *r = Record(101, 2);
  EXPECT_EQ(r->score, 9000000u);
  EXPECT_EQ(r->score_detail[2], 70);
  // Mark and grade keep their higher values, 2 over 1 and 8 over 6, while the count still rises to
  // 2.
  EXPECT_EQ(r->clear_mark, 2);
  EXPECT_EQ(r->grade, 8);
  EXPECT_EQ(r->play_count, 2);
}

// A mix's record rises with its plays like a chart's; a play of no mix
// makes no record.
TEST_F(ResultCreditTest, AMixsRecordKeepsItsBestAndCountsThePlays) {
  GetAutomationRecordGameData()->Reset();
  const struct {
    int32_t mix;
    uint32_t score;
    int32_t grade, clear_mark;
  } kPlays[] = {{0, 9500000, 9, 2}, {77, 9000000, 8, 3}, {77, 8000000, 6, 1}};
  for (const auto &play : kPlays) {
    StageResultData stage = Stage(1438, 2, play.clear_mark, 1);  // the permissive gauge
    stage.generated_music = 1;
    stage.report.mix_id = play.mix;
    stage.player.score = play.score;
    stage.player.score_grade = play.grade;
    GetStageResultGameData()->AddStage(stage);
    ResultFigures figures;
    // No chart record is passed here, so the figures are filled without an earlier best.
    FillResultFigures(stage, nullptr, 15, &figures);
    CreditResultPlay(stage, 1438, figures);
  }
  EXPECT_FALSE(GetAutomationRecordGameData()->HasRecord(MixId(0)));
  ASSERT_TRUE(GetAutomationRecordGameData()->HasRecord(MixId(77)));
  const AutomaRecordData &mix = *GetAutomationRecordGameData()->GetOrCreateRecord(MixId(77));
  EXPECT_EQ(mix.best_score, 9000000u);
  EXPECT_EQ(mix.best_score_grade, 8);
  EXPECT_EQ(mix.best_clear_type, 1) << "a clear on the permissive gauge counts as played";
  EXPECT_EQ(mix.play_count, 2);
  EXPECT_GT(mix.last_play_time, 0);
}

TEST_F(ResultCreditTest, BonusesAreCreditedAndAnExtraTrackSpendsTheEnergy) {
  // The balance before the play, so the check below measures the gain and does not depend on what
  // the fixture starts with.
  uint32_t blocks = GetPlayerBlocks();
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->blaster_energy = 4000;
  StageResultData stage = Stage(101, 2, 2);
  stage.player.score = 9500000;
  stage.player.score_grade = 9;
  stage.report.is_extrack = 1;
  GetStageResultGameData()->AddStage(stage);
  ResultFigures figures;
  FillResultFigures(stage, Record(101, 2), 15, &figures);
  ResultCredit credit = CreditResultPlay(stage, 101, figures);
  EXPECT_TRUE(credit.energy_spent);
  EXPECT_EQ(GetPlayerBlasterEnergy(), 0u);
  EXPECT_EQ(GetPlayerBlocks(), blocks + (uint32_t)credit.totals.blocks);
  EXPECT_EQ(credit.totals.blocks, credit.bonuses->total);
}

TEST_F(ResultCreditTest, BlasterEnergyNeverGoesBelowZeroNorGrowsByANegativeGain) {
  // Both calls return the new balance: 300 less 500 stops at 0, a gain of -20 leaves 0, and 120
  // then gives 120.
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->blaster_energy = 300;
  EXPECT_EQ(SpendPlayerBlasterEnergy(500), 0u);
  EXPECT_EQ(AddPlayerBlasterEnergy(-20), 0u);
  EXPECT_EQ(AddPlayerBlasterEnergy(120), 120u);
}

}  // namespace
}  // namespace gamedata_test
