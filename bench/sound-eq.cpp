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
#include "tlsound-effects.h"

namespace {

using namespace TLSoundLib2017;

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

const std::vector<float> &music() {
  static const std::vector<float> samples = [] {
    std::vector<float> s(2 * kFrames);
    for (size_t i = 0; i < kFrames; ++i)
      s[2 * i] = s[2 * i + 1] = (float)(0.3 * std::sin(0.0143 * i) + 0.2 * std::sin(0.21 * i));
    return s;
  }();
  return samples;
}

void count_frames(benchmark::State &state) {
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)kFrames);
}

void BM_LibraryEqualiser(benchmark::State &state) {
  std::vector<float> work(music().size());
  for (auto _ : state) {
    std::memcpy(work.data(), music().data(), work.size() * sizeof(float));
    for (const Pass &p : passes()) {
      auto eq = CreateParamEqEffect();
      eq->SetAllParameters({p.centre, p.semitones, p.gain});
      eq->Process(work.data(), (uint32_t)(work.size() * sizeof(float)));
    }
    benchmark::DoNotOptimize(work.data());
  }
  count_frames(state);
}
BENCHMARK(BM_LibraryEqualiser)->Unit(benchmark::kMillisecond);

// libsox: the samples come from an input effect and leave through an output
// effect that keeps them.
std::vector<sox_sample_t> g_soxIn, g_soxOut;
size_t g_soxAt;

int sox_drain(sox_effect_t *, sox_sample_t *obuf, size_t *osamp) {
  size_t n = std::min(*osamp, g_soxIn.size() - g_soxAt);
  n -= n % 2;
  std::memcpy(obuf, g_soxIn.data() + g_soxAt, n * sizeof(sox_sample_t));
  g_soxAt += n;
  *osamp = n;
  return n ? SOX_SUCCESS : SOX_EOF;
}

int sox_keep(sox_effect_t *, const sox_sample_t *ibuf, sox_sample_t *, size_t *isamp,
             size_t *osamp) {
  g_soxOut.insert(g_soxOut.end(), ibuf, ibuf + *isamp);
  *osamp = 0;
  return SOX_SUCCESS;
}

void add(sox_effects_chain_t *chain, sox_effect_t *e, sox_signalinfo_t *signal) {
  sox_add_effect(chain, e, signal, signal);
  free(e);
}

void BM_SoxEqualizer(benchmark::State &state) {
  static sox_effect_handler_t input = {"input", nullptr, SOX_EFF_MCHAN, nullptr, nullptr, nullptr,
                                       sox_drain, nullptr, nullptr, 0};
  static sox_effect_handler_t output = {"output", nullptr, SOX_EFF_MCHAN, nullptr, nullptr,
                                        sox_keep, nullptr, nullptr, nullptr, 0};
  g_soxIn.resize(music().size());
  for (size_t i = 0; i < music().size(); ++i)
    g_soxIn[i] = (sox_sample_t)std::lrint(music()[i] * 2147483647.0);
  g_soxOut.reserve(music().size());
  for (auto _ : state) {
    g_soxAt = 0;
    g_soxOut.clear();
    sox_signalinfo_t signal = {44100.0, 2, 32, SOX_UNSPEC, nullptr};
    sox_encodinginfo_t encoding = {SOX_ENCODING_SIGN2, 32, 0, sox_option_default,
                                   sox_option_default, sox_option_default, sox_false};
    sox_effects_chain_t *chain = sox_create_effects_chain(&encoding, &encoding);
    add(chain, sox_create_effect(&input), &signal);
    for (const Pass &p : passes()) {
      char centre[32], width[32], gain[32];
      std::snprintf(centre, sizeof centre, "%g", p.centre);
      std::snprintf(width, sizeof width, "%go", p.semitones / 12.0);
      std::snprintf(gain, sizeof gain, "%g", p.gain);
      char *args[] = {centre, width, gain};
      sox_effect_t *e = sox_create_effect(sox_find_effect("equalizer"));
      sox_effect_options(e, 3, args);
      add(chain, e, &signal);
    }
    add(chain, sox_create_effect(&output), &signal);
    sox_flow_effects(chain, nullptr, nullptr);
    sox_delete_effects_chain(chain);
    benchmark::DoNotOptimize(g_soxOut.data());
  }
  if (g_soxOut.size() != g_soxIn.size()) state.SkipWithError("libsox lost samples");
  count_frames(state);
}
BENCHMARK(BM_SoxEqualizer)->Unit(benchmark::kMillisecond);

void print_ratios(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_LibraryEqualiser"), theirs = bench_ratio_reporter::time_of(times, "BM_SoxEqualizer");
  if (ours > 0 && theirs > 0)
    std::printf("twelve equaliser passes, library / libsox time: %.2f\n", ours / theirs);
}

}  // namespace

int main(int argc, char **argv) {
  if (sox_init() != SOX_SUCCESS) return 1;
  benchmark::Initialize(&argc, argv);
  bench_ratio_reporter reporter(print_ratios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  sox_quit();
  return 0;
}
