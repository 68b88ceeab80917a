// Chart objects from the music's own parts: chips where the drums, bass and
// lead strike (on a beat only where the kick does, so a chip on a beat is
// always heard), FX holds under the pad's held notes, and lasers that sweep
// through a bar and may end in a slam.
#include "chartgen.h"

namespace chartgen {

namespace {

constexpr int kTabEffects = 3;
constexpr int kLaserLow = 20, kLaserSpan = 88;       // a laser's turn goes to 20..107
constexpr uint32_t kStrikers = (1u << synth::kSnare) | (1u << synth::kHat) | (1u << synth::kBass) |
                               (1u << synth::kLead);

// xorshift32: the same seed, the same chart.
struct Rng {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  bool Chance(double p) { return (double)Next() < p * 4294967296.0; }
  int Below(int n) { return (int)(Next() % (uint32_t)n); }
};

Rng chart_rng(const ChartDesc &desc, int difficulty) {
  Rng rng{desc.seed * 2654435761u ^ ((uint32_t)desc.track * 40503u + (uint32_t)difficulty + 1u)};
  if (rng.state == 0) rng.state = 1;
  for (int i = 0; i < 8; ++i) rng.Next();
  return rng;
}

bool strikes(const synth::Style &style, uint32_t kinds, uint64_t tick) {
  for (const synth::Part &part : style.parts)
    if ((kinds & (1u << part.kind)) && synth::PartNoteAt(part, tick)) return true;
  return false;
}

void add_chips(const synth::Style &style, const synth::Grid &grid, uint64_t ticks, double density,
               Rng *rng, Chart *chart) {
  for (uint64_t t = 0; t < ticks; ++t) {
    bool onBeat = t % 4 == 0;
    if (!strikes(style, onBeat ? 1u << synth::kKick : kStrikers, t)) continue;
    for (int lane = 0; lane < kButtons; ++lane)
      if (rng->Chance(density)) chart->notes[kFirstButton + lane].push_back({ChartTick(grid, t), 0, 0});
  }
}

// One hold a side under a held pad note, a sixteenth short of its end so
// the next one starts apart.
void add_fx(const synth::Style &style, const synth::Grid &grid, uint64_t ticks, double fx, Rng *rng,
            Chart *chart) {
  for (const synth::Part &part : style.parts) {
    if (part.kind != synth::kPad) continue;
    for (uint64_t t = 0; t < ticks; ++t) {
      if (!synth::PartNoteAt(part, t)) continue;
      int held = synth::PartHeldTicks(part, t, ticks);
      if (held < 2) continue;
      for (int slot : {kLeftFx, kRightFx})
        if (rng->Chance(fx))
          chart->notes[slot].push_back({ChartTick(grid, t), (uint32_t)((held - 1) * kTicksPerSixteenth),
                                        kFxEffectFirst + rng->Below(kFxEffects)});
    }
    return;  // the first pad part leads
  }
}

// From the side's edge to a turn at mid-bar, held to the bar's last beat,
// then back to the edge or, as a slam, straight across.
void add_lasers(const synth::Grid &grid, const Use &use, Rng *rng, Chart *chart) {
  uint64_t barTicks = (uint64_t)grid.beatsPerBar * 4;
  uint64_t span = grid.beatsPerBar >= 2 ? barTicks - 4 : 3, mid = span / 2;
  for (int bar = 0; bar < grid.bars; ++bar) {
    uint64_t first = bar * barTicks;
    for (int slot : {kLeftLaser, kRightLaser}) {
      if (!rng->Chance(use.laser)) continue;
      int edge = slot == kLeftLaser ? 0 : 127;
      int turn = kLaserLow + rng->Below(kLaserSpan);
      int tab = 1 + rng->Below(kTabEffects);
      bool slam = rng->Chance(use.slam);
      uint32_t start = ChartTick(grid, first), at = ChartTick(grid, first + mid),
               end = ChartTick(grid, first + span);
      std::vector<Laser> &points = chart->lasers[slot];
      points.push_back({start, edge, 1, tab});
      points.push_back({at, turn, 0, tab});
      if (slam) {
        points.push_back({end, turn, 0, tab});
        points.push_back({end, turn < 64 ? 127 : 0, 2, tab});
      } else {
        points.push_back({end, edge, 2, tab});
      }
    }
  }
}

}  // namespace

uint32_t ChartTick(const synth::Grid &grid, uint64_t sixteenth) {
  return (uint32_t)(((uint64_t)grid.leadInBeats * 4 + sixteenth) * kTicksPerSixteenth);
}

bool BuildChart(const synth::Content &content, const synth::TrackDesc &track, const ChartDesc &desc,
                int difficulty, double seconds, Chart *chart, std::string *error) {
  *chart = Chart();
  synth::Piece piece = synth::TrackPiece(content, track, seconds);
  if (piece.grid.bars <= 0)
    return *error = "track " + std::to_string(track.id) + ": no bar fits in " + std::to_string((int)seconds) + " s",
           false;
  chart->grid = piece.grid;
  uint64_t ticks = (uint64_t)piece.grid.bars * piece.grid.beatsPerBar * 4;
  const Use &use = desc.use[difficulty];
  Rng rng = chart_rng(desc, difficulty);
  add_chips(*piece.style, piece.grid, ticks, use.density, &rng, chart);
  add_fx(*piece.style, piece.grid, ticks, use.fx, &rng, chart);
  add_lasers(piece.grid, use, &rng, chart);
  chart->endTick = ChartTick(piece.grid, ticks);
  return true;
}

}  // namespace chartgen
