// Conversions through the tempo map: chart positions and lengths to play
// ticks, play ticks to measures, and the tick rate of long notes and
// lasers. Only counted segments are searched; with none, the first slot
// of the table (zeroed) answers.
#include <algorithm>
#include <climits>

#include "play-note-data.h"
#include "notedata/note-numbers.h"
#include "notedata/segment-position.h"

namespace {

constexpr int kChartTicksPerWhole = 192;
constexpr int kMeasureSearchTicks = 50;

// Chart ticks per beat of a metre: 192 / denominator, 0 when that has no
// whole tick.
int64_t BeatTicks(int32_t denominator) {
  return denominator > 0 ? kChartTicksPerWhole / denominator : 0;
}

}  // namespace

uint32_t cNoteData::TickOf(int32_t measure, int32_t beat, int32_t tick) const {
  int k = 0;
  for (int i = 1; i < segmentCount; ++i)
    if (!SegmentStartsAfter(segments[i], measure, beat, tick)) k = i;
  const TempoSegment &s = segments[k];
  int32_t quarter = s.denominator / 4;
  double within = quarter != 0 ? (double)tick / (48 / quarter) : 0.0;
  double beats = ((double)measure - s.measure) * s.numerator + ((double)beat - s.beat) + within;
  double ticks = s.startTick + beats * (3600.0 / s.timingTempo) * (4.0 / s.denominator);
  if (!(ticks > 0)) return 0;
  return (uint32_t)NoteClampToInt(ticks);
}

int cNoteData::SegmentIndexByMeasure(int32_t measure) const {
  if (segmentCount <= 0) return 0;
  for (int i = segmentCount - 1; i >= 0; --i)
    if (segments[i].measure <= measure) return i;
  return segmentCount - 1;
}

const TempoSegment &cNoteData::FindSegmentByMeasure(int32_t measure) const {
  return segments[SegmentIndexByMeasure(measure)];
}

const TempoSegment &cNoteData::FindSegmentByTick(int32_t tick) const {
  int k = 0;
  for (int i = 1; i < segmentCount; ++i)
    if (segments[i].startTick <= tick) k = i;
  return segments[k];
}

int32_t cNoteData::SegmentMeasureOfTick(int32_t tick) const {
  int k = 0;
  while (k + 1 < segmentCount && tick >= segments[k + 1].startTick) ++k;
  return segments[k].measure;
}

double cNoteData::NoteTempoAt(int32_t tick) const {
  return FindSegmentByMeasure(SegmentMeasureOfTick(tick)).noteTempo;
}

// A segment opened by a "-" tempo line has note tempo 0; counting in it
// uses the tempo of the segment before, so nothing divides by zero. 0 when
// no segment up to there has a tempo.
double cNoteData::CountingTempoAt(int32_t tick) const {
  int k = SegmentIndexByMeasure(SegmentMeasureOfTick(tick));
  while (k > 0 && !(segments[k].noteTempo > 0)) --k;
  return segments[k].noteTempo > 0 ? segments[k].noteTempo : 0;
}

double cNoteData::LongTickDivision(double tempo) const {
  if (tempo >= 255) return 2.0;
  return musicId == 1269 ? 8.0 : 4.0;
}

double cNoteData::PlayTicksPerJudgedTick(double tempo) const {
  if (!(tempo > 0)) return 0;
  double division = version < 8 ? longTickDivision : LongTickDivision(tempo);
  return 3600.0 / division / tempo;
}

