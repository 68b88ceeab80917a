// The stage's blaster gate: its plan and its gain.
#include "result-blaster-gate.h"

#include <algorithm>

#include "gamedata-manager.h"
#include "gamehelper-bonus.h"
#include "gamehelper-player.h"

namespace {

// Works out how much energy a stage gives to its blaster gate, and later adds it. PlanBlasterGate
// builds the figures and GainBlasterGate applies the gain of that same plan, looking the gate up
// again. Rates are in tenths, so 10 leaves the gain as it is.
constexpr int32_t kBlasterGateEnergyScale = 100, kBlasterPlainGateRate = 10, kBlasterBoostBase = 11;
constexpr int32_t kFirstBlastiveGauge = 3;

BlasterInfo *FindStageGate(const StageResultData &stage) {
  CBlasterInfoGameData *gates = GetBlasterInfoGameData();
  // A missing table, an unknown gate and an invalid record all come back as null, so callers have
  // one case to test.
  BlasterInfo *gate = gates ? gates->Find(stage.blaster_gate) : nullptr;
  return gate && gate->IsValid() ? gate : nullptr;
}

int32_t BlasterBoostRate() {
  if (!GetResultFlag()) return kBlasterPlainGateRate;
  // Reading the rate also uses up a boost step, as the stored count goes up by one. A count of 0
  // gives 11, a count of 1 gives 12, up to the limit.
  int32_t boosts = GetPlayerMainParam(kBlasterBoostParameter);
  SetPlayerMainParam(kBlasterBoostParameter, boosts + 1);
  return std::min(boosts + kBlasterBoostBase, kBlasterBoostLimit);
}

}  // namespace

int32_t BlasterGateEnergyGain(const StageResultData &stage) {
  const StagePlayerResult &p = stage.player;
  return (int32_t)(BlasterRate(p.completion_ratio, p.chosen_gauge_rate, p.score) * kBlasterGateEnergyScale);
}

BlasterGatePlan PlanBlasterGate(const StageResultData &stage) {
  BlasterGatePlan plan = {};
  // These early returns leave shown false, so GainBlasterGate adds nothing. They must stay ahead
  // of BlasterBoostRate, or a stage without an open gate would advance the boost count.
  if (stage.player.settings.gauge_option < kFirstBlastiveGauge) return plan;
  BlasterInfo *gate = FindStageGate(stage);
  if (!gate) return plan;
  plan.total = gate->requiredAmount;
  plan.remaining = plan.total - gate->GetPoints();
  if (plan.remaining <= 0) return plan;
  plan.rate = BlasterBoostRate();
  // Multiplied before dividing, in whole numbers: 255 energy at rate 11 gives 2805 / 10 = 280.
  plan.gain = BlasterGateEnergyGain(stage) * plan.rate / 10;
  plan.music = gate->musicId;
  plan.difficulty = gate->difficulty;
  plan.shown = true;
  return plan;
}

bool GainBlasterGate(const StageResultData &stage, const BlasterGatePlan &plan) {
  BlasterInfo *gate = plan.shown ? FindStageGate(stage) : nullptr;
  return gate && gate->AddPoints(plan.gain);
}
