// The play work over a chart's counts: the gains they give, the score a
// frame recomputes (frozen or not, and for a chart without objects), the
// rates, the progress and the end of the track.
#include <gtest/gtest.h>

#include "play-note-data.h"
#include "play-work.h"

namespace {

class dataPlayWorkChart : public ::testing::Test {
 protected:
  void SetUp() override {
    nd_->chipCount = 100;
    nd_->longTickCount = 40;
    nd_->laserTickCount = 40;
    nd_->slamCount = 0;
    nd_->objectCount = 180;
    nd_->endTick = 1000;
    nd_->lastObjectTick = 800;
    work_.noteData = nd_;
  }
  void TearDown() override { cGameSceneWork::SetCarriedHardGauge(saved_); }

  int32_t saved_ = cGameSceneWork::GetCarriedHardGauge();
  cNoteData *nd_ = new cNoteData;  // the work deletes it
  cGameSceneWork work_;
};

TEST_F(dataPlayWorkChart, GainsFromTheWeightedCount) {
  // 100 chips + 40 / 4 long ticks + 40 / 4 laser ticks = 120.
  struct Row {
    int32_t kind;
    int32_t hard[kObjectKinds];
  } rows[] = {
      {0, {175, 43, 43, 175, 58}},
      {1, {91, 22, 22, 91, 30}},
      {9, {66, 16, 16, 66, 0}},
      {11, {0, 0, 0, 0, 0}},  // a kind without gains keeps none
      {14, {175, 43, 43, 175, 58}},  // out of range: the effective gauge
  };
  for (const Row &r : rows) {
    work_.gaugeKind = r.kind;
    ASSERT_TRUE(work_.SetupGaugeRates(2.5));
    for (int32_t k = 0; k < kObjectKinds; ++k) EXPECT_EQ(work_.hardGain[k], r.hard[k]) << r.kind << " " << k;
    const int32_t normal[kObjectKinds] = {175, 43, 43, 175, 58};
    for (int32_t k = 0; k < kObjectKinds; ++k) EXPECT_EQ(work_.normalGain[k], normal[k]);
    EXPECT_DOUBLE_EQ(work_.hiSpeed, 2.5);
    EXPECT_EQ(work_.score, 0);
    EXPECT_FALSE(work_.frozen);
  }
  // Small charts still gain at least 1 a judgement.
  nd_->chipCount = 30000;
  work_.gaugeKind = 0;
  work_.SetupGaugeRates(1.0);
  EXPECT_EQ(work_.normalGain[1], 1);
  EXPECT_EQ(work_.normalGain[kNearKind], 1);
  EXPECT_EQ(work_.hardGain[kNearKind], 0);  // the hard gauge's near has no floor
}

TEST_F(dataPlayWorkChart, FrozenTalliesScoreStillRecomputed) {
  work_.SetupGaugeRates(1.0);
  for (int i = 0; i < 90; ++i) work_.AddCritical(0, 3);
  work_.AddNear(1, 3);
  work_.Update();
  // (2 x 90 + 1) / (2 x 180) of the maximum.
  EXPECT_EQ(work_.score, 5027777);
  work_.frozen = true;
  work_.AddCritical(0, 3);
  work_.AddError(0, 3);
  EXPECT_EQ(work_.criticalCount, 90);
  EXPECT_EQ(work_.errorCount, 0);
  EXPECT_EQ(work_.chain, 91);
  work_.criticalCount = 180;  // as a forced end books them
  work_.Update();
  EXPECT_EQ(work_.score, kScoreMax);
  EXPECT_EQ(work_.lastJudgement, -1);
}

TEST_F(dataPlayWorkChart, ChartWithoutObjectsScoresNothing) {
  nd_->chipCount = nd_->longTickCount = nd_->laserTickCount = nd_->objectCount = 0;
  work_.SetupGaugeRates(1.0);
  for (int32_t k = 0; k < kObjectKinds; ++k) EXPECT_EQ(work_.normalGain[k], 0);
  work_.AddCritical(0, 3);
  work_.Update();
  EXPECT_EQ(work_.score, 0);
  EXPECT_EQ(work_.GetGauge(kGaugeNormal), 0);
}

TEST_F(dataPlayWorkChart, RatesProgressAndEnd) {
  nd_->chipCount = 4;
  work_.SetupGaugeRates(1.0);
  work_.AddCritical(0, 3);
  work_.AddCritical(0, 4);
  work_.AddNear(0, 5);
  work_.AddCritical(1, 3);
  // 1 / 4 x 100 + 2 / 4 x 200; 1 / 40 x 200.
  EXPECT_EQ(work_.GetChipRate(), 125);
  EXPECT_EQ(work_.GetLongRate(), 5);
  EXPECT_EQ(work_.GetLaserRate(), 0);
  nd_->laserTickCount = 0;
  EXPECT_EQ(work_.GetLaserRate(), 200);

  EXPECT_FLOAT_EQ(work_.GetProgress(), 0.0f);  // not ended yet
  work_.finalTick = 200;
  EXPECT_FLOAT_EQ(work_.GetProgress(), 0.25f);
  work_.finalTick = 900;
  EXPECT_FLOAT_EQ(work_.GetProgress(), 1.0f);

  work_.playTick = 999;
  EXPECT_FALSE(work_.IsTrackEnded());
  work_.playTick = 1000;
  EXPECT_TRUE(work_.IsTrackEnded());
}

TEST_F(dataPlayWorkChart, ForcedClearedEndBooksOneError) {
  work_.SetupGaugeRates(1.0);
  work_.ForceClearedEnd();
  EXPECT_EQ(work_.GetGauge(kGaugeNormal), 8000);
  EXPECT_EQ(work_.GetGauge(kGaugeHard), 100);
  EXPECT_TRUE(work_.frozen);
  EXPECT_EQ(work_.errorCount, 1);
  EXPECT_EQ(work_.tallies[8][0], 1);
  work_.ForceClearedEnd();
  EXPECT_EQ(work_.errorCount, 1);
}

TEST_F(dataPlayWorkChart, ReleaseKeepsTheResults) {
  work_.SetupGaugeRates(1.0);
  work_.AddCritical(0, 3);
  EXPECT_TRUE(work_.Release());
  EXPECT_EQ(work_.noteData, nullptr);
  EXPECT_EQ(work_.criticalCount, 1);
  EXPECT_EQ(cGameSceneWork::GetCarriedHardGauge(), work_.GetGauge(kGaugeHard));
  EXPECT_FALSE(work_.IsLoaded());
  EXPECT_TRUE(work_.Unload());
}

}  // namespace
