// Gauges and tallies: the gains set up from the chart's object counts, the
// judgements the lanes report, and the damages. The hard gauge's damage is
// scaled down below 30 % by the kind's two scales; a last chance leaves 1
// when the gauge held at least half the damage.
#include "play-matching.h"
#include "play-work.h"
#include "work/chart-counts.h"

namespace {

// Keeps the normal and the hard gauge side by side through a play, along with the chain and the
// judgement tallies. SetupGaugeRates must run first: it turns a table row and the chart's object
// counts into gains and damages per object kind and clears the previous play's state. AddCritical,
// AddNear and AddError then apply each judgement to both gauges, whichever one is active, with the
// losses going through DamageGauges. Once frozen is set, these three ignore further judgements.
struct HardGaugeRow {
  int32_t gain[kObjectKinds];
  int32_t scaleAt30, scaleAt0, lastChance;
  int32_t damage[kObjectKinds];
};

// Per gauge kind; the gains are divided by the chart's weighted count.
const HardGaugeRow kHardGaugeTable[kGaugeKindCount] = {
    {{21000, 5250, 5250, 21000, 7000}, 100, 100, 0, {200, 50, 50, 200, 0}},
    {{11000, 2750, 2750, 11000, 3666}, 100, 30, 0, {340, 85, 85, 340, 0}},
    {{12500, 3125, 3125, 12500, 0}, 100, 40, 0, {900, 225, 225, 900, 0}},
    {{12500, 3125, 3125, 12500, 0}, 100, 40, 0, {340, 85, 85, 340, 0}},
    {{12500, 3125, 3125, 12500, 0}, 100, 40, 0, {340, 85, 85, 340, 0}},
    {{12500, 3125, 3125, 12500, 0}, 100, 40, 0, {700, 175, 175, 700, 0}},
    {{12500, 3125, 3125, 12500, 0}, 100, 40, 0, {900, 225, 225, 900, 0}},
    {{10000, 2500, 2500, 10000, 0}, 100, 40, 0, {1000, 250, 250, 1000, 0}},
    {{10000, 2500, 2500, 10000, 0}, 100, 40, 0, {1100, 275, 275, 1100, 0}},
    {{8000, 2000, 2000, 8000, 0}, 100, 60, 0, {1200, 300, 300, 1200, 250}},
    {{8000, 2000, 2000, 8000, 0}, 100, 60, 0, {1300, 500, 500, 1300, 500}},
    {{0, 0, 0, 0, 0}, 100, 100, 0, {5000, 2500, 2500, 5000, 1000}},
    {{0, 0, 0, 0, 0}, 100, 100, 0, {10000, 10000, 10000, 10000, 10000}},
};

// The normal gauge is kind 0's row.
const HardGaugeRow &kNormalGauge = kHardGaugeTable[0];

constexpr int32_t kScaledBelow = 3000;

int32_t GainAtLeast(int32_t value, int32_t floor) { return value < floor ? floor : value; }
int32_t CappedGauge(int32_t value) { return value > kGaugeMax ? kGaugeMax : value; }

// chips + slams + a quarter of the long and laser ticks; 0 for a chart
// without objects, which then gains nothing.
int32_t WeightedCount(const PlayChartCounts &c) {
  // Each division truncates by itself: 7 long and 7 laser ticks add 1 + 1, not 3.
  int32_t n = c.chips + c.slams + c.longTicks / 4 + c.laserTicks / 4;
  return n < 0 ? 1 : n;
}

void SetGains(int32_t gains[kObjectKinds], const HardGaugeRow &row, int32_t n, bool hard) {
  // The floor keeps long charts from rounding a gain away: 21000 / 30000 is 0 and is raised to 1.
  // A hard row whose first gain is 0 is meant to give nothing, so its floor stays 0.
  int32_t floor = !hard || row.gain[0] > 0 ? 1 : 0;
  for (int32_t k = 0; k < kObjectKinds; ++k) {
    if (n == 0) {
      gains[k] = 0;
      continue;
    }
    // The hard gauge may gain nothing from a near, so a table gain of 0 is not raised there.
    int32_t kindFloor = k == kNearKind ? (hard ? 0 : 1) : floor;
    gains[k] = GainAtLeast(row.gain[k] / n, kindFloor);
  }
}

}  // namespace

bool cGameSceneWork::SetupGaugeRates(double initialHiSpeed) {
  // The corrected kind is stored, because it indexes the table below.
  if (gaugeKind < 0 || gaugeKind >= kGaugeKindCount) gaugeKind = 0;
  int32_t n = WeightedCount(ReadChartCounts(noteData));
  const HardGaugeRow &row = kHardGaugeTable[gaugeKind];
  SetGains(normalGain, kNormalGauge, n, false);
  SetGains(hardGain, row, n, true);
  hardScaleAt30 = row.scaleAt30;
  hardScaleAt0 = row.scaleAt0;
  lastChance = row.lastChance;
  for (int32_t k = 0; k < kObjectKinds; ++k) {
    normalDamage[k] = kNormalGauge.damage[k];
    hardDamage[k] = row.damage[k];
  }
  previousTick = playTick = -1;
  clockRunning = false;
  hiSpeed = initialHiSpeed;
  score = 0;
  gauges[kGaugeNormal] = 0;
  // The carried value is the hard gauge that Release saved or SetCarriedHardGauge set. It counts
  // only after the first stage and for the carried kind; otherwise the gauge starts full.
  gauges[kGaugeHard] = stageIndex != 0 && gaugeKind == kGaugeKindCarried ? GetCarriedHardGauge() : kGaugeMax;
  chain = maxChain = criticalCount = nearCount = errorCount = 0;
  for (int32_t k = 0; k < 4; ++k) criticalByKind[k] = nearByKind[k] = errorByKind[k] = 0;
  for (auto &row16 : tallies)
    for (uint16_t &cell : row16) cell = 0;
  frozen = false;
  // -1 means no judgement, 0 critical, 1 near and 2 error; Update puts it back to -1 on each step.
  lastJudgement = -1;
  knobTravel = 0;
  return true;
}

