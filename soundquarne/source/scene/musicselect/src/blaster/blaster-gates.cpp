// Which blaster gates the list offers and in which order, and where its
// rows stand between their places.
#include <algorithm>
#include <cmath>

#include "gamedata-blaster.h"
#include "gamedata-manager.h"
#include "musicselect-blaster-list.h"

namespace {

// Play mode in which a gate whose target is already open is still listed; every other mode leaves
// such a gate out.
constexpr int32_t kBlasterAnyGateMode = 4;

struct BlasterRowEntry {
  int32_t x, y;
  float opacity;
};
// Positions -3 .. 3; the centre row lies under the centre panel.
constexpr BlasterRowEntry kRowPlaces[kBlasterRows] = {{40, 484, 0.0f},  {20, 608, 0.7f},  {10, 732, 1.0f}, {0, 980, 0.0f},
                                               {10, 1228, 1.0f}, {20, 1352, 0.7f}, {40, 1476, 0.0f}};

bool IsBlasterGateUsedUp(BlasterTargetRecord &gate) { return gate.GetPoints() >= gate.requiredAmount; }

int32_t ClampBlasterRow(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

}  // namespace

bool IsBlasterGateListed(int32_t gate_id, int32_t play_mode) {
  CBlasterInfoGameData *gates = GetBlasterInfoGameData();
  BlasterTargetRecord *gate = gates ? gates->Find(gate_id) : nullptr;
  if (!gate || !gate->IsValid() || !gate->AreConditionsMet()) return false;
  return play_mode == kBlasterAnyGateMode || !gate->IsTargetOpen();
}

std::vector<int32_t> ListBlasterGates(int32_t play_mode) {
  CBlasterInfoGameData *gates = GetBlasterInfoGameData();
  std::vector<int32_t> ids;
  for (int32_t i = 0; gates && i < gates->GetCount(); ++i) {
    const BlasterTargetRecord *gate = gates->GetByIndex(i);
    if (gate && IsBlasterGateListed(gate->targetId, play_mode)) ids.push_back(gate->targetId);
  }
  // Gates still short of their required amount come first, the one with more points leading: 70
  // points stand before 40. Equal points, and all used-up gates among themselves, fall back to the
  // lower id, so no two different gates tie. Find is dereferenced unchecked because each id here
  // has just passed IsBlasterGateListed.
  std::sort(ids.begin(), ids.end(), [gates](int32_t a, int32_t b) {
    BlasterTargetRecord &ga = *gates->Find(a), &gb = *gates->Find(b);
    bool used_a = IsBlasterGateUsedUp(ga), used_b = IsBlasterGateUsedUp(gb);
    if (used_a != used_b) return !used_a;
    if (!used_a && ga.GetPoints() != gb.GetPoints()) return ga.GetPoints() > gb.GetPoints();
    return a < b;
  });
  return ids;
}

// Blends the two places around a fractional position. At 0.5 the row is halfway between {0, 980}
// and {10, 1228}: x 5, y 1104, opacity 0.5. Past either end both indices clamp to the same place,
// so the row stays there.
BlasterRowPlace BlasterRowPlacement(float position) {
  int32_t base = static_cast<int32_t>(std::floor(position));
  int32_t lo = ClampBlasterRow(base, -3, 3) + 3, hi = ClampBlasterRow(base + 1, -3, 3) + 3;
  // The added 1000 keeps the fraction positive above the centre: -0.25 gives 0.75, matching
  // floor's base of -1.
  float t = std::fmod(position + 1000.0f, 1.0f);
  const BlasterRowEntry &a = kRowPlaces[lo], &b = kRowPlaces[hi];
  return {static_cast<int32_t>(b.x * t + a.x * (1 - t) + 0.5f), static_cast<int32_t>(b.y * t + a.y * (1 - t) + 0.5f),
          b.opacity * t + a.opacity * (1 - t)};
}
