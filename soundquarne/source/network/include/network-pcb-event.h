// The cabinet event reports: each event number is reported once, as its
// "/coin/" path, to the online-service client, which keeps and forwards
// it. Nothing is queued or retried here; an event the client refuses
// (while it shuts down) is lost. Main thread.
#ifndef NETWORK_PCB_EVENT_H
#define NETWORK_PCB_EVENT_H

#include <cstdint>

#include "gamehelper-pcb-events.h"

// The event's path, null outside 0..kPcbEventCount - 1.
const char *GetPcbEventPath(uint32_t event);
// Reports the event's path; a number without one reports nothing.
void SendPcbEvent(uint32_t event);

// Who takes the reports: the online-service client's ov3_report_one
// unless a test installs its own (null restores it).
using PcbEventReporter = int32_t (*)(uint32_t type, const char *path);
void SetPcbEventReporter(PcbEventReporter reporter);

#endif
