// What a BLASTIVE play toward a blaster gate earns there: the gate's
// energy still needed, the gain of the play at the service's boost rate,
// and the gain added to the gate, which opens its chart when it is full.
// A gate that is not active, or already full, earns nothing and shows no
// pop-up.
#ifndef RESULT_BLASTER_GATE_H
#define RESULT_BLASTER_GATE_H

#include <cstdint>

#include "gamedata-stage-result.h"

struct BlasterGatePlan {
  bool shown;  // the gate takes the play's energy and its pop-up shows
  int32_t music, difficulty;
  int32_t remaining, gain, rate, total;
};

constexpr int32_t kBlasterBoostParameter = 22, kBlasterBoostLimit = 20;

// The energy the stage gives its gate, before the boost.
int32_t BlasterGateEnergyGain(const StageResultData &stage);
// The plan of the stage's gate. With the service's boost on, the rate is
// min(P + 11, 20) for the player's boost count P, which then grows by one.
BlasterGatePlan PlanBlasterGate(const StageResultData &stage);
// Adds the plan's gain to the stage's gate; true when the gate became full.
bool GainBlasterGate(const StageResultData &stage, const BlasterGatePlan &plan);

#endif
