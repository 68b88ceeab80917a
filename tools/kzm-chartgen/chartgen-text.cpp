// The chart text, format version 11: header, signature and tempo, the
// effect definitions the FX holds and lasers name, then the lanes and the
// tutorial's events. Every line ends in one line feed.
#include <cstdarg>
#include <cstdio>

#include "chartgen.h"

namespace chartgen {

namespace {

// The laser filters the tab effects 1..3 name, and the twelve FX entries
// (types 1..12, the second slot of each empty) that note effects 2..13 name.
const char *const kTabEffectLines[] = {
    "1,\t0.50,\t1.00,\t0.70,\t0.00", "2,\t0.50,\t1.00,\t0.70,\t0.00", "3,\t0.50,\t8"};
const char *const kFxEffectLines[] = {
    "1, \t8, \t95.00, \t2.00, \t1.00, \t0.85, \t0.15",
    "2,\t98.00,\t8,\t1.00",
    "3,\t75.00,\t2.00,\t0.50,\t90,\t2.00",
    "4,\t0.80,\t1200.00,\t0.40",
    "5,\t90.00,\t1.00,\t8,\t10,\t40",
    "6,\t8,\t12,\t0.50,\t0.30,\t0.80,\t1.00,\t0.20",
    "7,\t0.50,\t4",
    "8,\t4,\t95.00,\t2.00,\t1.00,\t0.85,\t0.15,\t0.50",
    "9,\t10.00,\t0.50",
    "10,\t1.00,\t0.50,\t0.25,\t0.75,\t1.00",
    "11,\t0.50,\t0.50,\t0.50,\t0.50",
    "12,\t0.50,\t0.50,\t0.50,\t0.50",
};

void add(std::string *out, const char *format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *out += line;
}

// The beats of the lead-in that do not fill a bar make the first measure.
int pickup_beats(const synth::Grid &grid) { return grid.leadInBeats % grid.beatsPerBar; }

// "mmm,bb,tt" of an absolute tick.
void position(std::string *out, const synth::Grid &grid, uint32_t tick) {
  int beat = (int)(tick / kTicksPerBeat), within = (int)(tick % kTicksPerBeat);
  int pickup = pickup_beats(grid), measure = 1;
  if (beat >= pickup) {
    int inBars = beat - pickup;
    measure = (pickup ? 2 : 1) + inBars / grid.beatsPerBar;
    beat = inBars % grid.beatsPerBar;
  }
  add(out, "%03d,%02d,%02d", measure, beat + 1, within);
}

void section_end(std::string *out) { *out += "#END\n\n"; }

void track_sections(std::string *out, const Chart &chart) {
  for (int slot = 0; slot < 8; ++slot) {
    add(out, "#TRACK%d\n", slot + 1);
    for (const Laser &p : chart.lasers[slot]) {
      position(out, chart.grid, p.tick);
      add(out, "\t%d\t%d\t0\t%d\t0\t0\n", p.value, p.kind, p.tabEffect);
    }
    for (const Note &n : chart.notes[slot]) {
      position(out, chart.grid, n.tick);
      add(out, "\t%u\t%d\n", n.length, n.effect);
    }
    section_end(out);
  }
}

// The chart reader passes over it: no line of it begins with a name of its
// sections.
void tutorial_event_section(std::string *out, const Chart &chart) {
  if (chart.events.empty()) return;
  add(out, "%s\n", kTutorialEventSection);
  for (const TutorialEvent &e : chart.events) {
    position(out, chart.grid, e.tick);
    add(out, "\t%d\n", e.code);
  }
  section_end(out);
}

}  // namespace

std::string ChartText(const Chart &chart, const std::string &title) {
  const synth::Grid &grid = chart.grid;
  std::string out = "// " + title + "\n// written by kzm-chartgen from the track description\n\n";
  add(&out, "#FORMAT VERSION\n%d\n", kChartVersion);
  section_end(&out);
  out += "#BEAT INFO\n";
  if (pickup_beats(grid)) add(&out, "001,01,00\t%d\t4\n002,01,00\t%d\t4\n", pickup_beats(grid), grid.beatsPerBar);
  else add(&out, "001,01,00\t%d\t4\n", grid.beatsPerBar);
  section_end(&out);
  add(&out, "#BPM INFO\n001,01,00\t%.4f\t4\n", grid.tempo);
  section_end(&out);
  out += "#TILT MODE INFO\n001,01,00\t0\n";
  section_end(&out);
  out += "#END POSITION\n";
  position(&out, grid, chart.endTick);
  out += "\n";
  section_end(&out);
  out += "#TAB EFFECT INFO\n";
  for (const char *line : kTabEffectLines) out += std::string(line) + "\n";
  section_end(&out);
  out += "#FXBUTTON EFFECT INFO\n";
  for (const char *line : kFxEffectLines) out += std::string(line) + "\n0\n\n";
  section_end(&out);
  track_sections(&out, chart);
  tutorial_event_section(&out, chart);
  return out;
}

}  // namespace chartgen
