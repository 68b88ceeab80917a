// One frame of the total result scene's chain beside Pango: the scene's
// state step, every registered component's update and draw and the
// engine's render on the recording device, over the main panel's and the
// title's packages as the layout generator writes them (the windows whose
// packages are missing pass on), for a guest's play of three tracks, from the frame after
// loading through the intro, the count-up and the passing states to the
// memorial offer's wait. Pango lays out the panel's texts of a frame (the
// shop and the three titles) with the same face. Prints the median and
// the p99 frame and the ratio of our frames to Pango's layouts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "bench-boot.h"
#include "bench-pango-layout.h"
#include "bench-ratio.h"
#include "bench-result-stage.h"
#include "gamedata-stage-result.h"
#include "total-result-panel.h"
#include "total-result-scene.h"

namespace {

constexpr int32_t kTotalMusic = 30, kTotalStages = 3, kChainFrames = 900;
const char kTotalPangoFace[] = "VL Gothic 22px";

const std::vector<ResultBenchPackage> kTotalPackages = {
    {"total-result.xml", 43}, {"total-result.xml", 167}, {"total-result.xml", 72}, {"menu-frame.xml", 8}};

void AddTotalStages() {
  GetStageResultGameData()->Reset();
  for (int32_t i = 0; i < kTotalStages; ++i) {
    StageResultData stage;
    ClearStageResult(&stage);
    stage.music_id = kTotalMusic;
    stage.player.difficulty = i;
    stage.player.score = 9000000 + (uint32_t)i;
    stage.player.clear_mark = 2;
    GetStageResultGameData()->AddStage(stage);
  }
}

// A scene's first kChainFrames frames after loading, each timed.
void RunChain(std::vector<double> *frames) {
  CTotalResultScene scene;
  scene.OnAttachScene(0);
  scene.LoadInThread();
  scene.OnLoaded();
  for (int32_t i = 0; i < kChainFrames; ++i) {
    auto start = std::chrono::steady_clock::now();
    scene.MoveMain(false);
    scene.OnRender();
    TL2D::RenderAll();
    TL2D::Period(1.0f / 60.0f);
    frames->push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  scene.OnDetachScene();
  CMenuBG2::Destroy();
  CShutter::Destroy();
}

void BM_TotalResultFrame(benchmark::State &state) {
  ResultBenchStage stage(kTotalPackages, kTotalMusic);
  if (!stage.Ready()) return state.SkipWithError("the scene's packages did not load");
  AddTotalStages();
  std::vector<double> frames;
  for (auto _ : state) {
    frames.clear();
    RunChain(&frames);
    double total = 0;
    for (double us : frames) total += us;
    state.SetIterationTime(total / 1e6);
  }
  state.SetItemsProcessed(state.iterations() * kChainFrames);
  ReportResultFrames(state, frames);
}
BENCHMARK(BM_TotalResultFrame)->Iterations(3)->UseManualTime();

void BM_PangoTotalResultTexts(benchmark::State &state) {
  BenchPangoLayout pango(kTotalPangoFace);
  const std::string texts[] = {"TOKYO SHOP 7", "<span size=\"27000\" foreground=\"#545754\">TITLE 30</span>",
                               "<span size=\"27000\" foreground=\"#545754\">TITLE 30</span>",
                               "<span size=\"27000\" foreground=\"#545754\">TITLE 30</span>"};
  for (auto _ : state) {
    int width = 0;
    for (const std::string &text : texts) width += pango.Markup(text.c_str()).width;
    benchmark::DoNotOptimize(width);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PangoTotalResultTexts);

void PrintTotalRatios(const bench_ratio_reporter::times &times) {
  const double ours = bench_ratio_reporter::time_of(times, "BM_TotalResultFrame/iterations:3/manual_time");
  const double pango = bench_ratio_reporter::time_of(times, "BM_PangoTotalResultTexts");
  const double ourFrame = ours / kChainFrames;
  std::printf(
      "\ntotal-result-frame: a chain frame with every component: %.2f us (%.1f%% of the 16.67 ms frame); Pango "
      "laying out the panel's texts: %.2f us; ratio %.2f\n",
      ourFrame / 1e3, ourFrame / 1e3 / (1e6 / 60.0) * 100, pango / 1e3, ourFrame > 0 ? pango / ourFrame : 0);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(256u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, PrintTotalRatios);
  // The core and its threads stop before the block it runs in is freed.
  kzm_shutdown();
  return rc;
}
