// The generated music's layer equalising: twelve peaking-equaliser passes
// over 60 s of stereo at 44,100 Hz, through the sound library's equaliser
// (float, in place) beside libsox's "equalizer" effect chained twelve times
// with the same settings; the ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sox.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench-ratio.h"
#include "bench-sox.h"
#include "tlsound-effects.h"

namespace {

using namespace TLSoundLib2017;

// 60 s is 2,646,000 frames, so the interleaved stereo buffer holds 5,292,000 floats.
constexpr size_t kFrames = 60 * 44100;

struct Pass {
  float centre, semitones, gain;
};
// (80, 12, -15) x4, (120, 24, -15) x2, (120, 12, -15) x3, (240, 12, 0) x3.
const std::vector<Pass> &passes() {
  static const std::vector<Pass> list = [] {
    std::vector<Pass> p;
    for (int i = 0; i < 4; ++i) p.push_back({80, 12, -15});
    for (int i = 0; i < 2; ++i) p.push_back({120, 24, -15});
    for (int i = 0; i < 3; ++i) p.push_back({120, 12, -15});
    for (int i = 0; i < 3; ++i) p.push_back({240, 12, 0});
    return p;
  }();
  return list;
}

// Built once, on the first call, with the same value in both channels. The two sines, near 100 Hz
// and 1,474 Hz, sum to at most 0.5, which leaves headroom for the scaling to 32-bit samples.
const std::vector<float> &music() {
  static const std::vector<float> samples = [] {
    std::vector<float> s(2 * kFrames);
    for (size_t i = 0; i < kFrames; ++i)
      s[2 * i] = s[2 * i + 1] = (float)(0.3 * std::sin(0.0143 * i) + 0.2 * std::sin(0.21 * i));
    return s;
  }();
  return samples;
}

// Items are frames, not samples, so items per second divided by 44,100 gives the multiple of real
// time.
void count_frames(benchmark::State &state) {
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)kFrames);
}

void BM_LibraryEqualiser(benchmark::State &state) {
  // This first call to music() generates the samples before the timed loop starts.
  std::vector<float> work(music().size());
  for (auto _ : state) {
    // Process overwrites its buffer, so each iteration starts from a fresh copy; otherwise it
    // would filter the last iteration's output again. The copy is part of the measured time.
    std::memcpy(work.data(), music().data(), work.size() * sizeof(float));
    for (const Pass &p : passes()) {
      auto eq = CreateParamEqEffect();
      eq->SetAllParameters({p.centre, p.semitones, p.gain});
      // The length is in bytes, not in samples or frames.
      eq->Process(work.data(), (uint32_t)(work.size() * sizeof(float)));
    }
    benchmark::DoNotOptimize(work.data());
  }
  count_frames(state);
}
BENCHMARK(BM_LibraryEqualiser)->Unit(benchmark::kMillisecond);

void BM_SoxEqualizer(benchmark::State &state) {
  bench_sox_samples &sox = g_bench_sox;
  sox.in.resize(music().size());
  // Full scale maps to the 32-bit range: a sample of 0.5 becomes about 1,073,741,824.
  for (size_t i = 0; i < music().size(); ++i) sox.in[i] = (sox_sample_t)std::lrint(music()[i] * 2147483647.0);
  sox.out.reserve(music().size());
  for (auto _ : state) {
    sox_signalinfo_t signal;
    sox_effects_chain_t *chain = bench_sox_begin(&signal, 32);
    for (const Pass &p : passes()) {
      char centre[32], width[32], gain[32];
      std::snprintf(centre, sizeof centre, "%g", p.centre);
      // The "o" suffix gives the width in octaves: 12 semitones become "1o" and 24 become "2o".
      std::snprintf(width, sizeof width, "%go", p.semitones / 12.0);
      std::snprintf(gain, sizeof gain, "%g", p.gain);
      bench_sox_add(chain, "equalizer", {centre, width, gain}, &signal);
    }
    bench_sox_run(chain, &signal);
    benchmark::DoNotOptimize(sox.out.data());
  }
  // Checks the output left by the last iteration, outside the timing.
  if (sox.out.size() != sox.in.size()) state.SkipWithError("libsox lost samples");
  count_frames(state);
}
BENCHMARK(BM_SoxEqualizer)->Unit(benchmark::kMillisecond);

void print_ratios(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_LibraryEqualiser"), theirs = bench_ratio_reporter::time_of(times, "BM_SoxEqualizer");
  // Below 1 the library is the faster one; a time that is not positive prints nothing.
  if (ours > 0 && theirs > 0)
    std::printf("twelve equaliser passes, library / libsox time: %.2f\n", ours / theirs);
}

}  // namespace

int main(int argc, char **argv) {
  if (sox_init() != SOX_SUCCESS) return 1;
  // The result is kept so that libsox is shut down after the last chain has run and before the
  // process returns.
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  sox_quit();
  return rc;
}
