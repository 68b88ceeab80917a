/*
 * Queues event kinds in call order until TakePendingPcbEvents moves the whole list out, leaving an
 * empty one behind.
 */
#include "ui-pcb-event.h"

#include <utility>

#include "kzm-log.h"

namespace {
std::vector<int32_t> g_pendingPcbEvents;
}

void SendPcbEvent(int32_t kind) {
  log_info("PcbEvent", "event %d waits: no game-server client in this build", (int)kind);
  g_pendingPcbEvents.push_back(kind);
}

std::vector<int32_t> ui_overlay::TakePendingPcbEvents() {
  return std::exchange(g_pendingPcbEvents, {});
}
