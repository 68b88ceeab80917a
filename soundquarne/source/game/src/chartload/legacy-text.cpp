// The legacy chart text, for files the chart reader refuses. The whole
// file is read into one buffer and walked line by line: a line ends at a
// line feed (carriage returns dropped) or after 1023 characters, the rest
// continuing as the next line; text after the last line feed is not read.
// "define" lines name values; header lines give the version, a tempo and
// the end tick; versions 2 and 3 continue in sections of records.
#include <cstdio>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "chartload/chart-file.h"
#include "kzm-log.h"
#include "play-note-data.h"
#include "notedata/note-numbers.h"

namespace {

constexpr size_t kLineMax = 1023;
enum { kWarnDefinitions = 2 };

bool IsSectionedVersion(int32_t version) { return version == 2 || version == 3; }

// Whether only carriage returns stand between `at` and a line feed.
bool EndsLineAt(const std::vector<char> &buffer, size_t at, size_t end) {
  while (at < end && buffer[at] == '\r') ++at;
  return at < end && buffer[at] == '\n';
}

}  // namespace

bool cNoteData::LoadLegacyText(const char *path) {
  SetLastMessage("cN::Load old");
  std::vector<char> buffer;
  if (!ReadChartFile(path, &buffer)) {
    log_warning("NoteDecode", "READ FAILED: %s", path);
    return false;
  }
  definitions_.reserve(kLegacyDefinitionMax);
  int headerState = 0, tValue = 0;
  std::string line;
  size_t end = buffer.size() - 2;
  for (size_t i = 0; i < end; ++i) {
    char c = buffer[i];
    if (c == '\r') continue;
    if (c == '\n') {
      ReadLegacyLine(line.c_str(), &headerState, &tValue);
      line.clear();
      continue;
    }
    line += c;
    if (line.size() == kLineMax && !EndsLineAt(buffer, i + 1, end)) {
      ReadLegacyLine(line.c_str(), &headerState, &tValue);
      line.clear();
    }
  }
  std::vector<Definition>().swap(definitions_);
  if (IsSectionedVersion(version)) FinishChart(nullptr);
  loaded = true;
  SortEvents();
  return true;
}

void cNoteData::ReadLegacyLine(const char *line, int *headerState, int *tValue) {
  if (NoteStartsWith(line, "define")) {
    ReadDefinitionLine(line);
  } else if (IsSectionedVersion(version)) {
    ParseTextRecords(line);
  } else if (line[0] != '\0' && line[0] != '#') {
    if (line[0] == 'T' && NoteIsDigit(line[1])) {
      const char *cursor = line + 1;
      NoteScanInt(&cursor, tValue);
    }
    if (*tValue == 0) *headerState = ReadHeaderLine(line, *headerState);
  }
}

// "define NAME VALUE", any run of blanks and tabs between the words.
void cNoteData::ReadDefinitionLine(const char *line) {
  const char *cursor = line;
  char word[16], name[sizeof(Definition::name)];
  int32_t value;
  if (!NoteScanWord(&cursor, word, sizeof word) || !NoteScanWord(&cursor, name, sizeof name) ||
      !NoteScanInt(&cursor, &value))
    return;
  if (definitions_.size() >= (size_t)kLegacyDefinitionMax) {
    WarnOnce(kWarnDefinitions, "more than %d definitions: %s and later ones dropped",
             kLegacyDefinitionMax, name);
    return;
  }
  Definition d;
  std::snprintf(d.name, sizeof d.name, "%s", name);
  d.value = value;
  definitions_.push_back(d);
}

int cNoteData::ReadHeaderLine(const char *line, int state) {
  if (NoteIsDigit(line[0])) {
    const char *cursor = line;
    if (state == 0) {
      NoteScanInt(&cursor, &version);
      if (IsSectionedVersion(version)) {
        for (TempoSegment &s : segments) s = TempoSegment();
        segmentCount = 0;
        inSection_ = true;
        legacySection_ = 0;
      }
      return 1;
    }
    if (state == 1) {
      NoteScanDouble(&cursor, &lastTempo);
      return 2;
    }
    return state;
  }
  if (line[0] == 'S') {
    const char *cursor = line + 1;
    int32_t tick = 0;
    if (NoteScanInt(&cursor, &tick)) endTick = tick > 0 ? (uint32_t)tick : 0;
  }
  return state;
}
