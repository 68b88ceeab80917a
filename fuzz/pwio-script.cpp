// The I/O layer's frame script: any bytes are parsed and played into the
// inputs frame by frame.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "input/keymap.h"
#include "input/sampler.h"
#include "script/script-parse.h"
#include "script/script-player.h"

namespace {

// Plays the parsed events for 64 frames through one sampler, so its state carries over from frame
// to frame. It compares no results itself; a failure shows as a crash in parsing, playing or
// sampling.
void ignore(const char *) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static pwio::ScriptPlayer player;
  auto events = pwio::script_parse(reinterpret_cast<const char *>(data), size, ignore);
  pwio::script_player_load(&player, std::move(events));
  pwio::KeyMap map;
  pwio::keymap_default(&map);
  pwio::Sampler sampler;
  pwio::sampler_reset(&sampler);
  std::deque<pwio::CardTap> taps;
  for (uint32_t frame = 0; frame < 64; ++frame) {
    pwio::script_player_advance(&player, frame, &sampler, &taps);
    pwio::SourceFrame source = {};
    // The frame's keys are the player's own array, so the advance must come before the sampler
    // step.
    source.keys = player.keys;
    source.key_count = SDL_NUM_SCANCODES;
    pwio::sampler_step(&sampler, map, source);
    pwio::BoardInputs inputs;
    pwio::sampler_read(sampler, &inputs);
  }
  return 0;
}
