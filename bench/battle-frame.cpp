// One frame of the story battle while the fight's damage numbers fly, with
// a bonus cut-in playing beside them: the battle's update and draw (its
// numbers stepped, landed and counted, its totals, gauges and crew status
// climbing), the cut-in's update, then the engine's RenderAll and Period on
// the recording device, over the packages the layout generator writes from
// the content's manifests. The frames of the intro and the attack input
// between two fights are not timed.
//
// The rival is cairo's recording surface taking the same frame's pictures
// as a list of painted images, each at its place: the screen's layers, the
// crew's and the enemy's digits, every flying number with its plate and
// digits, and the cut-in. Neither side rasterises; both build the frame
// that a renderer would draw. The number of flying numbers the rival draws
// is the mean the battle's timed frames had.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-music-font.h"
#include "kzm-vfs.h"
#include "layoutgen.h"
#include "result-unlock-popup.h"
#include "scene-battle-component.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

namespace {

constexpr char kCaptionFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr int32_t kCrew = 4, kOpponent = 26, kCrewIcons = 116;
constexpr int32_t kBattlePackageIds[] = {kBattleDamagePackage, kCutInPackage, kBattleStatusPackage};
// What the rival draws besides the numbers: the screen's layers, the
// status digits (hit points and total, attack, speed and critical, level,
// the enemy's two), the totals, the cut-in.
constexpr int kScreenPictures = 15, kStatusDigits = 6 * 7 + 2, kTotalDigits = 4 + 5, kNumberPictures = 6;
double g_battle_mean_numbers = 0;

struct ManifestPackage {
  const char *manifest;
  int32_t id;
};
const ManifestPackage kBattlePackages[] = {{"battle.xml", kBattleDamagePackage},
                                           {"battle.xml", kCutInPackage},
                                           {"crew-select.xml", kBattleStatusPackage},
                                           {"crew-select.xml", kCrewIcons}};

// The packages at their table paths and the demo character file, in a host
// folder mounted at "/data"; false with the reason.
bool WriteBattleData(const std::string &root, std::string *error) {
  layoutgen::Table table;
  if (!layoutgen::ReadTable(KZM_CONTENT_GRAPHICS "/packages.xml", &table, error)) return false;
  layoutgen::CompleteTable(&table);
  layoutgen::Options options;
  options.data = root;
  options.font = kCaptionFont;
  for (const ManifestPackage &wanted : kBattlePackages) {
    std::vector<layoutgen::Package> packages;
    if (!layoutgen::ReadManifest(std::string(KZM_CONTENT_GRAPHICS "/") + wanted.manifest, &packages, error))
      return false;
    for (layoutgen::Package &package : packages) {
      if (package.id != wanted.id) continue;
      package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
      if (!layoutgen::WritePackage(package, options, error)) return false;
    }
  }
  if (gamedata_demo_write_data_others(root + "/others", error) != 0) return false;
  const std::string xml = layoutgen::TableXml(table);
  return ParseGraphicPackageTable(xml.data(), xml.size()) == 0;
}

// The engine on the recording device over the battle's data.
class BattleStage {
 public:
  BattleStage() {
    char pattern[] = "/tmp/bench-battle-frame-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    root_ = pattern;
    if (kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1") <= 0) return;
    mounted_ = true;
    d3d9lite::DeviceConfig config;
    config.texture_budget = 128ull << 20;
    if (d3d9lite::CreateDevice(config, &device_) != D3D_OK) return;
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    if (TL2D::SystemInitialize(device_) != 1) return;
    GraphicUtility::InitPackageLoader();
    std::string error;
    if (!WriteBattleData(root_, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    const int32_t icons[] = {kCrewIcons};
    if (!GraphicUtility::LoadPackages(icons, 1)) return;
    InstallGameHelperRules();
    CreateAllGameData();
    ready_ = GetBattleMemberGameData()->ReadAnswer(nullptr);
  }
  ~BattleStage() {
    if (device_ != nullptr) {
      // The music-get window's font set.
      ReleaseMusicFontSet();
      DestroyAllGameData();
      SetGameRuleHooks(nullptr);
      GraphicUtility::TermPackageLoader();
      ClearGraphicPackageTable();
      TL2D::SystemTerminate();
      device_->Release();
    }
    if (mounted_) kzm_fs_umount("/data");
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  bool Ready() const { return ready_; }

 private:
  std::string root_;
  bool mounted_ = false, ready_ = false;
  IDirect3DDevice9 *device_ = nullptr;
};

// A crew that needs some fifty blows against an enemy of three segments
// that answers as often: about a hundred numbers fly in each fight.
bool PrepareFight() {
  CBattleMemberGameData *battle = GetBattleMemberGameData();
  if (!battle->SetPartySlot(0, 0, kCrew, 0) || !battle->SetPartySlot(1, 0, kOpponent, 0)) return false;
  BattleMember *crew = battle->GetMember(0, 0), *enemy = battle->GetMember(1, 0);
  crew->hp = 1000000, crew->atk = 1000, crew->spd = 400, crew->crt = 100;
  enemy->hp = enemy->max_hp = 50000, enemy->atk = 20000, enemy->spd = 300, enemy->crt = 100;
  const int32_t thresholds[kBattleSegments] = {10000, 30000, 50000, 0};
  for (int32_t i = 0; i < kBattleSegments; ++i) enemy->hp_phases[i] = thresholds[i];
  return true;
}

// The battle with its window and the cut-in beside it, started again
// whenever a fight is over.
class BattleRun {
 public:
  ~BattleRun() { Stop(); }
  bool Restart() {
    Stop();
    if (!PrepareFight() || !GraphicUtility::LoadPackages(kBattlePackageIds, 3)) return false;
    window_ = std::make_unique<CTotalResultUnlockWindow>();
    window_->Create(60);
    battle_ = std::make_unique<CBattleComponent>();
    battle_->Init(40, window_.get());
    const int32_t rewards[kBattleSegments] = {};
    battle_->SetSegmentRewards(rewards);
    battle_->Start();
    cut_in_ = std::make_unique<CCutInComponent>(45);
    return true;
  }
  // The untimed frames up to the next one with numbers flying.
  bool ReachFlyingNumbers() {
    for (int frame = 0; frame < 5000; ++frame) {
      if (battle_ != nullptr && battle_->IsState(&CBattleComponent::StateFuncBattle) &&
          battle_->GetDamageNumberCount() > 0)
        return true;
      if (battle_ == nullptr || battle_->IsState(&CBattleComponent::StateFuncMusicGet) || battle_->IsIdle()) {
        if (!Restart()) return false;
      }
      Frame();
    }
    return false;
  }
  void Frame() {
    battle_->Update();
    battle_->Draw();
    if (cut_in_->IsFinished()) cut_in_->Add(3, 400, 300);
    cut_in_->Update();
    TL2D::RenderAll();
    TL2D::Period(1.0f / 60.0f);
  }
  int32_t Numbers() const { return battle_->GetDamageNumberCount(); }

 private:
  void Stop() {
    cut_in_.reset();
    battle_.reset();
    window_.reset();
  }
  std::unique_ptr<CTotalResultUnlockWindow> window_;
  std::unique_ptr<CBattleComponent> battle_;
  std::unique_ptr<CCutInComponent> cut_in_;
};

void BM_BattleFrame(benchmark::State &state) {
  BattleStage stage;
  if (!stage.Ready()) return state.SkipWithError("the battle's data did not load");
  double numbers = 0;
  {
    BattleRun run;
    if (!run.Restart()) return state.SkipWithError("the battle did not start");
    for (auto _ : state) {
      if (!run.ReachFlyingNumbers()) return state.SkipWithError("no fight reached");
      numbers += run.Numbers();
      const auto start = std::chrono::steady_clock::now();
      run.Frame();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  g_battle_mean_numbers = numbers / static_cast<double>(state.iterations());
  state.counters["numbers"] = g_battle_mean_numbers;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The pictures of the frame, in the sizes the manifests give them.
struct CairoPictures {
  CairoPictures() {
    for (auto &[surface, width, height] : std::vector<std::tuple<cairo_surface_t **, int, int>>{
             {&screen, 540, 960}, {&digit, 24, 32}, {&plate, 160, 80}, {&cut_in, 220, 120}}) {
      *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
      cairo_t *cr = cairo_create(*surface);
      cairo_set_source_rgba(cr, 0.3, 0.5, 0.7, 0.9);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
  }
  ~CairoPictures() {
    for (cairo_surface_t *surface : {screen, digit, plate, cut_in}) cairo_surface_destroy(surface);
  }
  cairo_surface_t *screen = nullptr, *digit = nullptr, *plate = nullptr, *cut_in = nullptr;
};

void PaintAt(cairo_t *cr, cairo_surface_t *picture, double x, double y, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

int32_t CairoBattleFrame(const CairoPictures &pictures, int numbers, int frame) {
  const cairo_rectangle_t screen = {0, 0, 1080, 1920};
  cairo_surface_t *list = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &screen);
  cairo_t *cr = cairo_create(list);
  for (int i = 0; i < kScreenPictures; ++i) PaintAt(cr, pictures.screen, 0, 0, 2.0);
  for (int i = 0; i < kStatusDigits; ++i) PaintAt(cr, pictures.digit, 60 + (i % 20) * 28, 1540 + (i / 20) * 40, 1.0);
  for (int i = 0; i < kTotalDigits; ++i) PaintAt(cr, pictures.digit, 290 + i * 28, 414, 1.0);
  for (int n = 0; n < numbers; ++n) {
    const double x = 240 + (n * 37 + frame) % 600, y = 300 + (n * 53) % 1200;
    PaintAt(cr, pictures.plate, x, y, 1.0);
    for (int d = 1; d < kNumberPictures; ++d) PaintAt(cr, pictures.digit, x + 16 + d * 32, y + 40, 1.0);
  }
  PaintAt(cr, pictures.cut_in, 400, 300, 1.0);
  cairo_destroy(cr);
  const int32_t status = cairo_surface_status(list);
  cairo_surface_destroy(list);
  return status;
}

void BM_CairoBattleFrame(benchmark::State &state) {
  const CairoPictures pictures;
  // Without the battle's run, the count of a fight's busiest frames.
  const int numbers = g_battle_mean_numbers > 0 ? static_cast<int>(g_battle_mean_numbers + 0.5) : 40;
  int frame = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CairoBattleFrame(pictures, numbers, ++frame));
  state.counters["numbers"] = numbers;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CairoBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(256u << 20, nullptr);
  const int status = bench_run_with_ratios(argc, argv, [](const bench_ratio_reporter::times &times) {
    const double ours = bench_ratio_reporter::time_of(times, "BM_BattleFrame/manual_time");
    const double rival = bench_ratio_reporter::time_of(times, "BM_CairoBattleFrame");
    if (ours > 0 && rival > 0)
      std::printf("battle frame: %.1f us, cairo's list of the same pictures %.1f us, ratio %.2f\n", ours, rival,
                  rival / ours);
  });
  kzm_shutdown();
  return status;
}
