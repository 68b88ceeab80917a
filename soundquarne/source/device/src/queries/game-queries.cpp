// The installed answers, read by every device thread: the table pointer is
// swapped whole, the table itself never changes once installed.
#include "device-game-queries.h"

#include <atomic>

#include "device-mirtintr.h"

namespace {

std::atomic<const DeviceGameQueries *> g_queries{nullptr};

const DeviceGameQueries *Installed() { return g_queries.load(std::memory_order_acquire); }

}  // namespace

void SetDeviceGameQueries(const DeviceGameQueries *queries) {
  g_queries.store(queries, std::memory_order_release);
}

bool DeviceIsGameEndSaved() {
  const DeviceGameQueries *q = Installed();
  return q && q->is_game_end_saved && q->is_game_end_saved();
}

bool DeviceIsEventActive(const char *name) {
  const DeviceGameQueries *q = Installed();
  return q && q->is_event_active && q->is_event_active(name);
}

int32_t DeviceSpecialLocationKind() {
  const DeviceGameQueries *q = Installed();
  return q && q->special_location_kind ? q->special_location_kind() : 0;
}

int GetPartnerVersionMajor() {
  const DeviceGameQueries *q = Installed();
  return q && q->partner_version_major ? q->partner_version_major() : 0;
}

int GetPartnerVersionMinor() {
  const DeviceGameQueries *q = Installed();
  return q && q->partner_version_minor ? q->partner_version_minor() : 0;
}
