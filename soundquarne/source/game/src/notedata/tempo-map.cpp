// Building the tempo map: tempo and beat lines open or change segments in
// chart-position order, and the rebuild gives every segment its start in
// play ticks once all lines are in. The table holds kTempoSegmentMax
// counted segments and the sentinel slot after them; a segment beyond that
// is dropped with one log line per load.
#include <cstring>

#include "play-note-data.h"
#include "notedata/note-numbers.h"
#include "notedata/segment-position.h"

namespace {

enum { kWarnSegments = 0, kWarnDistinctTempos = 1 };

bool PositionEquals(const TempoSegment &s, int32_t measure, int32_t beat, int32_t tick) {
  return s.measure == measure && s.beat == beat && s.tick == tick;
}

int FindExact(const cNoteData &nd, int32_t measure, int32_t beat, int32_t tick) {
  for (int i = 0; i < nd.segmentCount; ++i)
    if (PositionEquals(nd.segments[i], measure, beat, tick)) return i;
  return -1;
}

}  // namespace

// The new segment's index, or -1 when the table is full.
int cNoteData::InsertSegmentAt(int32_t measure, int32_t beat, int32_t tick) {
  if (segmentCount >= kTempoSegmentMax) {
    WarnOnce(kWarnSegments, "tempo map full: segment at %d,%d,%d and later ones dropped", measure,
             beat, tick);
    return -1;
  }
  int at = segmentCount;
  for (int i = 0; i < segmentCount; ++i)
    if (SegmentStartsAfter(segments[i], measure, beat, tick)) {
      at = i;
      break;
    }
  for (int i = segmentCount; i > at; --i) segments[i] = segments[i - 1];
  segments[at] = TempoSegment();
  segments[at].measure = measure;
  segments[at].beat = beat;
  segments[at].tick = tick;
  ++segmentCount;
  return at;
}

void cNoteData::AddTempoChange(int32_t measure, int32_t beat, int32_t tick, double tempo,
                               int32_t scrollFactor, bool dashMark) {
  int at = FindExact(*this, measure, beat, tick);
  if (at >= 0) {
    segments[at].noteTempo = tempo;
    segments[at].timingTempo = tempo;
    segments[at].scrollFactor = scrollFactor;
  } else if ((at = InsertSegmentAt(measure, beat, tick)) >= 0) {
    TempoSegment &s = segments[at];
    s.noteTempo = tempo;
    s.scrollFactor = scrollFactor;
    s.timingTempo = dashMark ? 0 : tempo;
    if (at > 0) {
      s.numerator = segments[at - 1].numerator;
      s.denominator = segments[at - 1].denominator;
    }
  }
  if (tempo >= 255)
    longTickDivision = 2.0;
  else if (musicId == 1269)
    longTickDivision = 8.0;
  if (tempo > maxTempo) maxTempo = tempo;
  if (tempo < minTempo) minTempo = tempo;
}

void cNoteData::AddBeatChange(int32_t measure, int32_t beat, int32_t tick, int32_t numerator,
                              int32_t denominator) {
  int at = FindExact(*this, measure, beat, tick);
  if (at < 0) {
    at = InsertSegmentAt(measure, beat, tick);
    if (at < 0) return;
    if (at > 0) {
      segments[at].noteTempo = segments[at - 1].noteTempo;
      segments[at].timingTempo = segments[at - 1].timingTempo;
      segments[at].scrollFactor = segments[at - 1].scrollFactor;
    }
  }
  segments[at].numerator = numerator;
  segments[at].denominator = denominator;
}

// Appended, not sorted in: the end lies after every line of a sound chart.
void cNoteData::AddEndSegment(int32_t measure, int32_t beat) {
  if (segmentCount >= kTempoSegmentMax) {
    WarnOnce(kWarnSegments, "tempo map full: end segment at %d,%d dropped", measure, beat);
    return;
  }
  TempoSegment &s = segments[segmentCount];
  s = TempoSegment();
  s.measure = measure;
  s.beat = beat;
  if (segmentCount > 0) s.timingTempo = segments[segmentCount - 1].noteTempo;
  ++segmentCount;
}

namespace {

void SetStart(TempoSegment *s, double start, bool keepFraction) {
  s->startTick = NoteClampToInt(start);
  s->startFraction = keepFraction ? NoteClampToInt((start - s->startTick) * 1000000.0) : 0;
}

// Play ticks from segment a's start to segment b's start, in a's metre
// and note tempo.
double SpanTicks(const TempoSegment &a, const TempoSegment &b) {
  double beats = (((double)b.measure - a.measure) * a.numerator + ((double)b.beat - a.beat)) * 48.0 +
                 ((double)b.tick - a.tick);
  beats /= 48.0;
  return beats * 4.0 * 3600.0 / a.denominator / a.noteTempo;
}

}  // namespace

void cNoteData::RebuildSegmentTimes() {
  if (segmentCount <= 0) return;
  double adjust = GetChartScoreAdjustment();
  double whole = (double)NoteClampToInt(adjust);
  segments[0].startTick = NoteClampToInt((double)segments[0].startTick + whole);
  segments[0].startFraction = NoteClampToInt((adjust - whole) * 1000000.0);
  bool keepFraction = !(version < 8 && musicId < 122);
  for (int k = 1; k < segmentCount; ++k) {
    TempoSegment &s = segments[k];
    const TempoSegment &p = segments[k - 1];
    if (s.numerator == 0) {
      s.numerator = p.numerator;
      s.denominator = p.denominator;
    }
    if (s.noteTempo == 0) {
      s.noteTempo = p.noteTempo;
      s.timingTempo = p.noteTempo;
      s.scrollFactor = p.scrollFactor;
    }
    double start = SpanTicks(p, s) + p.startTick + p.startFraction / 1000000.0;
    SetStart(&s, start, keepFraction);
  }
  TallyMainTempo();
  for (int k = 0; k < segmentCount; ++k)
    if (segments[k].timingTempo == 0) {
      segments[k].timingTempo = segments[k].noteTempo;
      segments[k].noteTempo = 0;
    }
}

// The tempo whose segments last longest in total; the earlier one on a tie.
void cNoteData::TallyMainTempo() {
  double tempos[kDistinctTempoMax];
  double sums[kDistinctTempoMax];
  int distinct = 0;
  for (int k = 0; k + 1 < segmentCount; ++k) {
    double tempo = segments[k].noteTempo;
    double span = (double)segments[k + 1].startTick - segments[k].startTick;
    int i = 0;
    while (i < distinct && tempos[i] != tempo) ++i;
    if (i == distinct) {
      if (distinct == kDistinctTempoMax) {
        WarnOnce(kWarnDistinctTempos, "more than %d distinct tempi: %g and later ones not tallied",
                 kDistinctTempoMax, tempo);
        continue;
      }
      tempos[distinct] = tempo;
      sums[distinct++] = 0;
    }
    sums[i] += span;
  }
  int best = -1;
  for (int i = 0; i < distinct; ++i)
    if (best < 0 || sums[i] > sums[best]) best = i;
  if (best >= 0) mainTempo = tempos[best];
}
