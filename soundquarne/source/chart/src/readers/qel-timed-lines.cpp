// Line readers of the timed sections and the format version. Every timed
// line begins with measure,beat,tick; the layouts are scanf forms, where a
// tab matches any run of blanks, so a line needs the values of its form and
// may carry more after them.
#include <cstdio>
#include <cstring>
#include <vector>

#include "kzm-log.h"
#include "readers/qel-reader.h"

namespace {

// Button and FX effects of the versioned layouts: -1 and 255 are no
// effect, 254 the effect track.
int16_t VersionedEffect(int value) {
  if (value == -1 || value == 255) return 0;
  if (value == 254) return 14;
  return (int16_t)value;
}

// True for slots 0, 7 and 8, whose lines have the laser form; the other track slots hold notes.
bool IsLaserSlot(int slot) { return GetTrackLaneKind(slot) == kQelLaneLaser; }

void ReadLaserLine(QelReadState *state, const char *line) {
  // The defaults stand in for values a layout does not have. After the position the oldest form
  // has three values, legacy four, version 6 five and version 10 six, so a legacy point gets side
  // 1 and extra 0.
  int m, b, t, v[6] = {0, 0, 0, 0, 1, 0};
  bool ok = false;
  switch (state->layout) {
    case QelLayout::Legacy:
      ok = std::sscanf(line, "%d,%d,%d\t%d\t%d\t%d\t%d", &m, &b, &t, &v[0], &v[1], &v[2],
                       &v[3]) == 7;
      break;
    case QelLayout::Oldest:
      ok = std::sscanf(line, "%d,%d,%d\t%d\t%d\t%d", &m, &b, &t, &v[0], &v[1], &v[2]) == 6;
      break;
    case QelLayout::Version6:
      ok = std::sscanf(line, "%d,%d,%d\t%d\t%d\t%d\t%d\t%d", &m, &b, &t, &v[0], &v[1], &v[2],
                       &v[3], &v[4]) == 8;
      break;
    case QelLayout::Version10:
      ok = std::sscanf(line, "%d,%d,%d\t%d\t%d\t%d\t%d\t%d\t%d", &m, &b, &t, &v[0], &v[1], &v[2],
                       &v[3], &v[4], &v[5]) == 9;
      break;
  }
  // A line with too few values adds no point, even though some of v may already be filled.
  if (!ok) return;
  LaserPoint p;
  SetChartPosition(&p.pos, m, b, t);
  p.value = (uint8_t)v[0];
  p.kind = (uint8_t)v[1];
  p.effect = (uint8_t)v[2];
  p.tabEffect = (uint8_t)v[3];
  p.side = (uint8_t)v[4];
  p.extra = (uint8_t)v[5];
  state->data->slots[state->slot].lasers.push_back(p);
}

// The effect is handed back as read, because track and auto tab lines translate it differently.
// After false the note may be partly filled and must be dropped.
bool ScanNote(const char *line, ButtonNote *note, int *effect) {
  int m, b, t;
  if (std::sscanf(line, "%d,%d,%d\t%d\t%d", &m, &b, &t, &note->length, effect) != 5) return false;
  SetChartPosition(&note->pos, m, b, t);
  return true;
}

}  // namespace

// The casts wrap instead of clamping: beat 257 is stored as 1 and measure 65537 as 1.
void SetChartPosition(ChartPosition *pos, int measure, int beat, int tick) {
  pos->measure = (uint16_t)measure;
  pos->beat = (uint8_t)beat;
  pos->tick = (uint8_t)tick;
}

void ReadFormatVersionLine(QelReadState *state, const char *line) {
  int version;
  // Stored at once because ReadTempoLine looks at the version while the walk goes on; the version
  // section has to come before the tempos for that.
  if (std::sscanf(line, "%d", &version) == 1) state->data->formatVersion = (uint8_t)version;
}

// A denominator of 0 has no beat length; such a line is refused.
void ReadBeatLine(QelReadState *state, const char *line) {
  int m, b, t, numerator, denominator;
  if (std::sscanf(line, "%d,%d,%d\t%d\t%d", &m, &b, &t, &numerator, &denominator) != 5) return;
  // Tests the byte that will be stored, not the number read: 256 is not 0 but would be stored as
  // 0.
  if ((uint8_t)denominator == 0) {
    log_warning("qel", "beat line %d,%d,%d refused: denominator 0", m, b, t);
    return;
  }
  BeatInfo e;
  SetChartPosition(&e.pos, m, b, t);
  e.numerator = (uint8_t)numerator;
  e.denominator = (uint8_t)denominator;
  state->data->beats.push_back(e);
}

