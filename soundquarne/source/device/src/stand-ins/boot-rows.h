// Stand-in for the boot status list until it is built: four rows, each a
// display state, a result code and a detail text, written by the boot
// thread and read by the main thread.
#ifndef DEVICE_STAND_INS_BOOT_ROWS_H
#define DEVICE_STAND_INS_BOOT_ROWS_H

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

void SetBootRowState(int row, int display);
void SetBootRowResult(int row, int result);
void SetBootRowDetail(int row, const char *detail);
// The row's display state, result and detail (room for 64 bytes).
void GetBootRow(int row, int *display, int *result, char detail[64]);
void ResetBootRows();

#endif
