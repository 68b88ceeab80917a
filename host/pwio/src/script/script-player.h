// Plays a parsed script into the sampler: keys go to a keyboard of its own
// (read like SDL's), the other lines set inputs, knobs, coins and cards
// directly.
#ifndef PWIO_SCRIPT_SCRIPT_PLAYER_H
#define PWIO_SCRIPT_SCRIPT_PLAYER_H

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "input/card.h"
#include "input/sampler.h"
#include "script/script-parse.h"

namespace pwio {

struct ScriptPlayer {
  std::vector<ScriptEvent> events;
  size_t next;
  uint8_t keys[SDL_NUM_SCANCODES];
  bool no_status;  // the frame last advanced to delivers no status
};

void script_player_load(ScriptPlayer *player, std::vector<ScriptEvent> events);
// Adds events still to come; each frame's events stay in the order given.
void script_player_add(ScriptPlayer *player, const std::vector<ScriptEvent> &events);
// Applies every event of frames up to and including frame.
void script_player_advance(ScriptPlayer *player, uint32_t frame, Sampler *sampler,
                           std::deque<CardTap> *taps);

}  // namespace pwio

#endif
