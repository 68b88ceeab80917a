/*
 * Turns play ticks into scroll units by adding the distance inside the current tempo segment to
 * that segment's start, which BuildSegmentStarts must have summed up beforehand.
 */
#include "lanes/scroll-map.h"

#include <cmath>

#include "play-note-data.h"

namespace {

constexpr double kUnitsPerTickTempo = 1536.0 / 28800.0;

}  // namespace

void BuildSegmentStarts(const cNoteData &nd, double *starts) {
  starts[0] = 0.0;
  for (int32_t s = 1; s < nd.segmentCount; ++s) {
    const TempoSegment &previous = nd.segments[s - 1];
    double ticks = (double)nd.segments[s].startTick - previous.startTick;
    starts[s] = starts[s - 1] + ticks * previous.noteTempo * kUnitsPerTickTempo;
  }
}

double ScrollPositionOf(const cNoteData &nd, const double *starts, int32_t tick, double fraction,
                        int32_t *segment) {
  if (nd.segmentCount <= 0) return 0.0;
  if (tick + fraction < 0) {
    tick = 0;
    fraction = 0;
  } else {
    // Rounding down keeps the rest within 0 to 1: 1.25 becomes one tick and 0.25, and -0.25 one
    // tick back and 0.75.
    double whole = std::floor(fraction);
    tick += (int32_t)whole;
    fraction -= whole;
  }
  int32_t last = nd.segmentCount - 1;
  // A cursor from another song place is clamped, then walked either way.
  int32_t s = *segment < 0 ? 0 : *segment > last ? last : *segment;
  while (s > 0 && tick < nd.segments[s].startTick) --s;
  while (s < last && tick >= nd.segments[s + 1].startTick) ++s;
  *segment = s;
  const TempoSegment &seg = nd.segments[s];
  double ticks = (double)tick - seg.startTick + fraction;
  return ticks * seg.noteTempo * kUnitsPerTickTempo + starts[s];
}