namespace {

struct WalkPosition {
  int64_t measure, beat, tick;
};

// The first segment measure after `measure`, where the metre may change.
int64_t NextSegmentMeasure(const cNoteData &nd, int64_t measure) {
  int64_t next = INT64_MAX;
  for (int i = 0; i < nd.segmentCount; ++i)
    if (nd.segments[i].measure > measure) next = std::min<int64_t>(next, nd.segments[i].measure);
  return next;
}

// Moves the position's tick count into beats and measures: a beat is F
// chart ticks (fixedBeat, or 192 / denominator of each measure's segment),
// a beat past the numerator starts the next measure. Whole measures up to
// the next segment measure share one metre and are skipped at once.
WalkPosition Carry(const cNoteData &nd, WalkPosition p, int64_t fixedBeat) {
  for (;;) {
    const TempoSegment &s = nd.FindSegmentByMeasure(NoteClampToInt(p.measure));
    int64_t f = fixedBeat > 0 ? fixedBeat : BeatTicks(s.denominator);
    int64_t numerator = std::max<int64_t>(s.numerator, 1);
    if (f <= 0 || p.tick < f || p.measure >= INT32_MAX) return p;
    if (p.beat == 1) {
      int64_t whole = std::min(p.tick / (numerator * f), NextSegmentMeasure(nd, p.measure) - p.measure);
      if (whole > 0) {
        p.measure += whole;
        p.tick -= whole * numerator * f;
        continue;
      }
    }
    int64_t left = std::max<int64_t>(numerator - p.beat + 1, 1);
    int64_t beats = p.tick / f;
    if (beats < left) {
      p.beat += beats;
      p.tick -= beats * f;
      return p;
    }
    p.tick -= left * f;
    p.measure += 1;
    p.beat = 1;
  }
}

}  // namespace

int32_t cNoteData::LengthToTicks(int32_t length, int32_t measure, int32_t beat, int32_t tick,
                                 double *correction) const {
  int64_t start = TickOf(measure, beat, tick);
  int k = SegmentIndexByMeasure(measure);
  WalkPosition p{measure, beat, (int64_t)tick + length};
  bool rounded = version == 9 || version < 5;
  WalkPosition end = Carry(*this, p, rounded ? BeatTicks(segments[k].denominator) : 0);
  int64_t endTick = TickOf(NoteClampToInt(end.measure), NoteClampToInt(end.beat),
                           NoteClampToInt(end.tick));
  int32_t ticks;
  double fix = 0;
  if (rounded) {
    while (k > 0 && !(segments[k].noteTempo > 0)) --k;
    double tempo = segments[k].noteTempo;
    ticks = tempo > 0 ? NoteClampToInt(length / 48.0 * 3600.0 / tempo) : 0;
    fix = std::clamp<double>((double)endTick - start - ticks, -2, 2);
  } else {
    ticks = NoteClampToInt(endTick - start);
  }
  if (correction) *correction = fix;
  return ticks;
}

namespace {

// Measure position x 1000 of a tick at or after the segment start.
int64_t RawMeasurePos(const TempoSegment &s, int32_t tick) {
  if (tick == s.startTick) return (int64_t)s.measure * 1000;
  double elapsed = (double)tick - s.startTick - s.startFraction / 1000000.0;
  double part = elapsed * s.noteTempo / 3600.0 / s.numerator / (4.0 / s.denominator) * 1000.0;
  return (int64_t)s.measure * 1000 + NoteClampToInt(part);
}

}  // namespace

int32_t cNoteData::TickToMeasurePos(const TempoSegment &segment, int32_t tick,
                                    bool *newMeasure) const {
  if (newMeasure) *newMeasure = false;
  if (tick < segment.startTick) return 0;
  int64_t pos = RawMeasurePos(segment, tick);
  if (newMeasure) {
    if (tick == segment.startTick)
      *newMeasure = true;
    else
      *newMeasure = pos / 1000 != RawMeasurePos(segment, tick - 1) / 1000;
  }
  return NoteClampToInt(pos);
}

int32_t cNoteData::MeasureOfTick(int32_t tick) const {
  return TickToMeasurePos(FindSegmentByTick(tick), tick, nullptr) / 1000;
}

int32_t cNoteData::MeasureToTick(const TempoSegment &segment, int32_t measure) const {
  if (measure < segment.measure) return 0;
  int64_t quarters = segment.denominator != 0 ? (int64_t)segment.numerator * 4 / segment.denominator : 0;
  int32_t estimate = NoteClampToInt((double)quarters / segment.noteTempo * 3600.0 *
                                        ((double)measure - segment.measure) +
                                    segment.startTick);
  for (int i = 0; i < kMeasureSearchTicks; ++i) {
    int64_t t = (int64_t)estimate + i;
    if (t > INT32_MAX) break;
    bool fresh = false;
    TickToMeasurePos(segment, (int32_t)t, &fresh);
    if (fresh) return (int32_t)t;
  }
  return estimate;
}
