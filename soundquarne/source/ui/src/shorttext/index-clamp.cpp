// Index clamping for list cursors.
#include "ui-short-text.h"

// Keeps cursors inside a range that excludes high: for 0 to 5, ClampIndex turns 7 into 4.
int32_t ClampIndex(int32_t value, int32_t low, int32_t high) {
  if (value >= high) value = high - 1;
  return value < low ? low : value;
}

bool KeepIfInRange(int32_t *value, int32_t low, int32_t high, int32_t reset) {
  if (*value >= low && *value < high) return true;
  *value = reset;
  return false;
}
