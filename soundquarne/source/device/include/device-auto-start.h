// The auto-start mode's simulated presses, due only while the I/O board's
// auto-start switch is on. The board asks both once a frame.
#ifndef DEVICE_AUTO_START_H
#define DEVICE_AUTO_START_H

#include <cstdint>

// Counts its countdown down and is true in the frame it reaches 1; an
// empty countdown draws a new one of 480 + RandomInt(100) frames. Nothing
// counts while a press is held back.
bool IsAutoStartDue();
// True in the frame its countdown reaches 1.
bool IsAutoServiceDue();
// The application's part: holding back the START press and setting the
// SERVICE countdown.
void HoldBackAutoStart(bool held_back);
void SetAutoServiceCountdown(int32_t frames);

#endif
