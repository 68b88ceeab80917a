// The device boot: one thread that brings the cabinet up row by row at
// power-on (partner board, I/O board, card reader, the backup-data choice
// while TEST is held, card printer, credit library, the PC clock against
// the partner server's time, the partner service's endpoint and token),
// writing its progress into the boot status rows and ending with success
// or failure. The boot scene polls the flags from the main thread.
#ifndef DEVICE_BOOT_H
#define DEVICE_BOOT_H

#include <cstdint>

// Creates the device table and starts the boot thread; true when it runs.
bool StartDeviceBoot();
bool IsDeviceBootActive();
bool IsDeviceBootFailed();
bool IsWaitingForBackupChoice();
// 1: the backup data were initialised; any other value: aborted.
void SetBackupInitChoice(int choice);
// Called once a frame by the boot scene: joins the thread once it ended,
// and hands it the TEST button as the frame read it.
void JoinDeviceBoot();
// Ends the boot thread at its next pass, wherever it waits; the boot then
// counts as failed. TermDeviceBoot stops it, joins it and stops the
// credit library.
void StopDeviceBoot();
void TermDeviceBoot();
// Passes the running (or last) boot has made.
int64_t GetDeviceBootPasses();

// Sets the PC clock to seconds since 1970; true when it was set.
typedef bool (*DeviceBootClockFn)(int64_t seconds);
typedef void (*DeviceBootExitFn)(int code);

// Where the boot sets the clock (default: the system's real-time clock),
// how it ends the process after the clock was set (default: at once, with
// no clean-up), and the pause between its passes in milliseconds (16).
// Set before StartDeviceBoot.
void SetDeviceBootClockHook(DeviceBootClockFn set_clock);
void SetDeviceBootExitHook(DeviceBootExitFn exit_process);
void SetDeviceBootPassPause(uint32_t milliseconds);
// For tests: while held, the backup step waits for TEST however many
// passes go by, so a test that presses TEST once it sees the step cannot
// miss it on a slow machine. Not held unless set.
void SetDeviceBootBackupCheckHeld(bool held);

// The I/O library's begin status names; above 34 "ERR_UNKNOWN".
const char *GetBeginStatusName(int status);

#endif
