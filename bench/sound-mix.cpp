// Mixing 64 looping stereo voices, one second of audio per iteration,
// through the sound library's graph (four buses, output gains, limiters,
// 24-bit device conversion), beside a plain float loop summing the same
// voices into one bus and SDL's SDL_MixAudioFormat on 16-bit samples; the
// ratios to the graph are printed at the end. A second part measures play
// positions of the real-time null output against the time the voice's first
// block left the graph: mean, p99 and max error, and the mean bias. (SDL's
// dummy driver paces its callbacks in whole milliseconds, so it has no clock
// to measure against.)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "kzm-boot.h"
#include "tlsound-manager.h"
#include "tlsound-test-clock.h"

namespace {

using namespace TLSoundLib2017;

constexpr int kVoices = 64;
constexpr uint32_t kVoiceFrames = 44100 / 4;
constexpr uint32_t kSecond = 44100;
constexpr float kGain = 0.01f;

std::shared_ptr<DecodedPCMData> voice_data(int n) {
  auto pcm = CreatePcmWaveImage(kSampleRate, 16, 2, kVoiceFrames);
  int16_t *s = pcm->Samples16();
  for (uint32_t i = 0; i < 2 * kVoiceFrames; ++i)
    s[i] = (int16_t)(20000 * std::sin(0.01 * (n + 1) * i));
  return pcm;
}

SoundSettings manual_settings() {
  SoundSettings s;
  s.backend = "null";
  s.nullClock = "manual";
  s.bufferFrames = 256;
  return s;
}

void BM_Graph(benchmark::State &state) {
  CSoundManager manager;
  if (!manager.Startup(manual_settings())) return state.SkipWithError("no sound manager");
  std::vector<std::shared_ptr<CVoice>> voices;
  for (int n = 0; n < kVoices; ++n) {
    voices.push_back(manager.CreateVoice(voice_data(n)));
    voices.back()->SetGain(kGain);
    voices.back()->Play(true);
  }
  for (auto _ : state) AdvanceFrames(manager, kSecond);
  state.counters["audio_s_per_s"] = benchmark::Counter((double)state.iterations(),
                                                       benchmark::Counter::kIsRate);
}

void BM_PlainFloatLoop(benchmark::State &state) {
  std::vector<std::vector<float>> voices;
  for (int n = 0; n < kVoices; ++n) {
    auto pcm = voice_data(n);
    voices.emplace_back(2 * kVoiceFrames);
    ConvertS16ToFloat(voices.back().data(), pcm->Samples16(), 2 * kVoiceFrames);
  }
  std::vector<float> bus(2 * 256);
  for (auto _ : state) {
    for (uint32_t done = 0; done < kSecond; done += 256) {
      std::fill(bus.begin(), bus.end(), 0.0f);
      uint32_t at = done % kVoiceFrames;
      uint32_t n = std::min<uint32_t>(256, kVoiceFrames - at);
      for (const auto &v : voices)
        for (uint32_t i = 0; i < 2 * n; ++i) bus[i] += v[2 * at + i] * kGain;
      benchmark::DoNotOptimize(bus.data());
    }
  }
  state.counters["audio_s_per_s"] = benchmark::Counter((double)state.iterations(),
                                                       benchmark::Counter::kIsRate);
}

void BM_SdlMixAudioFormat(benchmark::State &state) {
  std::vector<std::shared_ptr<DecodedPCMData>> voices;
  for (int n = 0; n < kVoices; ++n) voices.push_back(voice_data(n));
  std::vector<int16_t> bus(2 * 256);
  const int volume = (int)(kGain * SDL_MIX_MAXVOLUME + 0.5f);
  for (auto _ : state) {
    for (uint32_t done = 0; done < kSecond; done += 256) {
      std::fill(bus.begin(), bus.end(), 0);
      uint32_t at = done % kVoiceFrames;
      uint32_t n = std::min<uint32_t>(256, kVoiceFrames - at);
      for (const auto &v : voices)
        SDL_MixAudioFormat(reinterpret_cast<Uint8 *>(bus.data()), v->samples + 4 * at,
                           AUDIO_S16SYS, 4 * n, volume);
      benchmark::DoNotOptimize(bus.data());
    }
  }
  state.counters["audio_s_per_s"] = benchmark::Counter((double)state.iterations(),
                                                       benchmark::Counter::kIsRate);
}

// The time (steady clock, seconds) of the first block that carries sound.
struct FirstSound {
  std::atomic<double> at{-1.0};
  static double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  static void Tap(void *user, const void *samples, uint32_t bytes) {
    auto *self = static_cast<FirstSound *>(user);
    const float *f = static_cast<const float *>(samples);
    if (self->at.load() < 0 && std::any_of(f, f + bytes / 4, [](float x) { return x != 0.0f; }))
      self->at.store(now());
  }
};

// range(0): block frames.
void BM_RealtimePositionError(benchmark::State &state) {
  SoundSettings s;
  s.backend = "null";
  s.bufferFrames = (uint32_t)state.range(0);
  CSoundManager manager;
  if (!manager.Startup(s)) return state.SkipWithError("no sound manager");
  auto pcm = CreatePcmWaveImage(kSampleRate, 16, 2, 30 * kSampleRate);
  std::fill(pcm->Samples16(), pcm->Samples16() + 2 * 30 * kSampleRate, (int16_t)1000);
  auto voice = manager.CreateVoice(pcm);
  std::vector<double> errors;
  double signed_sum = 0;
  for (auto _ : state) {
    FirstSound first;
    manager.SetTapCallback(1, FirstSound::Tap, &first);
    voice->Play();
    while (first.at.load() < 0) std::this_thread::yield();
    // The device plays a block its latency after the graph hands it over.
    double start = first.at.load() + manager.GetLatencyFrames() / (double)kSampleRate;
    double end = start + 1.0;
    while (FirstSound::now() < end) {
      double truth = std::max(0.0, (FirstSound::now() - start) * 1000.0);
      double position = voice->GetPositionMs();
      errors.push_back(std::fabs(position - truth));
      signed_sum += position - truth;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    voice->Stop();
    manager.SetTapCallback(1, nullptr, nullptr);
  }
  std::sort(errors.begin(), errors.end());
  double sum = 0;
  for (double e : errors) sum += e;
  state.counters["mean_error_ms"] = errors.empty() ? 0 : sum / (double)errors.size();
  state.counters["p99_error_ms"] = errors.empty() ? 0 : errors[errors.size() * 99 / 100];
  state.counters["mean_signed_ms"] = errors.empty() ? 0 : signed_sum / (double)errors.size();
  state.counters["max_error_ms"] = errors.empty() ? 0 : errors.back();
}

BENCHMARK(BM_Graph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFloatLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlMixAudioFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealtimePositionError)->Arg(256)->Arg(1024)->Iterations(3)->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Prints what the graph costs against each rival.
void print_ratios(const bench_ratio_reporter::times &times) {
  double graph = bench_ratio_reporter::time_of(times, "BM_Graph");
  for (const char *rival : {"BM_PlainFloatLoop", "BM_SdlMixAudioFormat"}) {
    double theirs = bench_ratio_reporter::time_of(times, rival);
    if (graph > 0 && theirs > 0) std::printf("graph / %s: %.2f\n", rival + 3, graph / theirs);
  }
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(32u << 20, nullptr);
  benchmark::Initialize(&argc, argv);
  bench_ratio_reporter reporter(print_ratios, bench_ratio_reporter::clock::cpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  kzm_shutdown();
  return 0;
}
