// The stage's blaster gate on the store with the helpers' rules: what a
// BLASTIVE play toward an active gate earns at the plain and the boosted
// rate, the gate that opens its chart when full, and the gates that show
// nothing: another gauge, an unknown gate, a full one.
#include "gamedata-manager.h"
#include "gamehelper-bonus.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "popups/popups-fixture.h"
#include "result-blaster-gate.h"

namespace result_popups_test {
namespace {

class BlasterGateTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    const int32_t levels[5] = {4, 9, 14, 18, -1};
    AddMusic(kGateMusic, levels);
    GetMusicRecordGameData()->Reset();       // records for the music's charts
    GetBlasterInfoGameData()->Initialize();  // the gates keep the charts that can be played
    gate_ = GetBlasterInfoGameData()->Find(kGate);
    ASSERT_NE(gate_, nullptr);
    ASSERT_TRUE(gate_->IsValid());
    ClearStageResult(&stage_);
    stage_.player.settings.gauge_option = 5;
    stage_.player.score = 9500000;
    stage_.player.completion_ratio = 1.0f;
    stage_.player.chosen_gauge_rate = 0.8f;
    stage_.blaster_gate = kGate;
  }
  void TearDown() override {
    SetResultFlag(false);
    PopupsTest::TearDown();
  }
  static constexpr int32_t kGate = 1, kGateMusic = 90;
  BlasterInfo *gate_ = nullptr;
  StageResultData stage_;
};

TEST_F(BlasterGateTest, ABlastivePlayEarnsItsGainAndAFullGateOpensTheChart) {
  BlasterGatePlan plan = PlanBlasterGate(stage_);
  ASSERT_TRUE(plan.shown);
  EXPECT_EQ(plan.music, kGateMusic);
  EXPECT_EQ(plan.difficulty, 3);
  EXPECT_EQ(plan.total, gate_->requiredAmount);
  EXPECT_EQ(plan.remaining, gate_->requiredAmount - gate_->GetPoints());
  EXPECT_EQ(plan.rate, 10);
  EXPECT_EQ(plan.gain, BlasterGateEnergyGain(stage_));
  EXPECT_GT(plan.gain, 0);
  int32_t before = gate_->GetPoints();
  EXPECT_FALSE(GainBlasterGate(stage_, plan));
  EXPECT_EQ(gate_->GetPoints(), before + plan.gain);
  // The last of the energy opens the gate's chart.
  plan.gain = plan.remaining;
  EXPECT_TRUE(GainBlasterGate(stage_, plan));
  EXPECT_EQ(gate_->GetPoints(), gate_->requiredAmount);
  EXPECT_TRUE(gate_->IsTargetOpen());
  EXPECT_FALSE(PlanBlasterGate(stage_).shown);  // full: no pop-up, nothing added
}

TEST_F(BlasterGateTest, TheBoostRaisesTheRateByThePlayersBoostsUpToDouble) {
  SetResultFlag(true);
  const int32_t kBoosts[][2] = {{0, 11}, {4, 15}, {9, 20}, {15, 20}};
  for (const auto &b : kBoosts) {
    SetPlayerMainParam(kBlasterBoostParameter, b[0]);
    BlasterGatePlan plan = PlanBlasterGate(stage_);
    EXPECT_EQ(plan.rate, b[1]) << b[0];
    EXPECT_EQ(plan.gain, BlasterGateEnergyGain(stage_) * b[1] / 10) << b[0];
    EXPECT_EQ(GetPlayerMainParam(kBlasterBoostParameter), b[0] + 1);
  }
}

TEST_F(BlasterGateTest, OnlyABlastivePlayTowardAKnownGateShows) {
  StageResultData plain = stage_;
  plain.player.settings.gauge_option = 2;
  EXPECT_FALSE(PlanBlasterGate(plain).shown);
  StageResultData unknown = stage_;
  unknown.blaster_gate = 0;
  EXPECT_FALSE(PlanBlasterGate(unknown).shown);
}

}  // namespace
}  // namespace result_popups_test
