// The boot screen's rows. Invariant: g_rows is only touched under
// g_rows_lock; every reader leaves with a copy.
#include <cstring>
#include <mutex>

#include "gamedata-boot-check.h"

namespace {

// Keeps the state, value and text of the boot screen's rows and translates state and label numbers
// into display texts and colours. Writers and readers may be on different threads, so setters
// change a row under the mutex and getters copy it out under the same mutex. The label and look
// tables are constant and are read without it.
std::mutex g_rows_lock;
BootCheckRow g_rows[kBootRows] = {{0, 0, 0, ""}, {1, 0, 0, ""}, {2, 0, 0, ""}, {3, 0, 0, ""},
                                  {4, 0, 0, ""}};

// Out-of-range numbers fall to the nearest end instead of failing: with five rows, row 9 means row
// 4 and row -1 means row 0.
int32_t clamp_index(int32_t value, int32_t high) { return value < 0 ? 0 : value > high ? high : value; }

const char *const kLabels[kBootRows] = {"PARTNER BOARD", "I/O BOARD", "BACKUP DATA", "NETWORK", ""};

struct StateLook {
  const char *text;
  BootRowColour colour;
};

// Indexed by the state number, so the order is fixed; FindErrorBootRow depends on 3 being ERROR.
const StateLook kStates[8] = {
    {"WAITING", {1, 1, 1, 1}},
    {"OK", {0, 1, 0, 1}},
    {"CHECKING", {1, 1, 0, 1}},
    {"ERROR", {1, 0, 0, 1}},
    {"PASS", {1, 1, 0, 1}},
    {"INITIALIZING THE BACKUP DATA COMPLETE.", {1, 1, 0, 1}},
    {"INITIALIZED", {1, 1, 0, 1}},
    {"INITIALIZE ABORTED", {1, 1, 0, 1}},
};

}  // namespace

void ResetBootRows() {
  std::lock_guard<std::mutex> hold(g_rows_lock);
  for (int32_t row = 0; row < kBootRows; ++row) g_rows[row] = {row, 0, 0, ""};
}

void SetBootRowState(int32_t row, int32_t state, const char *text) {
  std::lock_guard<std::mutex> hold(g_rows_lock);
  BootCheckRow &target = g_rows[clamp_index(row, kBootRows - 1)];
  // The state is stored as given and is only clamped when its look is fetched. A null text keeps
  // the row's old text, while a longer one than fits is cut to leave room for the terminator.
  target.state = state;
  if (!text) return;
  size_t length = strnlen(text, kBootRowTextSize - 1);
  std::memcpy(target.text, text, length);
  target.text[length] = '\0';
}

void SetBootRowValue(int32_t row, int32_t value) {
  std::lock_guard<std::mutex> hold(g_rows_lock);
  g_rows[clamp_index(row, kBootRows - 1)].value = value;
}

BootCheckRow GetBootRow(int32_t row) {
  std::lock_guard<std::mutex> hold(g_rows_lock);
  return g_rows[clamp_index(row, kBootRows - 1)];
}

bool FindErrorBootRow(BootCheckRow *out) {
  std::lock_guard<std::mutex> hold(g_rows_lock);
  // The lowest-numbered row in error wins, and out is left untouched when there is none.
  for (const BootCheckRow &row : g_rows) {
    if (row.state != 3) continue;
    *out = row;
    return true;
  }
  return false;
}

const char *GetBootRowLabel(int32_t label) { return kLabels[clamp_index(label, kBootRows - 1)]; }
const char *GetBootRowStateText(int32_t state) { return kStates[clamp_index(state, 7)].text; }
BootRowColour GetBootRowStateColour(int32_t state) { return kStates[clamp_index(state, 7)].colour; }
