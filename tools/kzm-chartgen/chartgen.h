// Demo charts on the demo music's beat grid: the track descriptions that
// kzm-synth renders the music from, plus a chart block (seed and, per
// difficulty, note density, laser, slam and FX use), give one chart per
// difficulty in format version 11. The same descriptions give the same
// bytes (a seeded generator, no clock).
#ifndef KZM_CHARTGEN_H
#define KZM_CHARTGEN_H

#include <cstdint>
#include <string>
#include <vector>

#include "chart-qel.h"
#include "synth.h"

namespace chartgen {

constexpr int kDifficulties = 3;
extern const char *const kDifficultySuffixes[kDifficulties];  // "1n", "2a", "3e"
constexpr int kChartVersion = 11;
constexpr int kTicksPerSixteenth = kQelTicksPerWhole / 16;
constexpr int kTicksPerBeat = kQelTicksPerWhole / 4;
// The lanes' chart slots, and the note effects 2..13 that name the twelve
// FX entries.
constexpr int kLeftLaser = 0, kLeftFx = 1, kFirstButton = 2, kButtons = 4, kRightFx = 6, kRightLaser = 7;
constexpr int kFxEffectFirst = 2, kFxEffects = 12;

// Per difficulty, each a fraction 0..1: density is the chance of a chip on
// each button lane at each tick the music strikes; laser the chance of a
// laser on each side in each bar; slam the chance that a laser ends in a
// slam; fx the chance of an FX hold on each side under each held pad note.
struct Use {
  double density = 0, laser = 0, slam = 0, fx = 0;
};

struct ChartDesc {
  int track = 0;  // the music id of tracks.xml
  uint32_t seed = 1;
  Use use[kDifficulties];
};

// The chart block: the demo charts and the track of the tutorial music,
// whose one chart teaches the play (0: no tutorial chart).
struct ChartBlock {
  std::vector<ChartDesc> charts;
  int tutorialTrack = 0;
};

// Reads charts.xml: <charts><chart track= seed= density= laser= slam= fx=/>,
// each use three values, one per difficulty, and at most one
// <tutorial track=/>. Every chart names a track of content.
bool LoadChartBlock(const std::string &path, const synth::Content &content, ChartBlock *block,
                    std::string *error);

struct Note {
  uint32_t tick = 0;    // absolute chart tick
  uint32_t length = 0;  // ticks; 0 a chip
  int effect = 0;
};

struct Laser {
  uint32_t tick = 0;
  int value = 0, kind = 0, tabEffect = 0;  // kind 1 starts, 0 goes on, 2 ends
};

// A tutorial event: at its tick the play hands the code to the tutorial
// play (an explanation movie, who plays, the coaching step, the guide).
struct TutorialEvent {
  uint32_t tick = 0;
  int code = 0;
};

// The section of the tutorial chart's events, one "mmm,bb,tt\tcode" line
// each; the chart reader passes over it.
constexpr const char *kTutorialEventSection = "#TUTORIAL EVENT INFO";

// One generated chart. The lead-in is the leading measures: a shorter
// first measure for the beats that do not fill a bar, then whole bars.
struct Chart {
  synth::Grid grid;  // bars: the bars the track plays at its length
  std::vector<Note> notes[kQelTrackSlots];
  std::vector<Laser> lasers[kQelTrackSlots];
  std::vector<TutorialEvent> events;  // the tutorial chart's alone
  uint32_t endTick = 0;
};

// The absolute chart tick of a sixteenth of the music, after its lead-in.
uint32_t ChartTick(const synth::Grid &grid, uint64_t sixteenth);

// The chart of a track at the music's length; false when no bar of the
// track fits in it. (The descriptions give the lead-in in whole beats.)
bool BuildChart(const synth::Content &content, const synth::TrackDesc &track, const ChartDesc &desc,
                int difficulty, double seconds, Chart *chart, std::string *error);

// The tutorial music's one chart, on difficulty 0: its lessons in turn,
// each opening with its events and holding the objects it teaches; false
// when the music's bars at this length cannot hold them.
bool BuildTutorialChart(const synth::Content &content, const synth::TrackDesc &track, double seconds,
                        Chart *chart, std::string *error);

// The chart as format-version-11 text, with the tutorial events' section
// when it has events.
std::string ChartText(const Chart &chart, const std::string &title);

// Whether the parsed chart holds exactly the generated objects (same ticks,
// lengths, effects and laser values), with the reason when not.
bool SameObjects(const Chart &chart, const ChartData &data, std::string *why);

// "/data/music/0101_demo_a/0101_demo_a_1n.qel"
std::string ChartPath(const synth::TrackDesc &track, int difficulty);

// Writes every chart of the block under dataDir/music, beside the music,
// the tutorial chart with them, each read back through LoadQelFile (dataDir is mounted at "/data" for
// it) before it is kept; with package also the chart packages under
// dataDir/others/qel_ifs, whose charts are the ones read back then. Stale
// packages of those numbers are removed. The core must be booted with
// nothing mounted at "/data".
bool WriteCharts(const synth::Content &content, const ChartBlock &block, const std::string &dataDir,
                 double seconds, bool package, std::string *error);

// The generated music's sources of automa.xml: the charts of every source's
// wave, "DATA/sound/automa/waves/<path>/<path>_0_<suffix>.qel", and
// the wave information "wave_info_<version>.xml" beside them under every
// version's name. Each chart and file is read back first.
bool WriteAutomaSources(const synth::Content &content, const std::string &dataDir,
                        std::string *error);
// The wave information document of the sources.
std::string AutomaWaveInfoText(const synth::Content &content);

}  // namespace chartgen

#endif
