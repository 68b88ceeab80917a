// Music on the beat grid: kick, snare, hat, bass, lead and pad parts, each
// note rendered alone and mixed in at its onset.
#include <algorithm>
#include <cmath>

#include "synth-dsp.h"
#include "synth.h"

namespace synth {

namespace {

// Turns step patterns into an interleaved stereo buffer. RenderPiece walks the style's parts; for
// each, render_part steps through the piece's ticks, places them with GridOnset, renders each note
// into its own mono buffer and adds it with MixMono. Drums have a fixed length, while a pitched
// note is held for the ticks PartHeldTicks counts and then released. One generator runs through
// the snare and hat notes in order, so leaving out a part changes the noise of those after it.
constexpr int kTicksPerBeat = 4;

// Drum notes are cut to a fixed length: the cut is faded so it cannot click.
void fade_tail(std::vector<float> *note) {
  uint32_t n = std::min<uint32_t>(FramesOf(0.02), (uint32_t)note->size());
  // Counts back from the end: the last sample is multiplied by 0, the one before by 1/n, and so on
  // up to full level.
  for (uint32_t i = 0; i < n; ++i) (*note)[note->size() - 1 - i] *= (float)i / (float)n;
}

std::vector<float> kick(bool accent) {
  std::vector<float> out(FramesOf(0.4));
  Oscillator osc;
  float gain = accent ? 1.0f : 0.85f;
  for (uint32_t i = 0; i < out.size(); ++i) {
    // The pitch drops from 155 Hz towards 45 Hz, faster than the level falls.
    double hz = 45.0 + 110.0 * Decay(i, 0.03);
    out[i] = osc.Next(hz) * Decay(i, 0.16) * gain;
  }
  return out;
}

std::vector<float> snare(Rng *rng) {
  std::vector<float> out(FramesOf(0.3));
  Oscillator body;
  body.wave = kTriangle;
  Biquad hp;
  hp.Set(kHighPass, 1500, 0.707);
  for (uint32_t i = 0; i < out.size(); ++i)
    out[i] = 0.5f * body.Next(190) * Decay(i, 0.05) + 0.6f * hp.Run(rng->White()) * Decay(i, 0.09);
  return out;
}

std::vector<float> hat(bool open, Rng *rng) {
  std::vector<float> out(FramesOf(open ? 0.4 : 0.12));
  Biquad hp;
  hp.Set(kHighPass, 7000, 0.707);
  double decay = open ? 0.12 : 0.025;
  for (uint32_t i = 0; i < out.size(); ++i) out[i] = 0.35f * hp.Run(rng->White()) * Decay(i, decay);
  return out;
}

struct Voicing {
  Wave wave;
  double lowPassHz, detuneCents;
  Envelope env;
};

// Any kind but bass and lead gets the pad's slow envelope and 7 cents of detune.
Voicing voicing(PartKind kind) {
  Envelope e;
  switch (kind) {
    case kBass:
      e.attack = FramesOf(0.003), e.decay = FramesOf(0.1), e.sustain = 0.7f, e.release = FramesOf(0.05);
      return {kSaw, 700, 0, e};
    case kLead:
      e.attack = FramesOf(0.005), e.decay = FramesOf(0.08), e.sustain = 0.6f, e.release = FramesOf(0.12);
      return {kSquare, 3500, 0, e};
    default:
      e.attack = FramesOf(0.25), e.decay = FramesOf(0.3), e.sustain = 0.8f, e.release = FramesOf(0.5);
      return {kSaw, 1800, 7, e};
  }
}

// One pitched note: two detuned oscillators for the pad, one otherwise.
std::vector<float> pitched(PartKind kind, double midi, uint32_t gate) {
  Voicing v = voicing(kind);
  std::vector<float> out(v.env.Length(gate));
  int layers = v.detuneCents > 0 ? 2 : 1;
  for (int layer = 0; layer < layers; ++layer) {
    Oscillator osc;
    osc.wave = v.wave;
    // Starts the second oscillator partway through its cycle, so the two layers do not begin in
    // step.
    osc.phase = layer * 0.37;
    Biquad lp;
    lp.Set(kLowPass, v.lowPassHz, 0.9);
    double cents = layers == 2 ? (layer ? v.detuneCents : -v.detuneCents) : 0.0;
    // A hundred cents make one note number: the pad's layers sit at midi - 0.07 and midi + 0.07,
    // and their sum is halved to keep the level.
    double hz = NoteHz(midi + cents / 100.0);
    for (uint32_t i = 0; i < out.size(); ++i)
      out[i] += lp.Run(osc.Next(hz)) * v.env.At(i, gate) / (float)layers;
  }
  return out;
}

// Digits give 0 to 9 and small letters 10 to 35. Anything else, the '-' of a held note included,
// gives -1.
int step_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

bool is_drum(PartKind kind) { return kind == kKick || kind == kSnare || kind == kHat; }

void render_part(const Piece &piece, const Part &part, std::vector<float> *out, bool loop,
                 Rng *rng) {
  if (part.steps.empty()) return;
  // Eight bars of four beats make 128 ticks; a shorter pattern repeats to fill them.
  uint64_t ticks = (uint64_t)piece.grid.bars * piece.grid.beatsPerBar * kTicksPerBeat;
  uint64_t frames = out->size() / 2;
  for (uint64_t tick = 0; tick < ticks; ++tick) {
    char c = part.steps[tick % part.steps.size()];
    uint64_t onset = GridOnset(piece.grid, tick);
    // Onsets never go backwards, so the first one past the end finishes the part. In a loop it
    // wraps round instead.
    if (onset >= frames && !loop) break;
    if (!PartNoteAt(part, tick)) continue;
    std::vector<float> note;
    if (is_drum(part.kind)) {
      note = part.kind == kKick ? kick(c == 'o') : part.kind == kSnare ? snare(rng) : hat(c == 'o', rng);
      fade_tail(&note);
      MixMono(out, note, onset, part.gain, part.pan, loop);
      continue;
    }
    int value = step_value(c);
    // The gate is the difference of two grid onsets, so a note closes on the very frame where the
    // next may start; its release rings on past that.
    uint64_t end = GridOnset(piece.grid, tick + PartHeldTicks(part, tick, ticks));
    uint32_t gate = (uint32_t)(end - onset);
    // Each interval adds one more note at the same onset, which is how a part plays chords; with
    // none, a pitched part is silent.
    for (int interval : part.intervals) {
      double midi = piece.key + 12 * part.octave + value + interval;
      MixMono(out, pitched(part.kind, midi, gate), onset, part.gain, part.pan, loop);
    }
  }
}

}  // namespace

uint64_t GridOnset(const Grid &grid, uint64_t tick) {
  uint64_t ticks = (uint64_t)grid.leadInBeats * kTicksPerBeat + tick;
  // A tick is a quarter of a beat, 15 / tempo seconds: 0.125 s at tempo 120. Each onset is worked
  // out from the very start, so rounding errors do not pile up.
  return (uint64_t)std::llround(kRate * ((double)ticks * 15.0 / grid.tempo));
}

double BarSeconds(const Grid &grid) { return grid.beatsPerBar * 60.0 / grid.tempo; }

double LeadInSeconds(const Grid &grid) { return grid.leadInBeats * 60.0 / grid.tempo; }

bool PartNoteAt(const Part &part, uint64_t tick) {
  if (part.steps.empty()) return false;
  char c = part.steps[tick % part.steps.size()];
  // Drums sound on 'x' and 'o' alone; in a pitched part the same letters are step values, 33 and
  // 24.
  return is_drum(part.kind) ? c == 'x' || c == 'o' : step_value(c) >= 0;
}

// Itself and the '-' after it.
int PartHeldTicks(const Part &part, uint64_t tick, uint64_t lastTick) {
  // For "5--7" at tick 0 this counts 3. A hold runs on over the pattern's repeat but stops at
  // lastTick. The steps must not be empty, as their count is the divisor.
  int n = 1;
  while (tick + n < lastTick && part.steps[(tick + n) % part.steps.size()] == '-') ++n;
  return n;
}

// parts holds one bit for each part kind; piece.style must point to a live style.
std::vector<float> RenderPiece(const Piece &piece, uint32_t frames, bool loop, uint32_t parts) {
  std::vector<float> out((size_t)frames * 2, 0.0f);
  Rng rng(piece.seed);
  for (const Part &part : piece.style->parts)
    if (parts & (1u << part.kind)) render_part(piece, part, &out, loop, &rng);
  return out;
}

}  // namespace synth
