// Parameter controllers of a chart in play ticks: a line's start and
// length go through the chart reader's milliseconds, so they follow every
// tempo change. "BAROFF" lines were made hidden-measure ranges by the
// reader; "BAR" lines add a measure line instead of a controller.
#include <new>

#include "app-debug-trace.h"
#include "chart-qel.h"
#include "play-note-data.h"
#include "notedata/note-numbers.h"

namespace {

enum { kControllerBarOff = 25, kControllerBar = 26 };
constexpr int32_t kModeAtLeastOneTick = 2;

ParamWord WordOf(const SpValue &v) {
  ParamWord w;
  if (v.isFloat)
    w.f = v.f;
  else
    w.i = v.i;
  return w;
}

uint32_t ShiftedTick(uint32_t tick, int32_t length) {
  int64_t t = (int64_t)tick + length;
  if (t < 0) return 0;
  return t > UINT32_MAX ? UINT32_MAX : (uint32_t)t;
}

}  // namespace

void cNoteData::LoadParamControllers(const ChartData &chart) {
  params.clear();
  size_t count = chart.controls.size();
  if (count == 0) return;
  try {
    params.assign(count, ParamControllerRecord());
  } catch (const std::bad_alloc &) {
    DebugTrace("ParamControler%d", (int)count);
    WriteDebugDump();
    return;
  }
  size_t next = 0;
  for (const SpControl &c : chart.controls) {
    if (c.parameterId == kControllerBarOff) continue;
    if (c.parameterId == kControllerBar) {
      AddMeasureLine((int32_t)TickOf(c.pos.measure, c.pos.beat, c.pos.tick), c.pos.measure);
      continue;
    }
    ParamControllerRecord &r = params[next++];
    double startMs = NoteClampToInt((double)chart.TimeOfTick(c.pos.absoluteTick));
    double endMs = chart.TimeOfTick(ShiftedTick(c.pos.absoluteTick, c.length));
    r.startTick = NoteClampToInt(startMs * 60.0 / 1000.0);
    r.duration = NoteClampToInt((endMs - startMs) * 60.0 / 1000.0);
    r.kind = c.parameterId;
    for (int i = 0; i < 4; ++i) r.values[i] = WordOf(c.values[i]);
    r.mode = c.mode;
    if ((r.mode & kModeAtLeastOneTick) && r.duration < 1) r.duration = 1;
  }
}
