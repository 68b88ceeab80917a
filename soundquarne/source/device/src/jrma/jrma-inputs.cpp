// The game I/O board's inputs: one frame counter per input, the knob
// positions of this and the last frame, the coin stock, and the recorder's
// hold on the third amplifier channel.
//
// A frame without a new status buffer lets every held input count on, so a
// button held over it is not seen going down twice.
#include <cstdlib>

#include "app-numbers.h"
#include "device-auto-start.h"
#include "device-jrma.h"
#include "pwio.h"

namespace {

// Where each input sits in the status buffer: a bit of a byte, or an
// analogue word that reads on below kAnalogOnBelow.
struct InputSource {
  uint8_t byte;
  uint8_t mask;  // 0: the 16-bit analogue word at byte
};

const InputSource kInputSources[kInputCount] = {
    {5, 0x20},  {5, 0x10},  {5, 0x04},  {13, 0x08}, {13, 0x04}, {13, 0x02},
    {13, 0x01}, {15, 0x20}, {15, 0x10}, {15, 0x08}, {13, 0x20}, {13, 0x10},
    {15, 0x04}, {15, 0x02}, {32, 0},    {34, 0},    {5, 0x02},
};

// A knob jump counts only when it crosses between the positions near 0
// (at most kWrapLow) and those near 1023 (above kWrapHigh).
enum {
  kAnalogOnBelow = 0x6000,
  kKnobWordsAt = 20,
  kKnobShift = 6,
  kJumpAtLeast = 100,
  kWrapLow = 50,
  kWrapHigh = 972
};

uint16_t Word(const uint8_t *status, int32_t at) {
  return (uint16_t)(status[at] | status[at + 1] << 8);
}

bool IsSourceOn(const uint8_t *status, const InputSource &source) {
  if (source.mask == 0) return Word(status, source.byte) < kAnalogOnBelow;
  return (status[source.byte] & source.mask) != 0;
}

bool IsInput(int32_t input) { return input >= 0 && input < kInputCount; }

uint32_t BoardKnobIndex(uint32_t knob) { return knob < kKnobCount ? knob : kKnobCount - 1; }

}  // namespace

bool CJRMADevice::Init() {
  started_ = true;
  return true;
}

bool CJRMADevice::IsBoardActive() const { return pw_io_is_active_device(kJrmaBoardNumber, 0); }

void CJRMADevice::Update() {
  if (!started_) return;
  for (int32_t k = 0; k < kKnobCount; ++k) previous_knob_[k] = knob_[k];
  if (!IsBoardActive()) {
    pw_io_update(0);
    return;
  }
  if (pw_io_jrma_update_control_status_buffer() != 1) {
    for (int32_t i = 0; i < kInputCount; ++i) {
      if (counter_[i] != 0) counter_[i]++;
    }
    pw_io_update(0);
    return;
  }
  uint8_t status[PW_IO_JRMA_STATUS_SIZE] = {};
  pw_io_jrma_get_control_status_buffer(status);
  CountInputs(status);
  if (IsAutoStartInput()) SimulateAutoStart();
  TakeCoinStock();
  FollowRecorder();
  pw_io_update(0);
  if (IsInputPressed(kInputHeadphone)) headphone_count_++;
  if (headphone_was_held_ && !IsInputHeld(kInputHeadphone)) headphone_off_count_++;
  headphone_was_held_ = IsInputHeld(kInputHeadphone);
  if (IsInputPressed(kInputRecorder)) recorder_count_++;
}

void CJRMADevice::CountInputs(const uint8_t *status) {
  for (int32_t k = 0; k < kKnobCount; ++k)
    knob_[k] = Word(status, kKnobWordsAt + 2 * k) >> kKnobShift;
  for (int32_t i = 0; i < kInputCount; ++i) {
    counter_[i] = IsSourceOn(status, kInputSources[i]) ? counter_[i] + 1 : 0;
  }
}

// The simulated player: SERVICE and START when they fall due, and both
// knobs in a random walk, one knob at a time for up to 127 frames.
void CJRMADevice::SimulateAutoStart() {
  if (IsAutoServiceDue()) counter_[kInputService]++;
  if (IsAutoStartDue()) counter_[kInputStart]++;
  if (walk_steps_ == 0) {
    int32_t r = RandomInt(0x10000);
    walk_steps_ = r & 0x7f;
    walk_knob_ = r >> 7 & 1;
    walk_step_size_ = RandomInt(256);
  }
  walk_position_[walk_knob_] += (uint32_t)walk_step_size_;
  if (walk_steps_ > 0) walk_steps_--;
  knob_[kKnobVolL] = walk_position_[0] & (kKnobRange - 1);
  knob_[kKnobVolR] = walk_position_[1] & (kKnobRange - 1);
}

void CJRMADevice::TakeCoinStock() {
  int stock = 0;
  pw_io_jrma_current_coinstock(0, &stock);
  coin_stock_changed_ = (uint32_t)stock != counter_[kInputCount];
  if (coin_stock_changed_) counter_[kInputCount] = (uint32_t)stock;
}

void CJRMADevice::FollowRecorder() {
  bool recorder_on = IsInputHeld(kInputRecorder);
  if (recorder_on == volume_muted_) return;
  volume_muted_ = recorder_on;
  ApplyVolume();
}

bool CJRMADevice::IsInputHeld(int32_t input) const {
  return IsInput(input) && counter_[input] != 0;
}

bool CJRMADevice::IsInputPressed(int32_t input) const {
  return IsInput(input) && counter_[input] == 1;
}

bool CJRMADevice::IsInputRepeat(int32_t input) const {
  if (!IsInput(input)) return false;
  uint32_t count = counter_[input];
  return count == 1 || (count > 17 && (count - 18) % 12 == 0);
}

void CJRMADevice::ClearServiceInput() { counter_[kInputService] = 0; }

uint16_t CJRMADevice::GetKnobPosition(uint32_t knob) const { return knob_[BoardKnobIndex(knob)]; }

int32_t CJRMADevice::GetKnobMovement(uint32_t knob) const {
  int32_t current = knob_[BoardKnobIndex(knob)];
  int32_t previous = previous_knob_[BoardKnobIndex(knob)];
  int32_t delta = current - previous;
  if (std::abs(delta) < kJumpAtLeast) return delta;
  if (delta > 0) return current > kWrapHigh && previous <= kWrapLow ? delta - kKnobRange : 0;
  return current <= kWrapLow && previous > kWrapHigh ? delta + kKnobRange : 0;
}

int32_t CJRMADevice::GetKnobMovementQuarter(uint32_t knob) const {
  return GetKnobMovement(knob) / 4;
}
