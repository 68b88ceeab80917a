// The steps after the lists of a chart are in: the music start, the
// tempo-map sentinel, the measure lines and the slam effects' direction.
#include <climits>

#include "kzm-log.h"
#include "play-note-data.h"

namespace {

// Chart positions hold 16-bit measures; no measure line lies beyond.
constexpr int32_t kLastMeasure = 65535;

bool IsHidden(const std::vector<HiddenMeasureRange> *hidden, int32_t measure) {
  if (!hidden) return false;
  for (const HiddenMeasureRange &r : *hidden)
    if (measure >= r.from && measure < r.to) return true;
  return false;
}

}  // namespace

void cNoteData::FinishChart(const std::vector<HiddenMeasureRange> *hidden) {
  AddEvent("0 0 0 %d", kNoteKindMusicStart);
  if (segmentCount > 0) {
    TempoSegment &last = segments[segmentCount - 1];
    if (segmentCount > 1) {
      last.noteTempo = segments[segmentCount - 2].noteTempo;
      last.scrollFactor = segments[segmentCount - 2].scrollFactor;
    }
    TempoSegment &sentinel = segments[segmentCount];
    sentinel = TempoSegment();
    sentinel.measure = sentinel.beat = sentinel.startTick = sentinel.startFraction = INT32_MAX;
    sentinel.numerator = last.numerator;
    sentinel.denominator = last.denominator;
    sentinel.noteTempo = last.noteTempo;
    sentinel.scrollFactor = last.scrollFactor;
  }
  // Inside a segment without note tempo only its first measure gets a line.
  int current = 0, lastUntimed = 0;
  for (int32_t i = 1; i <= kLastMeasure; ++i) {
    uint32_t start = TickOf(i, 1, 0);
    if (start >= endTick) break;
    if (current + 1 < segmentCount && i >= segments[current + 1].measure) ++current;
    if (IsHidden(hidden, i)) continue;
    if (segments[current].noteTempo == 0) {
      if (current == lastUntimed) continue;
      lastUntimed = current;
    }
    AddMeasureLine((int32_t)start, i);
  }
  if (version >= 6)
    for (NoteRecord &e : events) e.kind = ResolveSlamEffect(e.kind, e.tick);
}

int16_t cNoteData::ResolveSlamEffect(int16_t kind, int32_t tick) const {
  if (kind >= 0) return kind;
  int16_t a = (int16_t)((uint16_t)kind | kSlamEffectRightBit);
  if (a < kSlamEffectFirst || a > kSlamEffectLast) return a;
  const std::vector<LaserSegment> &laser = lasers[((uint16_t)kind & kSlamEffectRightBit) ? 1 : 0];
  for (const LaserSegment &s : laser) {
    if (s.tick != tick || s.kind != kLaserSlam) continue;
    int16_t toRight = (int16_t)(-2 * ((-a + 1) / 2));  // the pair's even kind
    if (s.endPlace > s.startPlace) return toRight;
    if (s.endPlace < s.startPlace) return (int16_t)(toRight + 1);
    return a;
  }
  log_warning("NoteDecode", "対応する垂直エフェクトを見つけられない");
  return a;
}
