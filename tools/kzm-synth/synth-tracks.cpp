// The demo tracks: the music on its grid, its preview and its effect track.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "synth-dsp.h"
#include "synth.h"

namespace synth {

namespace {

// Renders a demo track for a given duration and derives its other versions. TrackPiece fits whole
// bars into the time, RenderTrack renders and levels them, and Preview and EffectTrack work on
// copies of that music. Both find their place from the track's grid, so the music passed in must
// have been rendered on the same one.
constexpr double kTailSeconds = 1.0;
constexpr double kPreviewFadeIn = 1.0, kPreviewFadeOut = 2.0;
constexpr double kGateRampSeconds = 0.002;
constexpr double kEffectLowPassHz = 1500.0, kEffectLowPassQ = 2.0;

uint64_t bar_onset(const Grid &grid, int bar) {
  // The 4 is the number of ticks in a beat, and bar counts from 0: bar 2 of four beats starts at
  // tick 32.
  return GridOnset(grid, (uint64_t)bar * grid.beatsPerBar * 4);
}

}  // namespace

int TrackBars(const TrackDesc &track, double seconds) {
  double room = seconds - kTailSeconds - LeadInSeconds(track.grid);
  // With 30 s, tempo 120, four beats to a bar and a 2 s lead-in, 27 s remain after the tail and
  // hold 13 bars. The tail leaves the last notes time to ring out.
  int bars = room > 0 ? (int)std::floor(room / BarSeconds(track.grid)) : 0;
  return std::min(bars, track.grid.bars);
}

Piece TrackPiece(const Content &content, const TrackDesc &track, double seconds) {
  Piece piece;
  // Points into content, which must outlive the piece; at throws for an unknown style.
  piece.style = &content.styles.at(track.style);
  piece.grid = track.grid;
  piece.grid.bars = TrackBars(track, seconds);
  piece.key = track.key;
  piece.seed = (uint32_t)track.id;
  return piece;
}

std::string TrackStem(const TrackDesc &track) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "%04d_%s", track.id, track.ascii.c_str());
  return stem;
}

std::vector<float> RenderTrack(const Content &content, const TrackDesc &track, double seconds,
                               uint32_t parts) {
  std::vector<float> music =
      RenderPiece(TrackPiece(content, track, seconds), FramesOf(seconds), false, parts);
  Level(&music, 2, false, kMusicPeakDb);
  return music;
}

std::vector<float> Preview(const TrackDesc &track, const std::vector<float> &music) {
  // kPreviewFirstBar counts from 1, bar_onset from 0.
  uint64_t start = bar_onset(track.grid, kPreviewFirstBar - 1);
  uint32_t frames = FramesOf(kPreviewSeconds);
  std::vector<float> out((size_t)frames * 2, 0.0f);
  uint64_t total = music.size() / 2;
  // Music that ends early leaves the rest of the preview silent.
  for (uint64_t i = 0; i < frames && start + i < total; ++i) {
    out[2 * i] = music[2 * (start + i)];
    out[2 * i + 1] = music[2 * (start + i) + 1];
  }
  Fade(&out, 2, FramesOf(kPreviewFadeIn), FramesOf(kPreviewFadeOut));
  return out;
}

// Open for the first half of every sixteenth, with short ramps, then a
// resonant low-pass.
std::vector<float> EffectTrack(const TrackDesc &track, const std::vector<float> &music) {
  std::vector<float> out(music);
  Biquad lp[2];
  lp[0].Set(kLowPass, kEffectLowPassHz, kEffectLowPassQ);
  // Same coefficients, but each channel needs its own filter state.
  lp[1] = lp[0];
  float gate = 0.0f, step = (float)(1.0 / (kGateRampSeconds * kRate));
  for (size_t i = 0; i < out.size() / 2; ++i) {
    // Sixteenths since the lead-in ended. At tempo 120 the gate is open for 62.5 ms, then shut for
    // 62.5 ms; negative values, the lead-in, keep it open.
    double ticks = ((double)i / kRate - LeadInSeconds(track.grid)) * track.grid.tempo / 15.0;
    float target = ticks < 0 || ticks - std::floor(ticks) < 0.5 ? 1.0f : 0.0f;
    // Moves by at most one step a frame, so a full change takes 2 ms and does not click; min and
    // max stop it at the target.
    gate = target > gate ? std::min(target, gate + step) : std::max(target, gate - step);
    for (int c = 0; c < 2; ++c) out[2 * i + c] = lp[c].Run(out[2 * i + c] * gate);
  }
  Level(&out, 2, false, kMusicPeakDb);
  return out;
}

}  // namespace synth
