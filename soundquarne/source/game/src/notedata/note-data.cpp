// The note data object: its lists and counters, the event list's own
// operations (texts, measure lines, sorting, the hand-over of measure lines
// to their list) and the once-per-load log of a full table.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "kzm-log.h"
#include "play-note-data.h"
#include "notedata/note-numbers.h"

namespace {

double g_score_adjustment = 0;

}  // namespace

void SetChartScoreAdjustment(double ticks) { g_score_adjustment = ticks; }
double GetChartScoreAdjustment() { return g_score_adjustment; }

cNoteData::cNoteData() = default;

cNoteData::~cNoteData() { Clear(); }

void cNoteData::Clear() {
  params.clear();
  for (auto &list : bt) list.clear();
  for (auto &list : fx) list.clear();
  for (auto &list : lasers) list.clear();
  events.clear();
  measureLines.clear();
  loaded = false;
}

void cNoteData::RaiseLastObjectTick(int64_t end) {
  lastObjectTick = std::max(lastObjectTick, NoteClampToInt(end));
}

void cNoteData::WarnOnce(int which, const char *format, ...) {
  uint32_t bit = 1u << which;
  if (warned_ & bit) return;
  warned_ |= bit;
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  log_warning("NoteDecode", "%s", line);
}

// Event texts always decode as events, whichever lane was read last.
int32_t cNoteData::AddEventText(const char *text) {
  int track = track_;
  track_ = kTrackEvents;
  NoteDecodeCheckShort(&events, text, false, 0);
  track_ = track;
  return (int32_t)events.size();
}

void cNoteData::AddEvent(const char *format, ...) {
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  AddEventText(text);
}

void cNoteData::AddMeasureLine(int32_t tick, int32_t measure) {
  AddEvent("%lld 0 %d %d", (long long)tick - kMeasureLineLead, measure, kNoteKindMeasureLine);
}

void cNoteData::SortEvents() {
  std::stable_sort(events.begin(), events.end(),
                   [](const NoteRecord &a, const NoteRecord &b) { return a.tick < b.tick; });
}

// A line is kept when it lies further on than the line before it in the
// event list, so repeated lines at one place count once.
int32_t cNoteData::ExtractMeasureLines() {
  std::vector<NoteRecord> found;
  auto isLine = [](const NoteRecord &r) { return r.kind == kNoteKindMeasureLine; };
  for (const NoteRecord &r : events)
    if (isLine(r)) found.push_back(r);
  events.erase(std::remove_if(events.begin(), events.end(), isLine), events.end());
  measureLines.clear();
  for (size_t i = 0; i < found.size(); ++i)
    if (i == 0 || found[i].position > found[i - 1].position) measureLines.push_back(found[i]);
  return (int32_t)measureLines.size();
}
