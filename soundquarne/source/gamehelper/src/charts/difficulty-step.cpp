// The difficulty cursor of the music select: the order the columns show
// (novice, advanced, exhaust, maximum, fourth), no wrap-around, and with a
// music the nearest difficulty it offers in the direction of the step.
#include "gamehelper-charts.h"

namespace {

const int32_t kCursorOrder[kDifficultyCount] = {0, 1, 2, 4, 3};
enum { kCursorLast = kDifficultyCount - 1 };

// Positions outside 0..4 count as the first.
int32_t cursor_position(int32_t difficulty) {
  for (int32_t p = 0; p < kDifficultyCount; ++p)
    if (kCursorOrder[p] == difficulty) return p;
  return 0;
}

}  // namespace

int32_t StepDifficulty(int32_t start, int32_t steps, int32_t music_id, int32_t mode) {
  int32_t from = cursor_position(start);
  int32_t p = from + steps;
  if (p > kCursorLast) p = kCursorLast;
  if (p < 0) p = 0;
  if (music_id == -1) return kCursorOrder[p];
  auto available = [&](int32_t pos) {
    return IsDifficultyAvailable(music_id, kCursorOrder[pos], mode);
  };
  if (steps > 0) {
    while (!available(p) && p < kCursorLast) ++p;
    while (p != from && !available(p)) --p;
  } else if (steps < 0) {
    while (!available(p) && p > 0) --p;
    while (p != from && !available(p)) ++p;
  }
  return available(p) ? kCursorOrder[p] : start;
}
