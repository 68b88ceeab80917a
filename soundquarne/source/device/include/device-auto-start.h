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

// The developer auto-start: the "[DEBUGAUTOSTART]" mode, forced to 0 except
// at locations of special kind 2 or 4 or with the "office_mode" setting
// above 0; it also sets the I/O board's auto-start switch.
int32_t GetAutoStartSetting();
int32_t GetAutoStartValue();
int32_t GetAutoStart();
// One of the setting's two low bits set and bit 2 clear.
bool IsAutoStartActive();
// Caps the START countdown at frames; with randomise, a drawn one below it.
void SetAutoStartCountdown(int32_t frames, bool randomise);
// Once while the developer auto-start is on: confirms one credit and arms
// the START countdown with a random value below frames.
void ArmAutoStart(int32_t frames);

#endif
