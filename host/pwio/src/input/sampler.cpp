#include "input/sampler.h"

#include <cstring>

namespace pwio {

namespace {

const int32_t kKeyKnobStep = 8;
const int32_t kAxisKnobStep = 16;
const int32_t kAxisFull = 32767;

bool is_toggle(int target) { return target == kInputHeadphone || target == kInputRecorder; }

bool key_down(const SourceFrame &frame, int code) {
  return code >= 0 && code < frame.key_count && frame.keys[code];
}

bool target_down(const KeyMap &map, const SourceFrame &frame, int target) {
  int pad = map.pad[target];
  return key_down(frame, map.key[target]) ||
         (pad >= 0 && pad < SDL_CONTROLLER_BUTTON_MAX && frame.pad_button[pad]);
}

int32_t knob_delta(const KnobBinding &binding, const SourceFrame &frame) {
  int32_t delta = 0;
  if (key_down(frame, binding.key_up)) delta += kKeyKnobStep;
  if (key_down(frame, binding.key_down)) delta -= kKeyKnobStep;
  if (binding.axis >= 0 && binding.axis < SDL_CONTROLLER_AXIS_MAX) {
    delta += frame.pad_axis[binding.axis] * kAxisKnobStep / kAxisFull;
  }
  if (binding.mouse) delta += frame.mouse_dx;
  return delta;
}

}  // namespace

void sampler_reset(Sampler *sampler) { std::memset(sampler, 0, sizeof *sampler); }

void sampler_turn_knob(Sampler *sampler, int knob, int32_t delta) {
  int32_t position = (sampler->knob[knob] + delta) % kKnobRange;
  sampler->knob[knob] = position < 0 ? position + kKnobRange : position;
}

void sampler_step(Sampler *sampler, const KeyMap &map, const SourceFrame &frame) {
  for (int target = 0; target < kTargetCount; ++target) {
    bool down = target_down(map, frame, target);
    bool pressed = down && !sampler->was_down[target];
    sampler->was_down[target] = down;
    if (!pressed) continue;
    if (is_toggle(target)) sampler->toggled[target] = !sampler->toggled[target];
    if (target == kInputCoin) sampler->coin_stock++;
    if (target == kTargetCard) sampler->card_taps++;
  }
  for (int k = 0; k < kKnobCount; ++k) sampler_turn_knob(sampler, k, knob_delta(map.knob[k], frame));
}

void sampler_read(const Sampler &sampler, BoardInputs *inputs) {
  for (int b = 0; b < kButtonCount; ++b) {
    bool source = is_toggle(b) ? sampler.toggled[b] : sampler.was_down[b];
    inputs->button[b] = source || sampler.forced[b];
  }
  for (int k = 0; k < kKeypadCount; ++k) {
    inputs->keypad[k] = sampler.was_down[kTargetKeypad + k] || sampler.forced[kTargetKeypad + k];
  }
  std::memcpy(inputs->knob, sampler.knob, sizeof inputs->knob);
  inputs->coin_stock = sampler.coin_stock;
}

}  // namespace pwio
