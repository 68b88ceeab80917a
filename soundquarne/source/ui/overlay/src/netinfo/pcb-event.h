// The "/coin/" events for the online-service client. The game-server
// requests that send them are not part of this build yet: the events are
// kept in order, and the tests read them.
#ifndef UI_OVERLAY_PCB_EVENT_H
#define UI_OVERLAY_PCB_EVENT_H

#include <cstdint>
#include <vector>

enum { kPcbEventUpdateReady = 7 };

void SendPcbEvent(int32_t kind);

namespace ui_overlay {
// The kinds not yet sent, oldest first; taking them empties the list.
std::vector<int32_t> TakePendingPcbEvents();
}  // namespace ui_overlay

#endif
