// Pacing the main loop on FrameTiming: each frame ends with an absolute
// sleep to its deadline, so the frames keep one length apart however long
// each took; a frame more than one length late starts the timer again
// from now instead of running the missed frames back to back.
#ifndef APP_FRAME_PACING_H
#define APP_FRAME_PACING_H

#include <cstdint>

#include "app-frame-timing.h"

// The counter value to sleep to at now, and the timer moved on to the next
// frame; now itself when the frame is over one length late.
int64_t NextFrameDeadline(FrameTiming *timing, int64_t now);
// Sleeps to a performance-counter value.
void SleepUntilCounter(int64_t deadline);

#endif
