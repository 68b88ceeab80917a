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
#include "bench-sox.h"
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

void BM_SoxGeneratedWave(benchmark::State &state) {
  bench_sox_samples &sox = g_bench_sox;
  sox.in.resize(music().size());
  for (size_t i = 0; i < music().size(); ++i) sox.in[i] = (sox_sample_t)music()[i] << 16;
  sox.out.reserve(music().size());
  for (auto _ : state) {
    sox_signalinfo_t signal;
    sox_effects_chain_t *chain = bench_sox_begin(&signal, 16);
    for (const Pass &p : kPasses) bench_sox_add(chain, "equalizer", {p.centre, p.width, p.gain}, &signal);
    // Ratio 10 above -10 dB, attack 0.01 ms, release 200 ms; twice.
    for (int pass = 0; pass < 2; ++pass)
      bench_sox_add(chain, "compand", {"0.00001,0.2", "-70,-70,-10,-10,0,-9"}, &signal);
    bench_sox_run(chain, &signal);
    benchmark::DoNotOptimize(sox.out.data());
  }
  if (sox.out.size() != sox.in.size()) state.SkipWithError("libsox lost samples");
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
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  sox_quit();
  return rc;
}
