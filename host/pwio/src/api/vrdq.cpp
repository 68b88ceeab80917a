// The card unit: requests are answered at once; a UID request finds the
// card tapped since the last read, if any. The key pad is read from the
// same inputs as the buttons.
#include <cstring>

#include "core/layer.h"
#include "input/status-buffer.h"

using namespace pwio;

namespace {

bool unit_active(const Layer &l, int unit) {
  return unit == PW_IO_NODE_VRDQ && layer_node_active(l, PW_IO_NODE_VRDQ);
}

// Runs a call that only needs the unit up.
bool unit_call(int unit) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  return unit_active(l, unit);
}

}  // namespace

extern "C" {

bool pw_io_vrdq_cardunit_init(int unit) { return unit_call(unit); }

bool pw_io_vrdq_cardunit_init_isfinished(int unit, int *result) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!unit_active(l, unit)) return false;
  if (result) *result = 0;
  return true;
}

bool pw_io_vrdq_workflow(int, int unit) { return unit_call(unit); }

bool pw_io_vrdq_crypt_init(int unit) { return unit_call(unit); }

bool pw_io_vrdq_get_status(uint8_t *record, int unit) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!record || !unit_active(l, unit)) return false;
  layer_apply_script(l);
  BoardInputs inputs;
  sampler_read(l.sampler, &inputs);
  build_vrdq_status(inputs, record);
  return true;
}

bool pw_io_vrdq_req_uid(int unit) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!unit_active(l, unit)) return false;
  l.card.request_open = true;
  l.card.silent_polls = l.uid_answer_delay;
  return true;
}

bool pw_io_vrdq_req_uid_isfinished(int unit, int *result) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!unit_active(l, unit)) return false;
  layer_apply_script(l);
  if (l.card.request_open && l.card.silent_polls > 0) {
    --l.card.silent_polls;
    return false;
  }
  int answer = PW_IO_VRDQ_NO_CARD;
  if (l.card.request_open && !l.taps.empty()) {
    l.card.last = l.taps.front();
    l.card.has_uid = !l.card.last.unsupported;
    l.taps.pop_front();
    answer = l.card.last.unsupported ? PW_IO_VRDQ_CARD_UNSUPPORTED : PW_IO_VRDQ_CARD;
  }
  l.card.request_open = false;
  if (result) *result = answer;
  return true;
}

bool pw_io_vrdq_get_uid_felica(int unit, struct pw_io_vrdq_uid *uid) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!uid || !unit_active(l, unit) || !l.card.has_uid) return false;
  std::memcpy(uid->uid, l.card.last.uid, sizeof uid->uid);
  uid->felica = l.card.last.felica ? 1 : 0;
  return true;
}

bool pw_io_vrdq_control_power_supply(int unit, int) { return unit_call(unit); }

bool pw_io_vrdq_control_power_supply_isfinished(int unit) { return unit_call(unit); }

bool pw_io_vrdq_send_keep_alive_packet(int unit, int timeout_ms) {
  return timeout_ms >= 0 && unit_call(unit);
}

bool pw_io_vrdq_get_keep_alive_error(int unit, uint8_t *buffer, int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (buffer) std::memset(buffer, 0, PW_IO_VRDQ_KEEP_ALIVE_SIZE);
  return !unit_active(l, unit);
}

}  // extern "C"
