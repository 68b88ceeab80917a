// The tutorial chart: its lessons one after another over the music's bars.
// A lesson opens on its first bar with its events (the explanation movie,
// who plays, what the coaching watches) and holds only the objects it
// teaches: chips on the kick, FX holds, a laser to turn each way. The
// machine plays the opening, the judgement lesson and the ending; the
// player the lessons between.
#include <array>

#include "chartgen.h"

namespace chartgen {

namespace {

// The codes the tutorial play reads from the chart's events: 1..8 the
// explanation movies, then the guide, the auto-play and the coaching step.
enum TutorialCode {
  kMovieIntro = 1,
  kMovieJudgement = 2,
  kMovieButtons = 3,
  kMovieFx = 4,
  kMovieLeftKnob = 5,
  kMovieRightKnob = 6,
  kMovieEffectRate = 7,
  kMovieEnding = 8,
  kMachinePlays = 13,
  kPlayerPlays = 14,
  kGuideIn = 15,
  kGuideBye = 16,
  kSkipHint = 17,
  kEndingVoice = 18,
  kCoachTiming = 22,
  kCoachButtons = 23,
  kCoachLeftKnob = 24,
  kCoachRightKnob = 25,
  kNoCode = -1
};

enum Teaches { kTeachesNothing, kTeachesChips, kTeachesFx, kTeachesLeftKnob, kTeachesRightKnob };

struct Lesson {
  int bars;
  Teaches teaches;
  std::array<int, 4> codes;  // in this order at the lesson's first tick; kNoCode fills
};

const Lesson kTutorialLessons[] = {
    {1, kTeachesNothing, {kSkipHint, kGuideIn, kMachinePlays, kMovieIntro}},
    {1, kTeachesChips, {kMovieJudgement, kNoCode, kNoCode, kNoCode}},
    {2, kTeachesChips, {kMovieButtons, kCoachButtons, kPlayerPlays, kNoCode}},
    {2, kTeachesFx, {kMovieFx, kCoachTiming, kNoCode, kNoCode}},
    {2, kTeachesLeftKnob, {kMovieLeftKnob, kCoachLeftKnob, kNoCode, kNoCode}},
    {2, kTeachesRightKnob, {kMovieRightKnob, kCoachRightKnob, kNoCode, kNoCode}},
    {1, kTeachesChips, {kMovieEffectRate, kCoachTiming, kNoCode, kNoCode}},
    {1, kTeachesNothing, {kMachinePlays, kMovieEnding, kGuideBye, kEndingVoice}},
};
constexpr int kTutorialTabEffect = 1;

int lesson_bars() {
  int bars = 0;
  for (const Lesson &lesson : kTutorialLessons) bars += lesson.bars;
  return bars;
}

const synth::Part *kick_part(const synth::Style &style) {
  for (const synth::Part &part : style.parts)
    if (part.kind == synth::kKick) return &part;
  return nullptr;
}

// A chip on every beat the kick strikes, the four lanes in turn.
void add_lesson_chips(const synth::Style &style, const synth::Grid &grid, uint64_t first, uint64_t end,
                      Chart *chart) {
  const synth::Part *kick = kick_part(style);
  int lane = 0;
  for (uint64_t t = first; t < end; t += 4) {
    if (!kick || !synth::PartNoteAt(*kick, t)) continue;
    chart->notes[kFirstButton + lane].push_back({ChartTick(grid, t), 0, 0});
    lane = (lane + 1) % kButtons;
  }
}

// Each bar: FX-L held through its first half, FX-R through its second,
// each a sixteenth short so the next one starts apart.
void add_lesson_fx(const synth::Grid &grid, uint64_t first, uint64_t end, Chart *chart) {
  uint64_t barTicks = (uint64_t)grid.beatsPerBar * 4, half = barTicks / 2;
  for (uint64_t bar = first; bar < end; bar += barTicks) {
    uint32_t length = (uint32_t)((half - 1) * kTicksPerSixteenth);
    chart->notes[kLeftFx].push_back({ChartTick(grid, bar), length, kFxEffectFirst});
    chart->notes[kRightFx].push_back({ChartTick(grid, bar + half), length, kFxEffectFirst});
  }
}

// Each bar: a laser from one edge to the other, through to the bar's last
// beat; the left one turns right, the right one turns left.
void add_lesson_laser(const synth::Grid &grid, uint64_t first, uint64_t end, int slot, Chart *chart) {
  uint64_t barTicks = (uint64_t)grid.beatsPerBar * 4;
  uint64_t span = grid.beatsPerBar >= 2 ? barTicks - 4 : 3;
  int from = slot == kLeftLaser ? 0 : 127, to = 127 - from;
  for (uint64_t bar = first; bar < end; bar += barTicks) {
    chart->lasers[slot].push_back({ChartTick(grid, bar), from, 1, kTutorialTabEffect});
    chart->lasers[slot].push_back({ChartTick(grid, bar + span), to, 2, kTutorialTabEffect});
  }
}

void add_lesson(const synth::Style &style, const synth::Grid &grid, const Lesson &lesson, uint64_t first,
                Chart *chart) {
  uint64_t end = first + (uint64_t)lesson.bars * grid.beatsPerBar * 4;
  for (int code : lesson.codes)
    if (code != kNoCode) chart->events.push_back({ChartTick(grid, first), code});
  switch (lesson.teaches) {
    case kTeachesChips: add_lesson_chips(style, grid, first, end, chart); break;
    case kTeachesFx: add_lesson_fx(grid, first, end, chart); break;
    case kTeachesLeftKnob: add_lesson_laser(grid, first, end, kLeftLaser, chart); break;
    case kTeachesRightKnob: add_lesson_laser(grid, first, end, kRightLaser, chart); break;
    case kTeachesNothing: break;
  }
}

}  // namespace

bool BuildTutorialChart(const synth::Content &content, const synth::TrackDesc &track, double seconds,
                        Chart *chart, std::string *error) {
  *chart = Chart();
  synth::Piece piece = synth::TrackPiece(content, track, seconds);
  if (piece.grid.bars < lesson_bars())
    return *error = "track " + std::to_string(track.id) + ": the tutorial's " + std::to_string(lesson_bars()) +
                    " bars do not fit in " + std::to_string((int)seconds) + " s",
           false;
  piece.grid.bars = lesson_bars();
  chart->grid = piece.grid;
  uint64_t first = 0;
  for (const Lesson &lesson : kTutorialLessons) {
    add_lesson(*piece.style, piece.grid, lesson, first, chart);
    first += (uint64_t)lesson.bars * piece.grid.beatsPerBar * 4;
  }
  chart->endTick = ChartTick(piece.grid, first);
  return true;
}

}  // namespace chartgen
