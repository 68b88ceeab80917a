// The PC clock check of the device boot.
#ifndef DEVICE_BOOT_BOOT_CLOCK_H
#define DEVICE_BOOT_BOOT_CLOCK_H

#include <cstdint>

// The log module of everything the device boot writes.
inline constexpr char kBootModule[] = "DEVICE BOOT";

// No server time (negative) counts as in sync; else within 300 s either way.
bool IsSystemClockInSync(int64_t server_seconds);
// Sets the clock through set_clock; false (with a warning) when there is no
// server time, it lies before the build date or the clock cannot be set.
bool SetSystemTimeFromServer(int64_t server_seconds, bool (*set_clock)(int64_t));
bool SetRealTimeClock(int64_t seconds);

#endif
