// The I/O layer's key map: any bytes are parsed onto the default map, then
// one frame with every key, button and axis at full drives the inputs.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/keymap.h"
#include "input/sampler.h"

namespace {

void ignore(const char *) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  pwio::KeyMap map;
  pwio::keymap_default(&map);
  pwio::keymap_parse(&map, reinterpret_cast<const char *>(data), size, ignore);
  static uint8_t keys[SDL_NUM_SCANCODES];
  std::memset(keys, 1, sizeof keys);
  pwio::SourceFrame source = {};
  source.keys = keys;
  source.key_count = SDL_NUM_SCANCODES;
  for (bool &b : source.pad_button) b = true;
  for (int &a : source.pad_axis) a = -32768;
  source.mouse_dx = -5000;
  pwio::Sampler sampler;
  pwio::sampler_reset(&sampler);
  pwio::sampler_step(&sampler, map, source);
  pwio::BoardInputs inputs;
  pwio::sampler_read(sampler, &inputs);
  for (int32_t knob : inputs.knob) {
    if (knob < 0 || knob >= pwio::kKnobRange) __builtin_trap();
  }
  return 0;
}
