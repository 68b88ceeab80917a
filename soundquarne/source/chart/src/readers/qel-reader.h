// The section walk shared by the four readers and the line readers of each
// section. A layout names the sections it knows and the form of its lines;
// a line that does not fit its section's form is passed over.
#ifndef CHART_READERS_QEL_READER_H
#define CHART_READERS_QEL_READER_H

#include "app-name-table.h"
#include "chart-qel.h"

enum class QelLayout { Legacy, Version6, Version10, Oldest };

enum class QelSection {
  FormatVersion,
  Beat,
  Tempo,
  Tilt,
  Reverb,
  Lyric,
  EndPosition,
  TabEffect,
  FxEffect,
  ParamAssign,
  Track,  // with its slot
  AutoTab,
  Control
};

struct QelReadState {
  ChartData *data = nullptr;
  QelLayout layout = QelLayout::Legacy;
  int slot = 0;                // of the current track section
  bool fxOpen = false;         // first line of an FX effect pair read
  FxButtonEffect fxPending;    // the pair being read
  NameTable names;             // while a control section is read
  const char *openHeader = nullptr;  // the header of a section the text ends in
};

// Reads every section of the text's lines into state->data (which the
// caller has reset).
void ReadQelSections(QelReadState *state, const std::vector<char *> &lines);

// Line readers, one per section kind.
void ReadFormatVersionLine(QelReadState *state, const char *line);
void ReadBeatLine(QelReadState *state, const char *line);
void ReadTempoLine(QelReadState *state, const char *line);
void ReadTiltLine(QelReadState *state, const char *line);
void ReadReverbLine(QelReadState *state, const char *line);
void ReadLyricLine(QelReadState *state, const char *line);
void ReadEndPositionLine(QelReadState *state, const char *line);
void ReadTrackLine(QelReadState *state, const char *line);
void ReadAutoTabLine(QelReadState *state, const char *line);
void ReadTabEffectLine(QelReadState *state, const char *line);
void ReadFxEffectLine(QelReadState *state, const char *line);
void ReadParamAssignLine(QelReadState *state, const char *line);
void ReadControlLine(QelReadState *state, const char *line);

// Stores the first three fields of a position; larger values keep their
// low bits.
void SetChartPosition(ChartPosition *pos, int measure, int beat, int tick);

// The value curves of controls: process-wide, reset by every parse. Call
// under the chart lock.
enum { kCurveCamRadius = 0, kCurveCamRotX = 1, kCurveAirRotX = 2, kCurveGroups = 3 };
void ResetControlCurves();
float ApplyControlCurve(int group, float v);
// The curve through (-1, a), (0, b), (1, c).
void SetControlCurve(int group, float a, float b, float c);

#endif
