// The play work's gauges and tallies: a new work, the hard gauge's scaled
// damage, the near damage of the hardest kinds, the carried gauge and the
// frozen tallies.
#include <gtest/gtest.h>

#include "chart-play-record.h"
#include "play-work.h"

namespace {

// A work's release carries its hard gauge to the next stage: the guard
// puts back what was carried before, once the work has gone.
struct CarriedGuard {
  ~CarriedGuard() { cGameSceneWork::SetCarriedHardGauge(saved); }
  int32_t saved = cGameSceneWork::GetCarriedHardGauge();
};

// A work set up for a play of a gauge kind, its hard gauge active.
struct HardPlay {
  explicit HardPlay(int32_t kind, int32_t stage = 0) {
    work.gaugeKind = kind;
    work.stageIndex = stage;
    work.SetupGaugeRates(1.0);
    work.activeGauge = kGaugeHard;
  }
  CarriedGuard guard;
  cGameSceneWork work;
};

TEST(dataPlayWork, NewWorkStopped) {
  CarriedGuard guard;
  {
    cGameSceneWork work;
    EXPECT_STREQ(work.GetClassName(), "cGameSceneWork");
    EXPECT_EQ(work.score, -1);
    EXPECT_EQ(work.playTick, -1);
    EXPECT_TRUE(work.frozen);
    EXPECT_FALSE(work.IsLoaded());
    work.AddCritical(0, 3);
    work.AddError(0, 3);
    EXPECT_EQ(work.chain, -1);
    EXPECT_EQ(work.criticalCount, -1);
    EXPECT_EQ(work.tallies[0][3], 0);
  }
}

TEST(dataPlayWork, HardDamageScaledBelowThirtyPercent) {
  struct Row {
    int32_t kind, before, after;
  } rows[] = {
      {1, 3000, 2660},  // from 3000: unscaled
      {1, 2999, 2663},  // just below: (30 + 69) % of 340
      {1, 1000, 820},   // (30 + 23) % of 340
      {1, 100, 0},      // emptied, no last chance
      {7, 3500, 2500},
      {9, 1000, 124},   // (60 + 13) % of 1200
  };
  for (const Row &r : rows) {
    HardPlay play(r.kind);
    play.work.SetGaugeValue(kGaugeHard, r.before);
    play.work.DamageGauges(0);
    EXPECT_EQ(play.work.GetGauge(kGaugeHard), r.after) << r.kind << " from " << r.before;
  }
}

TEST(dataPlayWork, HardestKindLosesAllOnErrorOrNear) {
  for (bool near : {false, true}) {
    HardPlay play(12);
    EXPECT_EQ(play.work.GetCurrentGauge(), kGaugeMax);
    if (near)
      play.work.AddNear(1, 3);
    else
      play.work.AddError(1, 3);
    EXPECT_EQ(play.work.GetCurrentGauge(), 0) << near;
  }
}

TEST(dataPlayWork, NearsDamageOnlyKindsNineToTwelveAfterTheGain) {
  struct Row {
    int32_t kind, damage;
  } rows[] = {{0, 0}, {1, 0}, {2, 0}, {8, 0}, {9, 250}, {10, 500}, {11, 1000}};
  for (const Row &r : rows) {
    HardPlay play(r.kind);
    play.work.SetGaugeValue(kGaugeHard, 5000);
    play.work.hardGain[kNearKind] = 0;
    play.work.AddNear(7, 3);
    EXPECT_EQ(play.work.GetGauge(kGaugeHard), 5000 - r.damage) << r.kind;
    EXPECT_EQ(play.work.lastNearValue, 7);
    EXPECT_EQ(play.work.tallies[4][3], 1);
  }
  // The gain comes first: from 2900 a gain of 100 reaches 3000, where the
  // damage is no longer scaled.
  HardPlay play(9);
  play.work.SetGaugeValue(kGaugeHard, 2900);
  play.work.hardGain[kNearKind] = 100;
  play.work.AddNear(0, 3);
  EXPECT_EQ(play.work.GetGauge(kGaugeHard), 3000 - 250);
}

TEST(dataPlayWork, CarriedGaugeStartsWhereTheFirstStageEnded) {
  HardPlay first(kGaugeKindCarried, 0);
  EXPECT_EQ(first.work.GetGauge(kGaugeHard), kGaugeMax);
  first.work.SetGaugeValue(kGaugeHard, 6200);
  first.work.Release();
  HardPlay second(kGaugeKindCarried, 1);
  EXPECT_EQ(second.work.GetGauge(kGaugeHard), 6200);
  // Only a later stage of the carried kind starts from it.
  HardPlay again(kGaugeKindCarried, 0);
  EXPECT_EQ(again.work.GetGauge(kGaugeHard), kGaugeMax);
  HardPlay other(kGaugeKindExcessive, 1);
  EXPECT_EQ(other.work.GetGauge(kGaugeHard), kGaugeMax);
}

TEST(dataPlayWork, JudgementsCountByKindAndColumn) {
  HardPlay play(0);
  play.work.activeGauge = kGaugeNormal;
  play.work.AddCritical(0, 3);
  play.work.AddCritical(2, 0);
  play.work.AddNear(1, 7);
  play.work.AddError(3, 1);
  play.work.AddCritical(1, 4);
  EXPECT_EQ(play.work.chain, 1);
  EXPECT_EQ(play.work.maxChain, 3);
  EXPECT_EQ(play.work.criticalCount, 3);
  EXPECT_EQ(play.work.nearCount, 1);
  EXPECT_EQ(play.work.errorCount, 1);
  EXPECT_EQ(play.work.tallies[0][3], 1);
  EXPECT_EQ(play.work.tallies[2][0], 1);
  EXPECT_EQ(play.work.tallies[4][7], 1);
  EXPECT_EQ(play.work.tallies[11][1], 1);
  EXPECT_EQ(play.work.lastJudgement, 0);
  EXPECT_EQ(play.work.lastJudgedKind, 1);
  // A chart without objects gains nothing; the errors still cost.
  EXPECT_EQ(play.work.normalGain[0], 0);
  EXPECT_EQ(play.work.GetGauge(kGaugeNormal), 0);
}

TEST(dataPlayWork, RequestChoosesTheGauge) {
  struct Row {
    int32_t playMode, blastive, excessive;
    bool permissive;
    int32_t active, kind;
  } rows[] = {
      {0, 0, 0, false, kGaugeNormal, 0},  {0, 4, 0, false, kGaugeHard, 6},
      {4, 0, 1, false, kGaugeHard, 2},    {5, 0, 1, false, kGaugeNormal, 0},
      {3, 0, 0, false, kGaugeHard, 1},    {1, 0, 0, true, kGaugeHard, 1},
      {-1, 3, 0, false, kGaugeNormal, 0},
  };
  for (const Row &r : rows) {
    PlayMusicRecord request = {};
    request.playMode = r.playMode;
    request.blastiveLevel = r.blastive;
    request.excessive = r.excessive;
    request.permissive = r.permissive;
    request.blaster = 5;
    HardPlay play(0);
    ASSERT_TRUE(play.work.Init(&request));
    EXPECT_EQ(play.work.activeGauge, r.active) << r.playMode << " " << r.blastive;
    EXPECT_EQ(play.work.gaugeKind, r.kind) << r.playMode << " " << r.blastive;
    EXPECT_EQ(play.work.gaugeKindAtStart, r.kind);
    EXPECT_EQ(play.work.gaugeOption, r.playMode);
    EXPECT_EQ(play.work.blasterValue, 5);
    EXPECT_FALSE(play.work.frozen);
  }
}

TEST(dataPlayWork, EntryGaugeKindAndBlastiveLevel) {
  uint8_t entry[kPlayerEntryBytes] = {};
  struct Row {
    uint8_t kind;
    int32_t level;
  } rows[] = {{0, 0}, {2, 0}, {3, 1}, {12, 10}, {13, 0}};
  for (const Row &r : rows) {
    entry[kEntryGaugeKindOffset] = r.kind;
    EXPECT_EQ(GetGaugeOption(entry), r.kind);
    EXPECT_EQ(GetBlastiveGaugeLevel(entry), r.level) << (int)r.kind;
  }
}

TEST(dataPlayWork, HiSpeedStepsAndArsSwitch) {
  HardPlay play(5);
  play.work.hiSpeed = 1.5;
  EXPECT_DOUBLE_EQ(play.work.StepHiSpeed(0), 1.5);
  EXPECT_DOUBLE_EQ(play.work.StepHiSpeed(3), 1.8);
  EXPECT_DOUBLE_EQ(play.work.StepHiSpeed(-1), 1.7);
  play.work.SwitchToNormalGauge();
  EXPECT_TRUE(play.work.arsSwitched);
  EXPECT_EQ(play.work.activeGauge, kGaugeNormal);
  EXPECT_EQ(play.work.gaugeKind, 0);
  for (int32_t gain : play.work.hardGain) EXPECT_EQ(gain, 0);
}

}  // namespace
