// The result benchmarks' stage: the 2D engine on a recording device over
// "/data", holding the packages the layout generator writes from the
// content's manifests, and the store with a track; and the frame times'
// report (median and p99 in microseconds, p99 as a share of the frame).
#ifndef BENCH_RESULT_STAGE_H
#define BENCH_RESULT_STAGE_H

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "kzm-vfs.h"
#include "layoutgen.h"
#include "tl2d-engine.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

struct ResultBenchPackage {
  const char *manifest;
  int32_t id;
};

class ResultBenchStage {
 public:
  // Every package is loaded at once; `track` is the music the store holds.
  ResultBenchStage(std::vector<ResultBenchPackage> packages, int32_t track) : packages_(std::move(packages)) {
    char pattern[] = "/tmp/bench-result-stage-XXXXXX";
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
    for (const ResultBenchPackage &p : packages_)
      table += "<row id=\"" + std::to_string(p.id) + "\" path=\"" + PackagePath(p.id) + "\" stage=\"5\" mode=\"1\"/>";
    table += "</packages>";
    if (ParseGraphicPackageTable(table.c_str(), table.size()) != 0) return;
    GraphicUtility::InitPackageLoader();
    for (const ResultBenchPackage &p : packages_)
      if (!GraphicUtility::LoadPackage(p.id, GraphicUtility::kStageFromTable, false, 0)) return;
    InstallGameHelperRules();
    CreateAllGameData();
    AddTrack(track);
    ready_ = true;
  }
  ~ResultBenchStage() {
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    GraphicUtility::TermPackageLoader();
    ClearGraphicPackageTable();
    if (device_) TL2D::SystemTerminate();
    kzm_fs_umount("/data");
    if (device_) device_->Release();
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  ResultBenchStage(const ResultBenchStage &) = delete;
  ResultBenchStage &operator=(const ResultBenchStage &) = delete;
  bool Ready() const { return ready_; }

 private:
  static std::string PackagePath(int32_t id) { return "ver05/bench_" + std::to_string(id) + ".ifs"; }
  bool WritePackages(const std::string &root) const {
    layoutgen::Options options;
    options.data = root;
    options.font = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
    std::string error;
    for (const ResultBenchPackage &wanted : packages_) {
      std::vector<layoutgen::Package> read;
      if (!layoutgen::ReadManifest(std::string(RESULT_CONTENT_GRAPHICS) + "/" + wanted.manifest, &read, &error))
        return std::fprintf(stderr, "%s\n", error.c_str()), false;
      for (layoutgen::Package &p : read) {
        if (p.id != wanted.id) continue;
        p.path = PackagePath(p.id);
        if (!layoutgen::WritePackage(p, options, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), false;
      }
    }
    return true;
  }
  static void AddTrack(int32_t id) {
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = id;
    music.inf_ver = 4;
    std::snprintf(music.title_name, sizeof music.title_name, "TITLE %d", id);
    for (int d = 0; d < 4; ++d) music.level[d] = 3 + 5 * d, music.limited[d] = 3;
    GetMusicInfo()->AddMusic(music);
  }

  std::vector<ResultBenchPackage> packages_;
  std::string root_;
  IDirect3DDevice9 *device_ = nullptr;
  bool ready_ = false;
};

inline double ResultFramePercentile(const std::vector<double> &sorted, double share) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, (size_t)(share * (double)sorted.size()))];
}

inline void ReportResultFrames(benchmark::State &state, std::vector<double> frames) {
  constexpr double kFrameBudgetUs = 1e6 / 60.0;
  std::sort(frames.begin(), frames.end());
  double p99 = ResultFramePercentile(frames, 0.99);
  state.counters["p50_us"] = ResultFramePercentile(frames, 0.50);
  state.counters["p99_us"] = p99;
  state.counters["p99_budget"] = p99 / kFrameBudgetUs;
}

#endif
