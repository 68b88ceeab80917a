// The boot screen's four rows the boot thread reports on: partner board,
// I/O board, backup data and network, each a display state, a value (the
// result code) and a text. The rows belong to the game data, on the same
// floor as the devices, so the devices only write them through the writers
// the application shell installs before the boot starts; until then the
// rows are not kept.
#ifndef DEVICE_BOOT_ROWS_H
#define DEVICE_BOOT_ROWS_H

#include <cstdint>

enum { kBootRowPartner, kBootRowIoBoard, kBootRowBackup, kBootRowNetwork, kBootRowCount };

// Display states.
enum {
  kBootWaiting = 0,
  kBootOk = 1,
  kBootChecking = 2,
  kBootError = 3,
  kBootPass = 4,
  kBootBackupComplete = 5,
  kBootInitialized = 6,
  kBootInitializeAborted = 7
};

// Both are called from the boot thread.
struct DeviceBootRowWriters {
  // A text of null keeps the row's text.
  void (*set_state)(int32_t row, int32_t state, const char *text);
  void (*set_value)(int32_t row, int32_t value);
};

// Keeps the table (which must outlive the boot); null drops the rows.
void SetDeviceBootRowWriters(const DeviceBootRowWriters *writers);

#endif
