// The game I/O board: the status buffer, the coin counter and the outputs,
// each output traced when it changes what the board shows.
#include <cstring>

#include "core/layer.h"

using namespace pwio;

namespace {

bool jrma_active(const Layer &l) { return layer_node_active(l, PW_IO_NODE_JRMA); }

// Stores value in slot and traces the call when it changes it.
void set_output(Layer &l, int *slot, int value, const char *name, int argument) {
  if (*slot == value) return;
  *slot = value;
  trace_write(&l.trace, l.frame, name, "%d %d", argument, value);
}

bool set_counter_lock(int counter, int locked, const char *name) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!jrma_active(l) || counter < 0 || counter > 1) return false;
  if (l.outputs.counter_lock[counter] != locked) {
    l.outputs.counter_lock[counter] = locked;
    trace_write(&l.trace, l.frame, name, "%d", counter);
  }
  return true;
}

bool set_blocker(int open, const char *name) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!jrma_active(l)) return false;
  if (l.outputs.blocker != open) {
    l.outputs.blocker = open;
    trace_write(&l.trace, l.frame, name, "0");
  }
  return true;
}

}  // namespace

extern "C" {

bool pw_io_jrma_set_watchdog_time(int milliseconds) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  return jrma_active(l) && milliseconds >= 0;
}

int pw_io_jrma_update_control_status_buffer(void) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!jrma_active(l)) return 0;
  return layer_sample(l) ? 1 : 0;
}

bool pw_io_jrma_get_control_status_buffer(uint8_t *buffer) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!buffer || !jrma_active(l)) return false;
  std::memcpy(buffer, l.jrma_status, sizeof l.jrma_status);
  return true;
}

bool pw_io_jrma_current_coinstock(int mechanism, int *stock) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!stock || mechanism != 0 || !jrma_active(l)) return false;
  layer_apply_script(l);
  *stock = l.sampler.coin_stock;
  return true;
}

bool pw_io_jrma_control_led_bright(uint32_t bits, int value) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!jrma_active(l) || value < 0 || value > 255) return false;
  bool changed = false;
  for (int bit = 0; bit < kTraceSlots; ++bit) {
    if ((bits >> bit & 1) && l.outputs.led_bright[bit] != value) {
      l.outputs.led_bright[bit] = value;
      changed = true;
    }
  }
  if (changed) trace_write(&l.trace, l.frame, "jrma_control_led_bright", "0x%x %d", bits, value);
  return true;
}

bool pw_io_jrma_control_button_led(int lamp, int on) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!jrma_active(l) || lamp < 0 || lamp >= kTraceSlots) return false;
  set_output(l, &l.outputs.button_led[lamp], on ? 1 : 0, "jrma_control_button_led", lamp);
  return true;
}

bool pw_io_jrma_req_volume_control(int first, int second, int third, int fourth) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!jrma_active(l)) return false;
  const int levels[4] = {first, second, third, fourth};
  if (std::memcmp(levels, l.outputs.volume, sizeof levels) != 0) {
    std::memcpy(l.outputs.volume, levels, sizeof levels);
    trace_write(&l.trace, l.frame, "jrma_req_volume_control", "%d %d %d %d", first, second,
                third, fourth);
  }
  return true;
}

bool pw_io_jrma_control_coin_blocker_open(int mechanism) {
  return mechanism == 0 && set_blocker(1, "jrma_control_coin_blocker_open");
}

bool pw_io_jrma_control_coin_blocker_close(int mechanism) {
  return mechanism == 0 && set_blocker(0, "jrma_control_coin_blocker_close");
}

bool pw_io_jrma_lock_coincounter(int counter) {
  return set_counter_lock(counter, 1, "jrma_lock_coincounter");
}

bool pw_io_jrma_unlock_coincounter(int counter) {
  return set_counter_lock(counter, 0, "jrma_unlock_coincounter");
}

}  // extern "C"
