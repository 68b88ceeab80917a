// Chart timing. A beat lasts 192 / denominator ticks (integer division);
// the beat entry that governs a position is the last one before it, or the
// first when none is, so positions before it count backwards in its
// signature. Tempo entries are counted in quarter notes (48 ticks).
//
// Beat entries take their times only after the tempo entries have theirs:
// a beat's time needs the tempo map, and the tempo map's ticks need the
// beats, so beat ticks come first, then tempos, then beat times.
#include <cmath>

#include "app-debug-trace.h"
#include "timing/qel-timing.h"

namespace {

bool Before(const ChartPosition &p, int m, int b, int t) {
  if (p.measure != m) return p.measure < m;
  if (p.beat != b) return p.beat < b;
  return p.tick < t;
}

// Ticks from the state (measure, beat, tick, absolute) to (m, b, t) in
// the signature numerator / denominator.
uint32_t TickFrom(int fromMeasure, int fromBeat, int fromTick, uint32_t fromAbsolute,
                  int numerator, int denominator, int m, int b, int t) {
  int64_t beatTicks = kQelTicksPerWhole / denominator;
  int64_t beats = (int64_t)(m - fromMeasure) * numerator + (b - fromBeat);
  return (uint32_t)((int64_t)fromAbsolute + beats * beatTicks + t - fromTick);
}

float ToFloat(double v) {
  if (std::isnan(v)) return (float)v;
  if (v > 3.4e38) return INFINITY;
  if (v < -3.4e38) return -INFINITY;
  return (float)v;
}

// The time of a tick under the first `count` tempo entries.
float TimeUnder(const std::vector<TempoInfo> &tempos, size_t count, uint32_t tick) {
  if (count == 0) return 0.0f;
  const TempoInfo *governing = &tempos[0];
  for (size_t i = 0; i < count; ++i)
    if (tempos[i].pos.absoluteTick < tick) governing = &tempos[i];
  if (governing->tempo == 0.0f) return 0.0f;
  uint32_t ticks = tick - governing->pos.absoluteTick;
  double ms = (double)ticks / 48.0 * (60000.0 / (double)governing->tempo) + governing->pos.ms;
  return ToFloat(ms);
}

void TimePosition(const ChartData &data, ChartPosition *pos) {
  pos->absoluteTick = data.TickOfPosition(pos->measure, pos->beat, pos->tick);
  pos->ms = data.TimeOfTick(pos->absoluteTick);
  pos->sample = QelSampleOfTime(pos->ms);
}

void TickBeats(ChartData *data) {
  int m = 1, b = 1, t = 0, numerator = 4, denominator = 4;
  uint32_t absolute = 0;
  for (BeatInfo &e : data->beats) {
    e.pos.absoluteTick =
        TickFrom(m, b, t, absolute, numerator, denominator, e.pos.measure, e.pos.beat, e.pos.tick);
    m = e.pos.measure, b = e.pos.beat, t = e.pos.tick;
    absolute = e.pos.absoluteTick;
    numerator = e.numerator, denominator = e.denominator;
  }
}

void TimeTempos(ChartData *data) {
  for (size_t i = 0; i < data->tempos.size(); ++i) {
    ChartPosition &p = data->tempos[i].pos;
    p.absoluteTick = data->TickOfPosition(p.measure, p.beat, p.tick);
    p.ms = TimeUnder(data->tempos, i, p.absoluteTick);
    p.sample = QelSampleOfTime(p.ms);
  }
}

template <typename Entry>
void TimeAll(const ChartData &data, std::vector<Entry> *entries) {
  for (Entry &e : *entries) TimePosition(data, &e.pos);
}

}  // namespace

uint32_t QelSampleOfTime(float ms) {
  float sample = ms * 44.1f;
  if (!(sample >= 0.0f)) return 0;
  if (sample >= 4294967040.0f) return UINT32_MAX;
  return (uint32_t)sample;
}

uint32_t ChartData::TickOfPosition(int measure, int beat, int tick) const {
  if (beats.empty()) return 0;
  const BeatInfo *governing = &beats[0];
  for (const BeatInfo &e : beats)
    if (Before(e.pos, measure, beat, tick)) governing = &e;
  const ChartPosition &p = governing->pos;
  return TickFrom(p.measure, p.beat, p.tick, p.absoluteTick, governing->numerator,
                  governing->denominator, measure, beat, tick);
}

float ChartData::TimeOfTick(uint32_t tick) const { return TimeUnder(tempos, tempos.size(), tick); }

void TimeQelEntries(ChartData *data, bool withControls, const char *trace) {
  if (trace) SetLastMessageF("%s::bi%d", trace, (int)data->beats.size());
  TickBeats(data);
  if (trace) SetLastMessageF("%s::bpm%d", trace, (int)data->tempos.size());
  TimeTempos(data);
  for (BeatInfo &e : data->beats) {
    e.pos.ms = data->TimeOfTick(e.pos.absoluteTick);
    e.pos.sample = QelSampleOfTime(e.pos.ms);
  }
  if (trace) SetLastMessageF("%s::tilt%d", trace, (int)data->tilts.size());
  TimeAll(*data, &data->tilts);
  if (trace) SetLastMessageF("%s::spc%d", trace, (int)data->controls.size());
  if (withControls) TimeAll(*data, &data->controls);
  if (trace) SetLastMessageF("%s::lyr%d", trace, (int)data->lyrics.size());
  TimeAll(*data, &data->lyrics);
  TimePosition(*data, &data->endPosition);
  if (trace)
    SetLastMessageF("%s::ei%u %d %u", trace, data->endPosition.absoluteTick,
                    (int)std::fmax(std::fmin(data->endPosition.ms, 2e9f), -2e9f), data->endPosition.sample);
  for (TrackSlot &slot : data->slots) {
    TimeAll(*data, &slot.lasers);
    TimeAll(*data, &slot.notes);
  }
}
