// Knobs as the scenes read them: positions and movement from the board,
// steps from the play engine's knob pads through the installed reader.
#include <cstdlib>

#include "device-input.h"
#include "input/input-board.h"
#include "device-knob-steps.h"

namespace {

KnobStepReader g_knob_steps = nullptr;

uint32_t InputKnobIndex(int32_t knob) {
  return knob >= 1 && knob <= 3 ? (uint32_t)knob : (uint32_t)kKnobVolL;
}

// Small steps stay as they are so that fine moves keep their precision.
int32_t Accelerate(int32_t delta) {
  int32_t size = std::abs(delta);
  if (size >= 4) return delta * 2;
  if (size >= 2) return delta * 3 / 2;
  return delta;
}

int32_t PadDelta(int32_t knob, int32_t mode, bool accelerate) {
  int32_t delta = g_knob_steps ? g_knob_steps(knob, mode) : 0;
  return accelerate ? Accelerate(delta) : delta;
}

}  // namespace

void SetKnobStepReader(KnobStepReader reader) { g_knob_steps = reader; }

int32_t GetKnobPosition(int32_t knob) {
  CJRMADevice *board = InputBoard();
  return board ? board->GetKnobPosition(InputKnobIndex(knob)) : 0;
}

int32_t GetKnobMovement(int32_t knob) {
  CJRMADevice *board = InputBoard();
  return board ? board->GetKnobMovement(InputKnobIndex(knob)) : 0;
}

int32_t GetKnobMovementQuarter(int32_t knob) {
  CJRMADevice *board = InputBoard();
  return board ? board->GetKnobMovementQuarter(InputKnobIndex(knob)) : 0;
}

int32_t GetKnobDelta(int32_t knob, int32_t mode, bool accelerate) {
  if (!InputBoard()) return 0;
  if (knob == kKnobVolL || knob == kKnobVolR) return PadDelta(knob, mode, accelerate);
  return PadDelta(kKnobVolL, mode, accelerate) + PadDelta(kKnobVolR, mode, accelerate);
}

bool IsKnobTurnedUp(int32_t knob, int32_t mode) {
  if (knob == kKnobEither)
    return IsKnobTurnedUp(kKnobVolL, mode) || IsKnobTurnedUp(kKnobVolR, mode);
  return GetKnobDelta(knob, mode, false) > 0;
}

bool IsKnobTurnedDown(int32_t knob, int32_t mode) {
  if (knob == kKnobEither) {
    return IsKnobTurnedDown(kKnobVolL, mode) || IsKnobTurnedDown(kKnobVolR, mode);
  }
  return GetKnobDelta(knob, mode, false) < 0;
}
