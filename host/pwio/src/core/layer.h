// The layer's one state and its lock. Every exported call takes the lock
// for its whole run, so the boot thread and the main thread can call in
// together; all functions here are called under it.
#ifndef PWIO_CORE_LAYER_H
#define PWIO_CORE_LAYER_H

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "input/card.h"
#include "input/keymap.h"
#include "input/sampler.h"
#include "pwio.h"
#include "pwio-host.h"
#include "script/script-player.h"
#include "sdl/sdl-source.h"
#include "trace/trace.h"

namespace pwio {

struct CardUnit {
  bool request_open;  // a UID request waits for its answer
  bool has_uid;
  int silent_polls;  // polls the open request stays unanswered
  CardTap last;
};

struct Layer {
  std::mutex mutex;
  // configuration
  int backend;
  std::vector<int> begin_statuses;
  CardTap test_card;
  int uid_answer_delay;
  pwio_log_fn log;
  pwio_keyboard_fn keyboard;
  KeyMap map;
  // link
  bool begun;
  size_t polls;
  uint32_t frame;
  bool script_advanced;  // this frame's script lines are applied
  // inputs
  Sampler sampler;
  ScriptPlayer script;
  SdlSource sdl;
  uint8_t jrma_status[PW_IO_JRMA_STATUS_SIZE];
  std::deque<CardTap> taps;
  CardUnit card;
  // outputs
  Outputs outputs;
  Trace trace;
};

Layer &layer();
// Back to the unconfigured state: default map, SDL back end, no trace.
void layer_reset(Layer &l);
// The begin status word the link reports now.
int layer_begin_status(const Layer &l);
bool layer_node_active(const Layer &l, int node);
// Takes this frame's inputs; false when the board delivers none.
bool layer_sample(Layer &l);
void layer_apply_script(Layer &l);

}  // namespace pwio

#endif
