// The repair rules that stored settings and data records share: a value is
// kept when it lies in its range and otherwise replaced. Ranges are
// half-open (low included, high excluded); each rule returns true when the
// value was already inside.
#ifndef GAMEDATA_VALUE_RULES_H
#define GAMEDATA_VALUE_RULES_H

#include <cstdint>

bool InHalfOpenRange(int32_t value, int32_t low, int32_t high);

// *picked = value inside the range, else the default; stores nothing else.
bool PickInRangeOrDefault(int32_t value, int32_t low, int32_t high, int32_t fallback,
                          int32_t *picked);

// Outside the range the value becomes the default.
bool KeepOrDefault(int32_t *value, int32_t low, int32_t high, int32_t fallback);

// Above the range the value becomes high - 1, below it low.
bool KeepOrClamp(int32_t *value, int32_t low, int32_t high);

#endif
