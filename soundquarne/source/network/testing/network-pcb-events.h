// The cabinet events a test's reporter received, by event number, for the
// tests of the flows and overlays that send them. Link network-testing.
#ifndef NETWORK_TESTING_NETWORK_PCB_EVENTS_H
#define NETWORK_TESTING_NETWORK_PCB_EVENTS_H

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "network-pcb-event.h"

namespace network_testing {

inline std::vector<int32_t> &ReceivedPcbEvents() {
  static std::vector<int32_t> events;
  return events;
}

// A reporter for SetPcbEventReporter: keeps the number of the path.
inline int32_t ReceivePcbEvent(uint32_t, const char *path) {
  for (uint32_t event = 0; event < kPcbEventCount; ++event)
    if (std::strcmp(GetPcbEventPath(event), path) == 0) ReceivedPcbEvents().push_back((int32_t)event);
  return 0;
}

// The events received since the last take, oldest first.
inline std::vector<int32_t> TakePcbEvents() { return std::exchange(ReceivedPcbEvents(), {}); }

}  // namespace network_testing

#endif
