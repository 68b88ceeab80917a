// The policy break's arithmetic: the select's panel kinds and their list,
// the carousel's scroll and the held power a break leaves; the
// animation's stage thresholds, fill speed and percent.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "scene-station.h"

namespace {

constexpr int32_t kPolicyBreakListMinimum = 6;
constexpr int32_t kPolicyBreakEase = 3, kPolicyBreakRest = 10;

// Only an open entry has a weight above 0. Broken and powerless ones get 0, still ahead of the
// cancel panel's -1.
int32_t PolicyBreakWeight(const StationPolicyBreakFigures &entry, int32_t kind) {
  return kind == kPolicyBreakOpen ? entry.current + entry.held : 0;
}

}  // namespace

// Broken is tested first, so a reached target counts as broken even with no power held.
int32_t StationPolicyBreakKindOf(const StationPolicyBreakFigures &entry) {
  if (entry.current >= entry.target) return kPolicyBreakBroken;
  return entry.held <= 0 ? kPolicyBreakNoPower : kPolicyBreakOpen;
}

// Capped at the target but never below current: 1200 of 1000 stays 1200. The sum is 64-bit so it
// cannot overflow.
int32_t StationPolicyBreakToReach(const StationPolicyBreakFigures &entry) {
  const int64_t reach = std::min<int64_t>(entry.target, static_cast<int64_t>(entry.current) + entry.held);
  return static_cast<int32_t>(std::max<int64_t>(entry.current, reach));
}

std::vector<StationPolicyBreakPanelKey> StationPolicyBreakList(const std::vector<StationPolicyBreakFigures> &entries) {
  // The cut comes before the sort, so it keeps the first entries given, not those with the highest
  // ids.
  const int32_t shown = std::min<int32_t>(static_cast<int32_t>(entries.size()), kStationPolicyBreakEntriesShown);
  std::vector<int32_t> order(static_cast<size_t>(shown));
  for (int32_t i = 0; i < shown; ++i) order[static_cast<size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return entries[static_cast<size_t>(a)].id > entries[static_cast<size_t>(b)].id;
  });
  std::vector<StationPolicyBreakPanelKey> panels;
  // Adds whole rounds, cancel panel first, until there are at least 6: two entries give 6 panels,
  // three give 8, none gives 6 cancels.
  while (static_cast<int32_t>(panels.size()) < kPolicyBreakListMinimum) {
    panels.push_back({kPolicyBreakCancel, -1, -1});
    for (int32_t index : order) {
      const StationPolicyBreakFigures &entry = entries[static_cast<size_t>(index)];
      const int32_t kind = StationPolicyBreakKindOf(entry);
      panels.push_back({kind, index, PolicyBreakWeight(entry, kind)});
    }
  }
  return panels;
}

// The first of equal weights wins; an empty list gives 0.
int32_t StationPolicyBreakHeaviest(const std::vector<StationPolicyBreakPanelKey> &panels) {
  int32_t best = 0;
  for (size_t i = 1; i < panels.size(); ++i)
    if (panels[i].weight > panels[static_cast<size_t>(best)].weight) best = static_cast<int32_t>(i);
  return best;
}

void StationPolicyBreakScroll(int32_t *offset, int32_t *speed) {
  *offset += *speed;
  // Within one spacing the speed becomes a third of the way back: offset 90 gives -30, then 60
  // gives -20. Below 10 it snaps to rest.
  if (std::abs(*offset) < kStationPolicyBreakSpacing) *speed = *offset / -kPolicyBreakEase;
  if (std::abs(*speed) < 1 || std::abs(*offset) < kPolicyBreakRest) *offset = *speed = 0;
}

int32_t StationPolicyBreakFirstSlot(int32_t selected, int32_t offset, int32_t count) {
  const int32_t n = std::max(1, count);
  // The second modulo lifts negative remainders: -1 of 6 becomes 5.
  return ((selected + offset / kStationPolicyBreakSpacing) % n + n) % n;
}

int32_t StationPolicyBreakHeldAfter(int32_t held, int32_t before, int32_t after) {
  const int64_t left = static_cast<int64_t>(held) - (static_cast<int64_t>(after) - before);
  return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

// Multiplies before dividing: target 1000, stage 2 gives 666 - 10 = 656.
int32_t StationPolicyBreakStageAt(int32_t target, int32_t stage) { return stage * target / 3 - 10; }

int32_t StationPolicyBreakFillSpeed(int32_t current, int32_t after) {
  constexpr int32_t kFillFrames = 220, kFastest = 10000;
  return std::clamp((after - current) / kFillFrames, 1, kFastest);
}

// Advances one point per call, so the equality test cannot jump over a threshold. Gives -1 once
// after is reached.
int32_t StationPolicyBreakStep(int32_t *current, int32_t after, int32_t target) {
  if (*current >= after) return -1;
  ++*current;
  for (int32_t stage : {1, 2})
    if (*current == StationPolicyBreakStageAt(target, stage)) return stage;
  return 0;
}

// Rounds down, so 999 of 1000 is 99.
int32_t StationPolicyBreakPercent(int32_t current, int32_t target) {
  const int64_t percent = static_cast<int64_t>(current) * 100 / std::max(1, target);
  return static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 100));
}
