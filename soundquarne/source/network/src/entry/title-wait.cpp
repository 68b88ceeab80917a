// How long a title holds at least before it may go on.
#include "device-input.h"
#include "network-entry.h"

bool IsMinWaitElapsed(int32_t frames) { return IsStartPressed() || frames >= kMinWaitFrames; }
