// The map screen's motion rules. A turn against the last direction starts
// again from the point on show, so a reversal never spins the ring past it.
#include <cmath>

#include "devtest-test3.h"

namespace TeldaneTest {
namespace {

constexpr float kRingSnapStep = 1.0f / 256.0f;
constexpr float kEaseSnap = 0.0016129032f, kEaseLimit = 0.08096775f;

int32_t WrapRingIndex(int32_t value, int32_t count) { return (value % count + count) % count; }

}  // namespace

bool MapRing::AddPoint(int32_t kind, int32_t x, int32_t y) {
  if (kind != 0 && kind != 1) return false;
  points.push_back({kind, x, y, std::atan2((float)y, (float)x), std::sqrt((float)(x * x + y * y))});
  return true;
}

void MapRing::Turn(int32_t delta) {
  const int32_t count = (int32_t)points.size();
  if (delta == 0 || count == 0) return;
  const int32_t sign = delta > 0 ? 1 : -1;
  if (sign == direction) {
    target = WrapRingIndex(target + delta, count);
    return;
  }
  direction = sign;
  target = WrapRingIndex(WrapRingIndex((int32_t)std::lround(position), count) + delta, count);
}

void MapRing::Step() {
  const float count = (float)points.size();
  if (count == 0) return;
  float goal = (float)target;
  if (direction < 0) {
    while (position < goal) position += count;
  } else {
    while (goal < position) goal += count;
  }
  const float step = (goal - position) / 4.0f;
  position = std::fabs(step) < kRingSnapStep ? goal : position + step;
  position = std::fmod(position, count);
  if (position < 0) position += count;
}

float EaseMapRing(float current, int32_t target) {
  const float step = ((float)target - current) / 5.0f;
  if (std::fabs(step) < kEaseSnap) return (float)target;
  return current + std::fmax(-kEaseLimit, std::fmin(kEaseLimit, step));
}

std::vector<MapRing> MakeMapRings() {
  static const int32_t kPoints[][4] = {
      {0, 0, -150, -150}, {0, 1, 0, -200},   {0, 1, 150, -70},  {0, 0, 220, 20},    {0, 1, 50, 110},
      {0, 0, -30, 220},   {0, 0, -200, 10},  {1, 0, 0, -225},   {1, 0, 0, -135},    {1, 0, 0, -45},
      {1, 0, 0, 45},      {1, 0, 0, 135},    {1, 0, 0, 225},    {2, 1, -50, -200},  {2, 1, 50, -200},
      {2, 1, 150, -100},  {2, 1, 0, 0},      {2, 1, -100, 200}, {2, 1, 100, 200},   {3, 0, -110, -170},
      {3, 0, 0, -220},    {3, 0, 100, -100}, {3, 1, 0, 0},      {3, 0, 100, 100},   {3, 0, 0, 220},
      {3, 0, -110, 170},  {4, 0, -150, -150}, {4, 0, 150, -150}, {4, 0, 150, 150},  {4, 1, -150, 150},
  };
  std::vector<MapRing> rings;
  for (const auto &point : kPoints) {
    if ((int32_t)rings.size() <= point[0]) rings.resize((size_t)point[0] + 1);
    rings[(size_t)point[0]].AddPoint(point[1], point[2], point[3]);
  }
  return rings;
}

}  // namespace TeldaneTest
