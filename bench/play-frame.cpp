// The play's frame time on kzm-chartgen's dense chart: devices, pads, the
// clock, the play work, the chart cursor, both lanes, the play frame and
// the HUD's update, timed frame by frame through the headless play (sound
// rendering outside the timing; the recording device draws nothing, so no
// GPU or rasteriser work is in it). Once on full auto-play, once from an
// input script that presses every lane and turns both knobs, and once on
// auto-play with the HUD's packages, so that its layers, controllers and
// panels' target are stepped too, with the 2D engine's animation they
// wait on.
// No packaged library plays a chart, so the rival is the frame's budget of
// 16.67 ms: each run reports p50, p99 and the longest frame in
// microseconds and p99 as a share of that budget. Meant to be pinned to
// two cores: taskset -c 0,1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "play-hud.h"
#include "playtest.h"

namespace {

constexpr const char *kDenseChart = "/data/music/0104_dense/0104_dense_3e.qel";
constexpr const char *kDenseSound = "/data/music/0104_dense/0104_dense.t8v";
constexpr double kFrameBudgetUs = 1e6 / 60.0;

// Presses on every lane at an uneven beat and turns of both knobs, in a
// file of the fresh folder.
std::string WriteScript(const std::string &folder) {
  std::string path = folder + "/input.txt";
  std::ofstream out(path);
  for (int32_t f = 30, n = 0; f < 4000; f += 5 + n % 4, ++n) {
    int32_t button = 4 + n % 6;
    out << f << " button " << button << " down\n"
        << f + 2 + n % 3 << " button " << button << " up\n";
    out << f << " knob " << n % 2 << " " << (n * 53) % 1024 << "\n";
  }
  return path;
}

double Percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0.0;
  size_t i = (size_t)(p * (double)(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

// Four matched players' panels: each eighth frame one peer's score moves
// on, as the ranking's tasks redraw one cell in eight frames.
void StepMatchedPanels(cPlayHud *hud, int64_t frame) {
  if (!hud || frame % 8 != 0) return;
  int32_t cell = (int32_t)(frame / 8 % kOwnMatchMonitor);
  MatchPanelRecord panel = hud->Panels().Panel(cell);
  panel.present = true;
  panel.name = "PLAYER";
  panel.location = "[c:FFF][sz:16][esc:]SHOP[/esc]";
  panel.rank = 1 + cell;
  panel.score += 1234;
  hud->PanelTarget().SetPanel(cell, panel);
}

void BM_PlayFrameDense(benchmark::State &state, bool autoplay, bool hud, bool matched) {
  playtest::Options options;
  options.data = KZM_CONTENT_DATA;
  options.chart = kDenseChart;
  options.sound = kDenseSound;
  options.autoplay = autoplay;
  options.hud = hud;
  const std::string folder = bench_fresh_folder("play-frame");
  if (!autoplay) options.input = WriteScript(folder);
  std::vector<double> frames;
  for (auto _ : state) {
    playtest::Session session;
    std::string error;
    if (!session.Open(options, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    frames.clear();
    for (int64_t f = 0; f < playtest::kDefaultFrameLimit; ++f) {
      auto start = std::chrono::steady_clock::now();
      if (matched) StepMatchedPanels(session.Hud(), f);
      bool over = session.StepPlay();
      if (hud) session.StepEngine();
      auto end = std::chrono::steady_clock::now();
      frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      if (over) break;
      session.StepSound();
    }
    session.Close();
  }
  std::sort(frames.begin(), frames.end());
  double p99 = Percentile(frames, 0.99);
  state.counters["frames"] = (double)frames.size();
  state.counters["p50_us"] = Percentile(frames, 0.50);
  state.counters["p99_us"] = p99;
  state.counters["max_us"] = frames.empty() ? 0.0 : frames.back();
  state.counters["p99_budget"] = p99 / kFrameBudgetUs;
  std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_PlayFrameDense, autoplay, true, false, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayFrameDense, script, false, false, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayFrameDense, hud, true, true, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayFrameDense, matched, true, true, true)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The core and its threads stop before the block it runs in is freed.
  kzm_shutdown();
  return 0;
}
