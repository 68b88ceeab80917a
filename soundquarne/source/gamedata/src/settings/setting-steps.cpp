// Cyclic menu steps. Every range is a low value and a count; the modulo of
// a negative intermediate is taken upwards, so "previous" from the lowest
// value gives the top.
#include "gamedata-setting-rules.h"

namespace {

int32_t floor_mod(int64_t value, int32_t count) {
  int64_t r = value % count;
  return (int32_t)(r < 0 ? r + count : r);
}

}  // namespace

int32_t StepInRange(int32_t value, int32_t low, int32_t count, int32_t direction) {
  if (count <= 1) return low;
  int64_t moved = (int64_t)value - low + (direction == kStepNext ? 1 : -1);
  return low + floor_mod(moved, count);
}

int32_t StepByTens(int32_t value, int32_t direction) {
  int64_t moved = (int64_t)value + (direction == kStepNext ? 10 : -10);
  if (moved > 100) return 10;
  if (moved < 10) return 100;
  return (int32_t)moved;
}

int32_t RaiseToLowestCredit(int32_t item, int32_t lowest) {
  if (item > 10) item = 10;
  return item < lowest ? lowest : item;
}
