// One frame of the result's pop-ups beside the frame's budget: the blaster
// gate pop-up while it counts the gate's energy down, and the achievement
// window while a page of five rows stands, each updated, drawn, rendered
// on the recording device and stepped, over their packages as the layout
// generator writes them from the content's manifests. No library does
// this work: the median and the p99 of 2000 frames are reported in
// microseconds and as a share of the 16.67 ms frame. The frames that build
// a pop-up or a page again are left out.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "d3d9lite/host_device.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "kzm-vfs.h"
#include "layoutgen.h"
#include "result-blaster-popup.h"
#include "tl2d-engine.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "total-result-achievement.h"

namespace {

constexpr int kFrames = 2000;
constexpr double kFrameBudgetUs = 1e6 / 60.0;
constexpr int32_t kBlasterPackage = 90, kBlasterMusic = 30;
// A gain short of the gate: the count runs its 50 steps and no get
// sequence follows.
constexpr int32_t kRemaining = 9000, kGain = 5000, kRate = 10, kTotal = 10000;

struct PopUpPackage {
  const char *manifest;
  int32_t id;
};
const PopUpPackage kPackages[] = {{"result.xml", kBlasterPackage}, {"total-result.xml", kAchievementPackage}};

std::string PopUpPackagePath(int32_t id) { return "ver05/popup_" + std::to_string(id) + ".ifs"; }

// The engine on a recording device over "/data" with the two packages,
// and the store with a track for the pop-up's jacket and title.
class PopUpStage {
 public:
  PopUpStage() {
    char pattern[] = "/tmp/bench-result-popups-XXXXXX";
    if (mkdtemp(pattern) == nullptr || !WritePackages(pattern)) return;
    root_ = pattern;
    if (kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1") <= 0) return;
    d3d9lite::DeviceConfig config;
    config.texture_budget = 64ull << 20;
    if (d3d9lite::CreateDevice(config, &device_) != D3D_OK) return;
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    if (TL2D::SystemInitialize(device_) != 1) return;
    std::string table = "<packages><language region=\"J\" suffix=\"jpn\"/>";
    for (const PopUpPackage &p : kPackages)
      table += "<row id=\"" + std::to_string(p.id) + "\" path=\"" + PopUpPackagePath(p.id) +
               "\" stage=\"5\" mode=\"1\"/>";
    table += "</packages>";
    if (ParseGraphicPackageTable(table.c_str(), table.size()) != 0) return;
    GraphicUtility::InitPackageLoader();
    for (const PopUpPackage &p : kPackages)
      if (!GraphicUtility::LoadPackage(p.id, GraphicUtility::kStageFromTable, false, 0)) return;
    InstallGameHelperRules();
    CreateAllGameData();
    AddTrack();
    ready_ = true;
  }
  ~PopUpStage() {
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    GraphicUtility::TermPackageLoader();
    ClearGraphicPackageTable();
    if (device_) TL2D::SystemTerminate();
    kzm_fs_umount("/data");
    if (device_) device_->Release();
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  bool Ready() const { return ready_; }

 private:
  static bool WritePackages(const std::string &root) {
    layoutgen::Options options;
    options.data = root;
    options.font = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
    std::string error;
    for (const PopUpPackage &wanted : kPackages) {
      std::vector<layoutgen::Package> packages;
      if (!layoutgen::ReadManifest(std::string(RESULT_CONTENT_GRAPHICS) + "/" + wanted.manifest, &packages, &error))
        return std::fprintf(stderr, "%s\n", error.c_str()), false;
      for (layoutgen::Package &p : packages) {
        if (p.id != wanted.id) continue;
        p.path = PopUpPackagePath(p.id);
        if (!layoutgen::WritePackage(p, options, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), false;
      }
    }
    return true;
  }
  static void AddTrack() {
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = kBlasterMusic;
    music.inf_ver = 4;
    std::snprintf(music.title_name, sizeof music.title_name, "TITLE %d", kBlasterMusic);
    for (int d = 0; d < 4; ++d) music.level[d] = 3 + 5 * d, music.limited[d] = 3;
    GetMusicInfo()->AddMusic(music);
  }

  std::string root_;
  IDirect3DDevice9 *device_ = nullptr;
  bool ready_ = false;
};

template <class Component>
void PopUpFrame(Component &component) {
  component.Update();
  component.Draw();
  TL2D::RenderAll();
  TL2D::Period(1.0f / 60.0f);
}

double PopUpPercentile(const std::vector<double> &sorted, double share) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, (size_t)(share * (double)sorted.size()))];
}

void ReportFrames(benchmark::State &state, std::vector<double> frames) {
  std::sort(frames.begin(), frames.end());
  double p99 = PopUpPercentile(frames, 0.99);
  state.counters["p50_us"] = PopUpPercentile(frames, 0.50);
  state.counters["p99_us"] = p99;
  state.counters["p99_budget"] = p99 / kFrameBudgetUs;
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
  PopUpStage stage;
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
  ReportFrames(state, frames);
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
  PopUpStage stage;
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
  ReportFrames(state, frames);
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
