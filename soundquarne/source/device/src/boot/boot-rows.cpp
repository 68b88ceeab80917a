#include "boot/boot-rows.h"

#include <atomic>

namespace {

std::atomic<const DeviceBootRowWriters *> g_writers{nullptr};

}  // namespace

void SetDeviceBootRowWriters(const DeviceBootRowWriters *writers) { g_writers = writers; }

void WriteBootRowState(int32_t row, int32_t state, const char *text) {
  const DeviceBootRowWriters *writers = g_writers;
  if (writers && writers->set_state) writers->set_state(row, state, text);
}

void WriteBootRowValue(int32_t row, int32_t value) {
  const DeviceBootRowWriters *writers = g_writers;
  if (writers && writers->set_value) writers->set_value(row, value);
}
