// The laser sweep: one line of values 0..127 that follows whichever laser
// reaches further, the left laser's value or 127 minus the right one's.
// Both lasers are drawn tick by tick over the first kSweepTicks ticks; the
// line switches lanes where the other lane strictly overtakes, and is made
// of the dominant lane's own points with a point at every switch. Points
// past kSweepTicks stay out of the sweep.
#include <algorithm>

#include "timelines/qel-timelines.h"
#include "timing/qel-timing.h"

namespace {

constexpr uint32_t kSweepTicks = 192000;
enum Lane { kLeft = 0, kRight = 1, kNoLane = 2 };
enum { kKindStart = 1, kKindEnd = 2 };

struct SweepPoint {
  uint32_t tick, sample;
  int value, kind, tab;
};

// A lane drawn per tick; a tick without the laser holds 0. Planes end
// after the last point of either lane: past it both hold 0 and no lane
// can take over.
struct LanePlane {
  LanePlane(bool mirror, uint32_t ticks) : mirrored(mirror), value(ticks, 0), tab(ticks, 0) {}
  bool mirrored;
  std::vector<int16_t> value;
  std::vector<uint8_t> tab;
};

uint32_t PlaneTicks(const std::vector<SweepPoint> lanes[2]) {
  uint32_t last = 0;
  for (int lane = 0; lane < 2; ++lane)
    for (const SweepPoint &p : lanes[lane]) last = std::max(last, p.tick);
  return last + 1;
}

std::vector<SweepPoint> LanePoints(const std::vector<LaserPoint> &lasers, bool mirrored) {
  std::vector<SweepPoint> points;
  for (const LaserPoint &p : lasers) {
    if (p.pos.absoluteTick >= kSweepTicks) continue;
    int value = mirrored ? 127 - p.value : p.value;
    points.push_back({p.pos.absoluteTick, p.pos.sample, value, p.kind, p.tabEffect});
  }
  return points;
}

void SetTick(LanePlane *plane, uint32_t tick, int value, int tab) {
  plane->value[tick] = (int16_t)(plane->mirrored ? 127 - value : value);
  plane->tab[tick] = (uint8_t)tab;
}

// Interpolates from each point that is not an end to the next; the tick
// of an end point gets its value (the start's for a segment of length 0).
// The right lane is drawn from its own values and mirrored per tick.
void DrawLane(const std::vector<SweepPoint> &points, LanePlane *plane) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const SweepPoint &a = points[i], &b = points[i + 1];
    if (a.kind == kKindEnd) continue;
    if (b.tick > a.tick) {
      float slope = (float)(b.value - a.value) / (float)(b.tick - a.tick);
      for (uint32_t t = a.tick; t < b.tick; ++t)
        SetTick(plane, t, (int)(slope * (float)(t - a.tick) + (float)a.value), a.tab);
    }
    if (b.kind == kKindEnd && b.tick >= a.tick)
      SetTick(plane, b.tick, b.tick == a.tick ? a.value : b.value, a.tab);
  }
}

Lane FirstLane(const std::vector<SweepPoint> &left, const std::vector<SweepPoint> &right) {
  if (left.empty()) return kRight;
  if (right.empty()) return kLeft;
  return left.front().tick < right.front().tick ? kLeft : kRight;
}

struct SwitchPoint {
  SweepPoint point;
  Lane lane;
};

std::vector<SwitchPoint> FindSwitches(const ChartData &data, const LanePlane planes[2]) {
  std::vector<SwitchPoint> switches;
  Lane last = kNoLane;
  const int16_t *left = planes[kLeft].value.data(), *right = planes[kRight].value.data();
  for (uint32_t t = 0; t < planes[kLeft].value.size(); ++t) {
    int l = left[t], r = right[t];
    if (l == r) continue;
    Lane lane = l > r ? kLeft : kRight;
    if (lane == last) continue;
    uint32_t sample = QelSampleOfTime(data.TimeOfTick(t));
    switches.push_back({{t, sample, planes[lane].value[t], 0, planes[lane].tab[t]}, lane});
    last = lane;
  }
  return switches;
}

// Takes the lane's points of ticks [from, to), with every end point of the
// other lane on the tick of a start point taken.
void TakeStretch(const std::vector<SweepPoint> lanes[2], Lane lane, uint32_t from, uint32_t to,
                 std::vector<SweepPoint> *line) {
  const std::vector<SweepPoint> &other = lanes[lane == kLeft ? kRight : kLeft];
  for (const SweepPoint &p : lanes[lane]) {
    if (p.tick < from || p.tick >= to) continue;
    line->push_back(p);
    if (p.kind != kKindStart) continue;
    for (const SweepPoint &q : other)
      if (q.kind == kKindEnd && q.tick == p.tick) line->push_back(q);
  }
}

std::vector<SweepPoint> MergeLine(const std::vector<SweepPoint> lanes[2],
                                  const std::vector<SwitchPoint> &switches) {
  std::vector<SweepPoint> line;
  if (switches.empty()) {
    line = lanes[kLeft];
    line.insert(line.end(), lanes[kRight].begin(), lanes[kRight].end());
  } else {
    Lane lane = FirstLane(lanes[kLeft], lanes[kRight]);
    uint32_t from = 0;
    for (const SwitchPoint &s : switches) {
      TakeStretch(lanes, lane, from, s.point.tick, &line);
      line.push_back(s.point);
      from = s.point.tick;
      lane = s.lane;
    }
    TakeStretch(lanes, lane, from, kSweepTicks, &line);
  }
  std::stable_sort(line.begin(), line.end(),
                   [](const SweepPoint &a, const SweepPoint &b) { return a.tick < b.tick; });
  std::vector<SweepPoint> kept;
  for (const SweepPoint &p : line)
    if (kept.empty() || kept.back().tick != p.tick || kept.back().value != p.value)
      kept.push_back(p);
  return kept;
}

}  // namespace

void BuildLaserSweep(const ChartData &data, std::vector<TLSoundLib2017::LaserSweep> *sweep) {
  sweep->clear();
  std::vector<SweepPoint> lanes[2] = {LanePoints(data.slots[0].lasers, false),
                                      LanePoints(data.slots[7].lasers, true)};
  if (lanes[kLeft].empty() && lanes[kRight].empty()) return;
  uint32_t ticks = PlaneTicks(lanes);
  LanePlane planes[2] = {{false, ticks}, {true, ticks}};
  DrawLane(lanes[kLeft], &planes[kLeft]);
  DrawLane(LanePoints(data.slots[7].lasers, false), &planes[kRight]);
  std::vector<SweepPoint> line = MergeLine(lanes, FindSwitches(data, planes));
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const SweepPoint &a = line[i], &b = line[i + 1];
    if (a.kind == kKindEnd) continue;
    sweep->push_back({a.sample, b.sample, a.value, b.value, a.tab});
  }
}
