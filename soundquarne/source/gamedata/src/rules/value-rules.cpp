// Keep-or-replace rules over half-open ranges.
#include "gamedata-value-rules.h"

// The upper bound is excluded, so a range with low >= high holds no value.
bool InHalfOpenRange(int32_t value, int32_t low, int32_t high) {
  return value >= low && value < high;
}

bool PickInRangeOrDefault(int32_t value, int32_t low, int32_t high, int32_t fallback,
                          int32_t *picked) {
  bool inside = InHalfOpenRange(value, low, high);
  *picked = inside ? value : fallback;
  return inside;
}

// Input and destination are the same variable; this works because the value is passed by copy
// before the result is written.
bool KeepOrDefault(int32_t *value, int32_t low, int32_t high, int32_t fallback) {
  return PickInRangeOrDefault(*value, low, high, fallback, value);
}

// With the range 0..10, 12 becomes 9 and -3 becomes 0. False tells the caller that the value was
// changed.
bool KeepOrClamp(int32_t *value, int32_t low, int32_t high) {
  if (InHalfOpenRange(*value, low, high)) return true;
  *value = *value < low ? low : high - 1;
  return false;
}
