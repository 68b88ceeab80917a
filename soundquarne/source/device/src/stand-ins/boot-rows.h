// Stand-in for the boot status list until the shell hands the boot the
// game data's rows: four rows, each a display state, a result code and a
// detail text, written by the boot thread and read by the main thread. Its
// own namespace keeps it apart from the game data's rows of the same names.
#ifndef DEVICE_STAND_INS_BOOT_ROWS_H
#define DEVICE_STAND_INS_BOOT_ROWS_H

namespace device_boot_rows {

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

}  // namespace device_boot_rows

#endif
