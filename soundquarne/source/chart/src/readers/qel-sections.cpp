// The section walk. A header is recognised by its name's length only and
// the first name that fits wins; inside a section every line is data until
// one that begins with "#END", so "#END POSITION" closes a section too.
#include <cstring>

#include "readers/qel-reader.h"

namespace {

struct SectionName {
  const char *name;
  const char *oldestName;  // null: the oldest layout does not know it
  QelSection kind;
  // Index into the chart's slots, used by track lines only; #TRACK1 is slot 0.
  int slot;
  bool legacy;  // known to the legacy layout (versions 6 and 10 know all)
};

// These strings are compared with the chart text byte for byte, so their spelling must stay as it
// is, POSISION included.
const SectionName kSections[] = {
    {"#FORMAT VERSION", "#FORMAT VERSION", QelSection::FormatVersion, 0, true},
    {"#BEAT INFO", "#BEAT INFO", QelSection::Beat, 0, true},
    {"#BPM INFO", "#BPM", QelSection::Tempo, 0, true},
    {"#TILT MODE INFO", nullptr, QelSection::Tilt, 0, true},
    {"#REVERB PARAM INFO", nullptr, QelSection::Reverb, 0, false},
    {"#LYRIC INFO", nullptr, QelSection::Lyric, 0, true},
    {"#END POSITION", "#END POSISION", QelSection::EndPosition, 0, true},
    {"#TAB EFFECT INFO", nullptr, QelSection::TabEffect, 0, true},
    {"#FXBUTTON EFFECT INFO", nullptr, QelSection::FxEffect, 0, true},
    {"#TAB PARAM ASSIGN INFO", nullptr, QelSection::ParamAssign, 0, false},
    {"#TRACK1", "#TRACK1", QelSection::Track, 0, true},
    {"#TRACK2", "#TRACK2", QelSection::Track, 1, true},
    {"#TRACK3", "#TRACK3", QelSection::Track, 2, true},
    {"#TRACK4", "#TRACK4", QelSection::Track, 3, true},
    {"#TRACK5", "#TRACK5", QelSection::Track, 4, true},
    {"#TRACK6", "#TRACK6", QelSection::Track, 5, true},
    {"#TRACK7", "#TRACK7", QelSection::Track, 6, true},
    {"#TRACK8", "#TRACK8", QelSection::Track, 7, true},
    {"#TRACK9", nullptr, QelSection::Track, 8, false},
    {"#TRACK AUTO TAB", nullptr, QelSection::AutoTab, 0, false},
    {"#SPCONTROLER", nullptr, QelSection::Control, 0, false},
};

// Compares only as many characters as the name has, so a line may carry more after it: "#BPM INFO"
// also fits the oldest layout's "#BPM". Returns null for a line that opens no section known to the
// layout.
const SectionName *FindHeader(QelLayout layout, const char *line) {
  for (const SectionName &s : kSections) {
    const char *name = layout == QelLayout::Oldest ? s.oldestName : s.name;
    if (!name || (layout == QelLayout::Legacy && !s.legacy)) continue;
    if (std::strncmp(line, name, std::strlen(name)) == 0) return &s;
  }
  return nullptr;
}

// The effect and assignment lists are emptied here, so a repeated section replaces the earlier
// one. Sections under default clear nothing, and their entries add up when the section is
// repeated.
void BeginSection(QelReadState *state, const SectionName &s) {
  ChartData *data = state->data;
  state->slot = s.slot;
  switch (s.kind) {
    case QelSection::TabEffect: data->tabEffects.clear(); break;
    case QelSection::FxEffect:
      data->fxEffects.clear();
      state->fxOpen = false;
      break;
    case QelSection::ParamAssign: data->paramAssigns.clear(); break;
    case QelSection::Control:
      // The name table lives only while a control section is read: it is loaded here and released
      // by EndSection.
      state->names.Release();
      if (state->names.Allocate()) state->names.LoadChartParameterNames();
      break;
    default: break;
  }
}

// An FX effect pair left open at the end of its section is never stored.
void EndSection(QelReadState *state, QelSection kind) {
  if (kind == QelSection::Control) state->names.Release();
  if (kind == QelSection::FxEffect) state->fxOpen = false;
}

void ReadDataLine(QelReadState *state, QelSection kind, const char *line) {
  switch (kind) {
    case QelSection::FormatVersion: ReadFormatVersionLine(state, line); break;
    case QelSection::Beat: ReadBeatLine(state, line); break;
    case QelSection::Tempo: ReadTempoLine(state, line); break;
    case QelSection::Tilt: ReadTiltLine(state, line); break;
    case QelSection::Reverb: ReadReverbLine(state, line); break;
    case QelSection::Lyric: ReadLyricLine(state, line); break;
    case QelSection::EndPosition: ReadEndPositionLine(state, line); break;
    case QelSection::TabEffect: ReadTabEffectLine(state, line); break;
    case QelSection::FxEffect: ReadFxEffectLine(state, line); break;
    case QelSection::ParamAssign: ReadParamAssignLine(state, line); break;
    case QelSection::Track: ReadTrackLine(state, line); break;
    case QelSection::AutoTab: ReadAutoTabLine(state, line); break;
    case QelSection::Control: ReadControlLine(state, line); break;
  }
}

}  // namespace

// The section pointer is the whole state of the walk: null means between sections, where lines
// that are not known headers are passed over. Inside a section another header does not start a new
// one. If "#BPM INFO" follows beat lines without an "#END" between, it goes to the beat reader as
// data.
void ReadQelSections(QelReadState *state, const std::vector<char *> &lines) {
  const SectionName *section = nullptr;
  const char *header = nullptr;
  for (const char *line : lines) {
    if (!section) {
      section = FindHeader(state->layout, line);
      // The header is kept as a pointer into the caller's line buffer, so openHeader can be used
      // only while that buffer lives. ReadLayout turns it into an offset before the buffer goes.
      if (section) BeginSection(state, *section), header = line;
    } else if (std::strncmp(line, "#END", 4) == 0) {
      EndSection(state, section->kind);
      section = nullptr;
    } else {
      ReadDataLine(state, section->kind, line);
    }
  }
  // The text ended inside a section. What was read stays in the chart, the section is closed as
  // usual so that the name table is released, and the header is reported to the caller.
  if (section) {
    EndSection(state, section->kind);
    state->openHeader = header;
  }
}
