// The tower LED board and the second I/O board's lamps.
#include <cstring>

#include "core/layer.h"

using namespace pwio;

namespace {

bool tower_active(const Layer &l, int node) {
  return node == PW_IO_NODE_WKPZ && layer_node_active(l, PW_IO_NODE_WKPZ);
}

}  // namespace

extern "C" {

bool pw_io_wkpz_update_control_status_buffer(int node) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  return tower_active(l, node);
}

bool pw_io_wkpz_led_set_pattern(int node, int red, int green, int blue, uint64_t pattern) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!tower_active(l, node)) return false;
  Outputs &o = l.outputs;
  const int colour[3] = {red, green, blue};
  if (o.tower_known && std::memcmp(colour, o.tower, sizeof colour) == 0 &&
      o.tower_pattern == pattern) {
    return true;
  }
  std::memcpy(o.tower, colour, sizeof colour);
  o.tower_pattern = pattern;
  o.tower_known = true;
  trace_write(&l.trace, l.frame, "wkpz_led_set_pattern", "%d %d %d 0x%llx", red, green, blue,
              static_cast<unsigned long long>(pattern));
  return true;
}

bool pw_io_wkpz_get_control_status_buffer(int node, uint8_t *buffer) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!buffer || !tower_active(l, node)) return false;
  std::memset(buffer, 0, PW_IO_WKPZ_STATUS_SIZE);
  return true;
}

// The second board is not one of the link's nodes of its own: its lamps
// follow the link.
bool pw_io_rz3b_control_led_bright(int lamp, int value) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (layer_begin_status(l) != PW_IO_STATUS_FINISHED_OK || lamp < 0 || lamp >= kTraceSlots ||
      value < 0 || value > 255) {
    return false;
  }
  if (l.outputs.rz3b_led[lamp] != value) {
    l.outputs.rz3b_led[lamp] = value;
    trace_write(&l.trace, l.frame, "rz3b_control_led_bright", "%d %d", lamp, value);
  }
  return true;
}

}  // extern "C"
