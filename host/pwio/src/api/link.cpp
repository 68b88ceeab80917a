// The board link: begin, the begin status walk, active nodes, end and the
// frame count.
#include <cstring>

#include "core/layer.h"

using namespace pwio;

namespace {

const uint8_t kFirmwareVersion[3] = {1, 50, 0};

}  // namespace

extern "C" {

bool pw_io_begin(int, const char *, int *status, int, int, int, int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.backend == PWIO_BACKEND_ABSENT) {
    if (status) *status = 0;
    return false;
  }
  l.begun = true;
  l.polls = 0;
  if (status) *status = layer_begin_status(l);
  return true;
}

bool pw_io_is_active2(int node, int *status, int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.begun) l.polls++;
  if (status) *status = layer_begin_status(l);
  return layer_node_active(l, node);
}

bool pw_io_is_active_device(int node, int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  return layer_node_active(l, node);
}

bool pw_io_begin_get_status(int, int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  return layer_begin_status(l) == PW_IO_STATUS_FINISHED_OK;
}

bool pw_io_end_get_status(int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.begun;
}

bool pw_io_end(int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  bool was_begun = l.begun;
  l.begun = false;
  l.polls = 0;
  sdl_source_close(&l.sdl);
  trace_flush(&l.trace);
  return was_begun;
}

bool pw_io_update(int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  layer_apply_script(l);
  trace_flush(&l.trace);
  l.frame++;
  l.script_advanced = false;
  return true;
}

bool pw_io_set_soft_watch_dog(int, int) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.begun;
}

bool pw_io_get_version(int node, uint8_t version[3]) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!version || !layer_node_active(l, node)) return false;
  std::memcpy(version, kFirmwareVersion, sizeof kFirmwareVersion);
  return true;
}

bool pw_io_get_rs232c_status(int node, int32_t values[PW_IO_RS232C_STATUS_COUNT]) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!values || !layer_node_active(l, node)) return false;
  std::memset(values, 0, sizeof(int32_t) * PW_IO_RS232C_STATUS_COUNT);
  return true;
}

}  // extern "C"
