// The software watchdog: a thread of its own that checks every check
// period whether the main loop has kicked it within the timeout; when not,
// it writes the debug dump, logs one line and ends the process with exit
// status 0xAD.
#ifndef APP_WATCHDOG_H
#define APP_WATCHDOG_H

#include <cstdint>

enum { kWatchdogExitCode = 0xAD };

void StartWatchdog(int32_t check_ms, int32_t timeout_ms);
void KickWatchdog();
void StopWatchdog();
bool IsWatchdogRunning();

#endif
