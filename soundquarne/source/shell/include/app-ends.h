// How the module's process ends. Stop signals (SIGINT, SIGTERM) stay
// blocked in every thread and one thread waits for them, raising the quit
// flag. A fatal signal writes "debug/dump/exception.txt" from its handler
// ("{note}{last message}signal frame pid", then the crash and trace rings)
// and ends the process as the signal would.
#ifndef APP_ENDS_H
#define APP_ENDS_H

#include <cstdint>

#define APP_EXCEPTION_PATH "debug/dump/exception.txt"

void StartStopSignalWaiter();
void StopStopSignalWaiter();
void InstallFatalSignalHandlers();
// The frame the exception file names.
void SetCrashFrame(int32_t frame);

#endif
