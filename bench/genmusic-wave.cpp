// The generated track's rendering: one 180 s layer phrase mixed into a
// 180 s track (its twelve bass-cut equaliser passes) and the track
// finished (two compressor passes and the 16-bit image), beside libsox
// running twelve "equalizer" and two "compand" effects over the same
// track; items are frames, and the ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sox.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench-ratio.h"
#include "genmusic-wave.h"

namespace {

using AutoDj::WaveProcessor::TrackData;

constexpr uint32_t kFrames = 180 * 44100;
constexpr float kBeats = 540.0f;  // 180 s at 180 BPM

struct Pass {
  const char *centre, *width, *gain;
};
// The layer's passes; libsox's widths are in octaves (12 semitones each).
const Pass kPasses[] = {{"80", "1o", "-15"},  {"80", "1o", "-15"},  {"80", "1o", "-15"},
                        {"80", "1o", "-15"},  {"120", "2o", "-15"}, {"120", "2o", "-15"},
                        {"120", "1o", "-15"}, {"120", "1o", "-15"}, {"120", "1o", "-15"},
                        {"240", "1o", "0"},   {"240", "1o", "0"},   {"240", "1o", "0"}};

const std::vector<int16_t> &music() {
  static const std::vector<int16_t> samples = [] {
    std::vector<int16_t> s(2 * (size_t)kFrames);
    for (size_t i = 0; i < kFrames; ++i)
      s[2 * i] = s[2 * i + 1] =
          (int16_t)std::lrint(32767 * (0.3 * std::sin(0.0143 * i) + 0.2 * std::sin(0.21 * i)));
    return s;
  }();
  return samples;
}

std::shared_ptr<TrackData> source() {
  static std::shared_ptr<TrackData> track = [] {
    std::shared_ptr<DecodedPCMData> pcm = TLSoundLib2017::CreatePcmWaveImage(44100, 16, 2, kFrames);
    std::memcpy(pcm->samples, music().data(), music().size() * sizeof(int16_t));
    return TrackData::Create(*pcm, kGeneratedTempo, 0);
  }();
  return track;
}

void count_frames(benchmark::State &state) {
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)kFrames);
}

void BM_GeneratedWave(benchmark::State &state) {
  std::shared_ptr<TrackData> phrase = source();
  for (auto _ : state) {
    std::shared_ptr<TrackData> track = TrackData::Create(kGeneratedTempo, 0);
    track->Reserve(kBeats);
    track->Mix(0, *phrase->GetPhrase(0, kBeats), true, 0);
    std::shared_ptr<DecodedPCMData> wave = track->Finalize();
    benchmark::DoNotOptimize(wave->image);
  }
  count_frames(state);
}
BENCHMARK(BM_GeneratedWave)->Unit(benchmark::kMillisecond);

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

void add(sox_effects_chain_t *chain, const char *name, std::vector<std::string> options,
         sox_signalinfo_t *signal) {
  sox_effect_t *e = sox_create_effect(sox_find_effect(name));
  std::vector<char *> args;
  for (std::string &o : options) args.push_back(o.data());
  sox_effect_options(e, (int)args.size(), args.data());
  sox_add_effect(chain, e, signal, signal);
  free(e);
}

void BM_SoxGeneratedWave(benchmark::State &state) {
  static sox_effect_handler_t input = {"input", nullptr, SOX_EFF_MCHAN, nullptr, nullptr, nullptr,
                                       sox_drain, nullptr, nullptr, 0};
  static sox_effect_handler_t output = {"output", nullptr, SOX_EFF_MCHAN, nullptr, nullptr,
                                        sox_keep, nullptr, nullptr, nullptr, 0};
  g_soxIn.resize(music().size());
  for (size_t i = 0; i < music().size(); ++i) g_soxIn[i] = (sox_sample_t)music()[i] << 16;
  g_soxOut.reserve(music().size());
  for (auto _ : state) {
    g_soxAt = 0;
    g_soxOut.clear();
    sox_signalinfo_t signal = {44100.0, 2, 16, SOX_UNSPEC, nullptr};
    sox_encodinginfo_t encoding = {SOX_ENCODING_SIGN2, 16, 0, sox_option_default,
                                   sox_option_default, sox_option_default, sox_false};
    sox_effects_chain_t *chain = sox_create_effects_chain(&encoding, &encoding);
    sox_effect_t *in = sox_create_effect(&input);
    sox_add_effect(chain, in, &signal, &signal);
    free(in);
    for (const Pass &p : kPasses) add(chain, "equalizer", {p.centre, p.width, p.gain}, &signal);
    // Ratio 10 above -10 dB, attack 0.01 ms, release 200 ms; twice.
    for (int pass = 0; pass < 2; ++pass)
      add(chain, "compand", {"0.00001,0.2", "-70,-70,-10,-10,0,-9"}, &signal);
    sox_effect_t *out = sox_create_effect(&output);
    sox_add_effect(chain, out, &signal, &signal);
    free(out);
    sox_flow_effects(chain, nullptr, nullptr);
    sox_delete_effects_chain(chain);
    benchmark::DoNotOptimize(g_soxOut.data());
  }
  if (g_soxOut.size() != g_soxIn.size()) state.SkipWithError("libsox lost samples");
  count_frames(state);
}
BENCHMARK(BM_SoxGeneratedWave)->Unit(benchmark::kMillisecond);

void print_ratios(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_GeneratedWave");
  double theirs = bench_ratio_reporter::time_of(times, "BM_SoxGeneratedWave");
  if (ours > 0 && theirs > 0) {
    std::printf("180 s generated track, real-time factor: %.1f (libsox %.1f)\n", 180000.0 / ours,
                180000.0 / theirs);
    std::printf("library / libsox time: %.2f\n", ours / theirs);
  }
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
