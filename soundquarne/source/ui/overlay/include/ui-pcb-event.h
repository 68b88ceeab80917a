// The cabinet's "/coin/" events for the online-service client. The
// game-server requests that send them are not part of this build yet: the
// events are kept in order, and the tests read them.
#ifndef UI_PCB_EVENT_H
#define UI_PCB_EVENT_H

#include <cstdint>
#include <vector>

enum {
  kPcbEventGameMode = 1,
  kPcbEventTestMode = 2,
  kPcbEventUpdateReady = 7,
  kPcbEventOnlineMode = 15,
  kPcbEventLocalMode = 16,
  kPcbEventSkillMode = 17
};

void SendPcbEvent(int32_t kind);

namespace ui_overlay {
// The kinds not yet sent, oldest first; taking them empties the list.
std::vector<int32_t> TakePendingPcbEvents();
}  // namespace ui_overlay

#endif