// The version-6 form reads the marker after blanks; the others take the
// character right after the count. The oldest layout of version 2 has bare
// tempo lines at the start.
void ReadTempoLine(QelReadState *state, const char *line) {
  TempoInfo e;
  int m, b, t, count = 0, n;
  char marker = 0;
  if (state->layout == QelLayout::Oldest && state->data->formatVersion == 2) {
    if (std::sscanf(line, "%f%c", &e.tempo, &marker) < 1) return;
    // A bare tempo line has no position of its own and is placed at measure 1, beat 1, tick 0.
    SetChartPosition(&e.pos, 1, 1, 0);
    state->data->tempos.push_back(e);
    return;
  }
  const char *form = state->layout == QelLayout::Version6 ? "%d,%d,%d\t%f\t%d\t%c"
                                                           : "%d,%d,%d\t%f\t%d%c";
  n = std::sscanf(line, form, &m, &b, &t, &e.tempo, &count, &marker);
  // Five values are enough, since the marker is optional.
  if (n < 5) return;
  SetChartPosition(&e.pos, m, b, t);
  e.count = (uint8_t)count;
  // In the version 6 form a count of 4, a tab and then - sets the marker. In the other form the
  // same line yields the tab as its character and does not; there it must read 4-.
  e.marker = n == 6 && marker == '-';
  state->data->tempos.push_back(e);
}

void ReadTiltLine(QelReadState *state, const char *line) {
  TiltInfo e;
  int m, b, t;
  if (std::sscanf(line, "%d,%d,%d\t%d", &m, &b, &t, &e.mode) != 4) return;
  SetChartPosition(&e.pos, m, b, t);
  state->data->tilts.push_back(e);
}

void ReadReverbLine(QelReadState *state, const char *line) {
  ReverbParam e;
  int m, b, t;
  int32_t *v = e.values;
  if (std::sscanf(line, "%d,%d,%d\t%d\t%d\t%d\t%d", &m, &b, &t, &v[0], &v[1], &v[2], &v[3]) != 7)
    return;
  SetChartPosition(&e.pos, m, b, t);
  state->data->reverbs.push_back(e);
}

void ReadLyricLine(QelReadState *state, const char *line) {
  LyricInfo e;
  int m, b, t;
  // The buffer is as long as the whole line with its terminator, so the unbounded %s cannot write
  // past it. %s stops at the first blank, so the text kept is a single word.
  std::vector<char> text(std::strlen(line) + 1);
  if (std::sscanf(line, "%d,%d,%d\t%d\t%s", &m, &b, &t, &e.number, text.data()) != 5) return;
  SetChartPosition(&e.pos, m, b, t);
  e.text = text.data();
  state->data->lyrics.push_back(e);
}

void ReadEndPositionLine(QelReadState *state, const char *line) {
  int m, b, t;
  if (std::sscanf(line, "%d,%d,%d", &m, &b, &t) != 3) return;
  // Puts fields that the line does not carry back to their defaults; with several lines the last
  // one counts.
  state->data->endPosition = ChartPosition();
  SetChartPosition(&state->data->endPosition, m, b, t);
}

void ReadTrackLine(QelReadState *state, const char *line) {
  if (IsLaserSlot(state->slot)) {
    ReadLaserLine(state, line);
    return;
  }
  ButtonNote note;
  int effect;
  if (!ScanNote(line, &note, &effect)) return;
  // Only versions 6 and 10 translate the effect numbers; the legacy and oldest layouts store them
  // as they stand.
  bool versioned = state->layout == QelLayout::Version6 || state->layout == QelLayout::Version10;
  note.effect = versioned ? VersionedEffect(effect) : (int16_t)effect;
  state->data->slots[state->slot].notes.push_back(note);
}

void ReadAutoTabLine(QelReadState *state, const char *line) {
  ButtonNote note;
  int effect;
  if (!ScanNote(line, &note, &effect)) return;
  // Only 254 is translated here; -1 and 255 are kept, unlike in VersionedEffect. The notes go to a
  // fixed slot, whatever the section's slot is.
  note.effect = effect == 254 ? 14 : (int16_t)effect;
  state->data->slots[kQelAutoTabSlot].notes.push_back(note);
}
