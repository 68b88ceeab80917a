// The small number and file helpers every floor uses.
#ifndef APP_NUMBERS_H
#define APP_NUMBERS_H

#include <cstdint>

template <typename V, typename L, typename H>
inline bool InRange(V value, L low, H high) {
  return low <= value && value < high;
}

template <typename V, typename L, typename H>
inline bool InRangeInclusive(V value, L low, H high) {
  return low <= value && value <= high;
}

// True when low <= value <= high; otherwise clamps value into the range and
// answers false.
template <typename V, typename L, typename H>
inline bool ClampToRange(V *value, L low, H high) {
  if (*value < low) {
    *value = (V)low;
    return false;
  }
  if (*value > high) {
    *value = (V)high;
    return false;
  }
  return true;
}

float CeilFloat(float x);
inline int32_t IntDiv100(int32_t value) { return value / 100; }
inline int32_t IntMod100(int32_t value) { return value % 100; }

// Uniform in [0, n) from the process-wide Mersenne Twister; 0 when n <= 0.
int32_t RandomInt(int32_t n);
// Uniform in [a, b]; the bounds may come in either order.
int32_t RandomRange(int32_t a, int32_t b);
// Restarts the process-wide generator (tests and replays).
void SeedRandom(uint32_t seed);

// True when the platform file system finds the path.
bool FileExists(const char *path);

struct ZeroPoint {
  int32_t x;
  float y;
};
// The process-wide zero point, (0, 0) until someone moves it.
ZeroPoint &GetZeroPoint();

#endif
