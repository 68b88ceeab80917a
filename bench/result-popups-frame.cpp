// One frame of the result's pop-ups beside the frame's budget: the blaster
// gate pop-up while it counts the gate's energy down, and the achievement
// window while a page of five rows stands, each updated, drawn, rendered
// on the recording device and stepped, over their packages as the layout
// generator writes them from the content's manifests. No library does
// this work: the median and the p99 of 2000 frames are reported in
// microseconds and as a share of the 16.67 ms frame. The frames that build
// a pop-up or a page again are left out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench-boot.h"
#include "bench-result-stage.h"
#include "result-blaster-popup.h"
#include "total-result-achievement.h"

namespace {

constexpr int kFrames = 2000;
constexpr int32_t kBlasterPackage = 90, kBlasterMusic = 30;
// A gain short of the gate: the count runs its 50 steps and no get
// sequence follows.
constexpr int32_t kRemaining = 9000, kGain = 5000, kRate = 10, kTotal = 10000;

const std::vector<ResultBenchPackage> kPopUpPackages = {{"result.xml", kBlasterPackage},
                                                        {"total-result.xml", kAchievementPackage}};

template <class Component>
void PopUpFrame(Component &component) {
  component.Update();
  component.Draw();
  TL2D::RenderAll();
  TL2D::Period(1.0f / 60.0f);
}

// Times `step` on kFrames frames for which `timed` holds; the frames in
// between go to `rebuild`, which steps the window on or makes it anew.
// False when the untimed frames grow beyond reason.
template <class Timed, class Step, class Rebuild>
bool TimeFrames(std::vector<double> *frames, Timed timed, Step step, Rebuild rebuild) {
  for (int untimed = 0; (int)frames->size() < kFrames;) {
    if (!timed()) {
      if (++untimed > kFrames * 4) return false;
      rebuild();
      continue;
    }
    auto start = std::chrono::steady_clock::now();
    step();
    frames->push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return true;
}

void BM_BlasterCountFrame(benchmark::State &state) {
  ResultBenchStage stage(kPopUpPackages, kBlasterMusic);
  if (!stage.Ready()) return state.SkipWithError("the pop-up's packages did not load");
  std::unique_ptr<CBlasterPopUp> popUp;
  bool counted = false;
  // A pop-up stepped up to its count; once it has counted, a new one.
  auto rebuild = [&] {
    if (popUp && !counted) return PopUpFrame(*popUp);
    popUp = std::make_unique<CBlasterPopUp>(kBlasterMusic, 3, kRemaining, kGain, kRate, kTotal);
    if (popUp->Create(35)) popUp->Start();
    counted = false;
  };
  auto step = [&] {
    PopUpFrame(*popUp);
    counted = true;
  };
  std::vector<double> frames;
  for (auto _ : state) {
    frames.clear();
    if (!TimeFrames(&frames, [&] { return popUp && popUp->IsCounting(); }, step, rebuild))
      return state.SkipWithError("the pop-up never counted");
  }
  popUp.reset();
  ReportResultFrames(state, frames);
}
BENCHMARK(BM_BlasterCountFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

std::vector<AchievementRecord> PageOfFive() {
  std::vector<AchievementRecord> reached;
  for (int32_t i = 0; i < kAchievementRowsAPage; ++i) {
    AchievementRecord r = {};
    r.id = r.predecessorId = 1 + i;
    r.rank = i % 3;
    r.rewardType = kAchievementRewardPcb;
    r.rewardValue = 10;
    r.text = "ACHIEVED";
    reached.push_back(r);
  }
  return reached;
}

void BM_AchievementPageFrame(benchmark::State &state) {
  ResultBenchStage stage(kPopUpPackages, kBlasterMusic);
  if (!stage.Ready()) return state.SkipWithError("the window's package did not load");
  const std::vector<AchievementRecord> reached = PageOfFive();
  CAchievementComponent window;
  window.Reset();
  int32_t sinceStart = 0;
  // The page stands once its last row has come in; a finished window is
  // opened again.
  auto rebuild = [&] {
    if (window.IsIdle()) {
      window.SetList(reached);
      window.Restart();
      sinceStart = 0;
    }
    PopUpFrame(window);
    ++sinceStart;
  };
  constexpr int32_t kRowsIn = 60;
  std::vector<double> frames;
  for (auto _ : state) {
    frames.clear();
    auto timed = [&] { return !window.IsIdle() && sinceStart >= kRowsIn && sinceStart < kAchievementPageFrames; };
    auto step = [&] {
      PopUpFrame(window);
      ++sinceStart;
    };
    if (!TimeFrames(&frames, timed, step, rebuild)) return state.SkipWithError("the page never stood");
  }
  window.ClearAll();
  ReportResultFrames(state, frames);
}
BENCHMARK(BM_AchievementPageFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(256u << 20, nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The core and its threads stop before the block it runs in is freed.
  kzm_shutdown();
  return 0;
}
