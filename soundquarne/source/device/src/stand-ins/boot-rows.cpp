#include "stand-ins/boot-rows.h"

#include <cstring>
#include <mutex>

namespace device_boot_rows {
namespace {

struct BootRow {
  int display, result;
  char detail[64];
};

std::mutex g_rows_mutex;
BootRow g_rows[kBootRowCount];

bool ValidRow(int row) { return row >= 0 && row < kBootRowCount; }

}  // namespace

void SetBootRowState(int row, int display) {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  if (ValidRow(row)) g_rows[row].display = display;
}

void SetBootRowResult(int row, int result) {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  if (ValidRow(row)) g_rows[row].result = result;
}

void SetBootRowDetail(int row, const char *detail) {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  if (!ValidRow(row)) return;
  strncpy(g_rows[row].detail, detail ? detail : "", sizeof g_rows[row].detail - 1);
}

void GetBootRow(int row, int *display, int *result, char detail[64]) {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  if (!ValidRow(row)) return;
  *display = g_rows[row].display;
  *result = g_rows[row].result;
  memcpy(detail, g_rows[row].detail, sizeof g_rows[row].detail);
}

void ResetBootRows() {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  memset(g_rows, 0, sizeof g_rows);
}

}  // namespace device_boot_rows
