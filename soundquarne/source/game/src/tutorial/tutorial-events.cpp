// The tutorial chart's own events, in a section of the chart text that the
// chart reader passes over. The tutorial play reads them once the chart is
// loaded and adds them to its event list as play-work callback events.
#include <string>

#include "chartload/chart-file.h"
#include "notedata/note-numbers.h"
#include "play-note-data.h"
#include "play-tutorial.h"

namespace {

const char kTutorialEventHeader[] = "#TUTORIAL EVENT INFO";
constexpr size_t kTutorialEventLineMax = 64;

bool FitsTutorialField(int32_t value, int32_t low) { return value >= low && value <= INT16_MAX; }

// "measure,beat,tick code", each an int16, measure and beat from 1.
bool ScanTutorialEvent(const char *line, TutorialEventRecord *event) {
  const char *cursor = line;
  int32_t bar, beat, offset, kind;
  if (!NoteScanInt(&cursor, &bar) || !NoteScanChar(&cursor, ',') || !NoteScanInt(&cursor, &beat) ||
      !NoteScanChar(&cursor, ',') || !NoteScanInt(&cursor, &offset) || !NoteScanInt(&cursor, &kind))
    return false;
  if (!FitsTutorialField(bar, 1) || !FitsTutorialField(beat, 1) || !FitsTutorialField(offset, 0) ||
      !FitsTutorialField(kind, INT16_MIN))
    return false;
  *event = {(int16_t)bar, (int16_t)beat, (int16_t)offset, (int16_t)kind};
  return true;
}

}  // namespace

std::vector<TutorialEventRecord> ReadTutorialEvents(const char *text, size_t length) {
  std::vector<TutorialEventRecord> events;
  bool inSection = false;
  std::string line;
  for (size_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != '\n') {
      // An event line is short; a longer one is no event.
      if (text[i] != '\r' && line.size() <= kTutorialEventLineMax) line += text[i];
      continue;
    }
    TutorialEventRecord event;
    if (!inSection)
      inSection = NoteStartsWith(line.c_str(), kTutorialEventHeader);
    else if (NoteStartsWith(line.c_str(), "#END"))
      inSection = false;
    else if (line.size() <= kTutorialEventLineMax && ScanTutorialEvent(line.c_str(), &event))
      events.push_back(event);
    line.clear();
  }
  return events;
}

bool LoadTutorialEvents(const char *chartPath, std::vector<TutorialEventRecord> *events) {
  std::vector<char> buffer;
  if (!ReadChartFile(chartPath, &buffer)) return false;
  *events = ReadTutorialEvents(buffer.data(), buffer.size() - 2);
  return true;
}

void AddTutorialEvents(cNoteData *chart, const std::vector<TutorialEventRecord> &events, TutorialCueFrame cue) {
  char line[64];
  for (const TutorialEventRecord &event : events)
    chart->AddEventText(FormatTutorialEvent(*chart, event, cue, line, sizeof line));
  chart->SortEvents();
}