namespace {

bool IsTalliedKind(int32_t kind) { return kind >= 0 && kind < 4; }
bool IsTallyColumn(int32_t column) { return column >= 0 && column < kTallyColumns; }

}  // namespace

void cGameSceneWork::AddCritical(int32_t kind, int32_t column) {
  if (frozen || !IsTalliedKind(kind)) return;
  ++chain;
  if (chain > maxChain) maxChain = chain;
  lastJudgedKind = kind;
  lastJudgement = 0;
  gauges[kGaugeNormal] = CappedGauge(gauges[kGaugeNormal] + normalGain[kind]);
  gauges[kGaugeHard] = CappedGauge(gauges[kGaugeHard] + hardGain[kind]);
  ++criticalCount;
  ++criticalByKind[kind];
  // Tally rows 0 to 3 hold criticals by kind, row 4 nears and rows 8 to 11 errors by kind.
  if (IsTallyColumn(column)) ++tallies[kind][column];
}

void cGameSceneWork::AddNear(int32_t value, int32_t column) {
  if (frozen) return;
  ++chain;
  lastNearValue = value;
  if (chain > maxChain) maxChain = chain;
  lastJudgement = 1;
  gauges[kGaugeNormal] = CappedGauge(gauges[kGaugeNormal] + normalGain[kNearKind]);
  gauges[kGaugeHard] = CappedGauge(gauges[kGaugeHard] + hardGain[kNearKind]);
  // A near first gains and then takes damage. The gain is capped before that, so at a full gauge
  // it is lost and the damage still shows.
  DamageGauges(kNearKind);
  ++nearCount;
  ++nearByKind[0];
  if (IsTallyColumn(column)) ++tallies[4][column];
}

void cGameSceneWork::AddError(int32_t kind, int32_t column) {
  if (frozen || kind < 0 || kind >= kObjectKinds) return;
  chain = 0;
  lastJudgement = 2;
  lastJudgedKind = kind;
  DamageGauges(kind);
  ++errorCount;
  // An error outside kinds 0 to 3 still breaks the chain, damages the gauges and raises
  // errorCount.
  if (IsTalliedKind(kind)) ++errorByKind[kind];
  // An error of kind 4 has no row of its own: rows 8..11 are kinds 0..3.
  if (IsTalliedKind(kind) && IsTallyColumn(column)) ++tallies[8 + kind][column];
}

void cGameSceneWork::DamageGauges(int32_t kind) {
  if (kind < 0 || kind >= kObjectKinds) return;
  int32_t normal = gauges[kGaugeNormal] - normalDamage[kind];
  gauges[kGaugeNormal] = normal < 0 ? 0 : normal;
  int32_t h = gauges[kGaugeHard], d = hardDamage[kind];
  // Below 3000 the percentage runs in a line between the two scales. With scales 100 and 30, a
  // gauge of 1500 and a damage of 340, it is 30 + 70 * 1500 / 3000 = 65, the loss is 221 and 1279
  // remains.
  int32_t hard = h >= kScaledBelow
                     ? h - d
                     : h - (hardScaleAt0 + (hardScaleAt30 - hardScaleAt0) * h / kScaledBelow) * d / 100;
  if (hard <= 0) hard = lastChance && h >= d / 2 ? 1 : 0;
  gauges[kGaugeHard] = hard;
}

void cGameSceneWork::AddHardGauge(int32_t amount) {
  gauges[kGaugeHard] = CappedGauge(gauges[kGaugeHard] + amount);
}

void cGameSceneWork::SwitchToNormalGauge() {
  arsSwitched = true;
  activeGauge = kGaugeNormal;
  gaugeKind = 0;
  // Judgements can no longer raise the hard gauge, though they still damage it. The normal gains
  // need no rebuild, since they come from row 0 for every kind.
  for (int32_t &gain : hardGain) gain = 0;
  SetOwnArsSwitched();
}

void cGameSceneWork::ForceClearedEnd() {
  gauges[kGaugeNormal] = 8000;
  gauges[kGaugeHard] = 100;
  frozen = true;
  // A play that already has an error keeps its counts; otherwise one error of kind 0 is booked in
  // column 0, so the counts never show an errorless play.
  if (errorCount > 0) return;
  // Booked past the freeze, as the judgements would have been.
  ++errorCount;
  ++errorByKind[0];
  ++tallies[8][0];
}
