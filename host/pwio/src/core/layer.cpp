#include "core/layer.h"

#include <cstring>

#include "input/status-buffer.h"

namespace pwio {

namespace {

const int kDefaultBeginWalk[] = {1, 2, PW_IO_STATUS_FINISHED_OK};
const uint8_t kDefaultTestCard[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

void take_test_card_taps(Layer &l) {
  for (; l.sampler.card_taps > 0; --l.sampler.card_taps) l.taps.push_back(l.test_card);
}

void read_sources(Layer &l, SourceFrame *frame) {
  if (l.backend == PWIO_BACKEND_SCRIPT) {
    std::memset(frame, 0, sizeof *frame);
    frame->keys = l.script.keys;
    frame->key_count = SDL_NUM_SCANCODES;
  } else {
    sdl_source_read(&l.sdl, l.keyboard, l.log, frame);
  }
}

}  // namespace

Layer &layer() {
  static Layer *instance = [] {
    Layer *l = new Layer();
    layer_reset(*l);
    return l;
  }();
  return *instance;
}

void layer_reset(Layer &l) {
  sdl_source_close(&l.sdl);
  trace_close(&l.trace);
  l.backend = PWIO_BACKEND_SDL;
  l.begin_statuses.assign(std::begin(kDefaultBeginWalk), std::end(kDefaultBeginWalk));
  std::memcpy(l.test_card.uid, kDefaultTestCard, sizeof l.test_card.uid);
  l.test_card.felica = false;
  l.test_card.unsupported = false;
  l.uid_answer_delay = 0;
  l.log = nullptr;
  l.keyboard = nullptr;
  keymap_default(&l.map);
  l.begun = false;
  l.polls = 0;
  l.frame = 0;
  l.script_advanced = false;
  sampler_reset(&l.sampler);
  script_player_load(&l.script, {});
  std::memset(l.jrma_status, 0, sizeof l.jrma_status);
  l.taps.clear();
  l.card = CardUnit{};
  outputs_reset(&l.outputs);
}

int layer_begin_status(const Layer &l) {
  if (!l.begun) return 0;
  size_t index = l.polls == 0 ? 0 : l.polls - 1;
  if (index >= l.begin_statuses.size()) index = l.begin_statuses.size() - 1;
  return l.begin_statuses[index];
}

bool layer_node_active(const Layer &l, int node) {
  return layer_begin_status(l) == PW_IO_STATUS_FINISHED_OK &&
         (node == PW_IO_NODE_VRDQ || node == PW_IO_NODE_WKPZ || node == PW_IO_NODE_JRMA);
}

void layer_apply_script(Layer &l) {
  if (l.backend != PWIO_BACKEND_SCRIPT || l.script_advanced) return;
  script_player_advance(&l.script, l.frame, &l.sampler, &l.taps);
  l.script_advanced = true;
}

bool layer_sample(Layer &l) {
  layer_apply_script(l);
  if (l.backend == PWIO_BACKEND_SCRIPT && l.script.no_status) return false;
  SourceFrame frame;
  read_sources(l, &frame);
  sampler_step(&l.sampler, l.map, frame);
  take_test_card_taps(l);
  BoardInputs inputs;
  sampler_read(l.sampler, &inputs);
  build_jrma_status(inputs, l.jrma_status);
  return true;
}

}  // namespace pwio
