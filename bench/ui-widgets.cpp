// One frame of UI widgets on the recording device: 64 compositions (each
// with a texture of its own), 256 textures and 32 four-place number
// widgets whose value changes every frame, updated, drawn and rendered,
// then the period step; beside cairo's image backend compositing the same
// 448 rectangles (8 x 8 pixels at 80 % alpha) into a 1080 x 1920 surface.
// Prints microseconds per frame and the ratio.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "kzm-vfs.h"
#include "tl2d-engine.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-memory.h"
#include "tl2d-package-table.h"
#include "tl2d-package.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-ul-composition.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"
#include "widget/widget-layouts.h"

namespace {

// Spots names and places every rectangle, and both sides draw from that one list. BenchPackage
// turns the spots into clips of a "screen" movie, and WidgetScene writes the package to a
// temporary folder, mounts it, loads it and hangs a widget on each clip by name. Frame then runs
// one update, draw, render and period step, which is what BM_WidgetFrame times. BM_CairoRectangles
// paints the same spots directly, and print_ratio sets the two times side by side.
constexpr int kCompositions = 64;
constexpr int kTextures = 256;
constexpr int kNumbers = 32;
constexpr int kPlaces = 4;
constexpr int kScreenWidth = 1080, kScreenHeight = 1920;
constexpr int kBitmapSide = 8;
constexpr int32_t kBenchPackage = 31;
// The id, path and stage here must agree with kBenchPackage and with the LoadByName call in
// WidgetScene.
constexpr char kBenchTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/><row id=\"31\" path=\"bench.ifs\" stage=\"5\" mode=\"1\"/>"
    "</packages>";

// Builds the names shared by the clips and the widgets that look them up: Name("comp_", 5) gives
// "comp_005", and Name("num_", 3, 2) gives "num_03_2". A negative place selects the first form.
std::string Name(const char *prefix, int n, int place = -1) {
  char text[32];
  if (place < 0) {
    std::snprintf(text, sizeof text, "%s%03d", prefix, n);
  } else {
    std::snprintf(text, sizeof text, "%s%02d_%d", prefix, n, place);
  }
  return text;
}

// Every rectangle of the frame, in one order for both sides: the
// compositions' textures, the textures, the number places.
struct Spot {
  std::string name;
  float x, y;
};
// Gives 64 + 256 + 32 * 4 = 448 spots. The three groups fill separate bands: compositions end at y
// = 232, textures run from 400 to 1360, and numbers start at 1500.
std::vector<Spot> Spots() {
  std::vector<Spot> spots;
  // Sixteen to a row, 64 pixels apart: i = 17 lands at x = 84, y = 104.
  for (int i = 0; i < kCompositions; i++)
    spots.push_back({Name("comp_", i), 20.0f + (i % 16) * 64, 40.0f + (i / 16) * 64});
  for (int i = 0; i < kTextures; i++)
    spots.push_back({Name("tex_", i), 20.0f + (i % 16) * 64, 400.0f + (i / 16) * 64});
  // Place 0 is the rightmost digit, so x falls as p grows: widget 9 has place 0 at x = 196 and
  // place 3 at x = 148, both at y = 1564.
  for (int i = 0; i < kNumbers; i++)
    for (int p = 0; p < kPlaces; p++)
      spots.push_back({Name("num_", i, p), 20.0f + (i % 8) * 128 + (kPlaces - 1 - p) * 16, 1500.0f + (i / 8) * 64});
  return spots;
}

ngppack::Package BenchPackage() {
  std::vector<std::string> bitmaps = {"red"};
  // The digit bitmaps num_0 to num_9 match the "num_%d" pattern given to the number widgets.
  for (int d = 0; d < 10; d++) bitmaps.push_back("num_" + std::to_string(d));
  ngppack::Package p = ui_test::BitmapPackage("bench", bitmaps);
  std::vector<ui_test::ClipAt> clips;
  for (const Spot &spot : Spots()) clips.push_back({spot.name, spot.x, spot.y});
  p.animations = {ui_test::LayoutMovie("screen", 60, {}, clips),
                  ui_test::LayoutMovie("panel", 60, {}, {{"inner_usr", 0, 0}})};
  return p;
}

class WidgetScene {
 public:
  // Any failed step returns early with ready_ still false. The package has to be on disk before
  // the mount, the table parsed before LoadByName, and the host layer made before widgets attach
  // to its clips.
  WidgetScene() {
    char pattern[] = "/tmp/bench-ui-widgets-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    root_ = pattern;
    ngppack::Set set;
    set.packages = {BenchPackage()};
    std::string error;
    if (!ngppack::WriteSet(set, root_ + "/graphics", true, &error)) return;
    if (kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1") <= 0) return;
    d3d9lite::DeviceConfig config;
    if (d3d9lite::CreateDevice(config, &device_) != D3D_OK) return;
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    if (TL2D::SystemInitialize(device_) != 1) return;
    // The size leaves out the literal's terminating null.
    if (ParseGraphicPackageTable(kBenchTable, sizeof kBenchTable - 1) != 0) return;
    if (TL2D::GetPackageSlotTable()->LoadByName(nullptr, "bench.ifs", 5, false) == nullptr) return;
    if (!GraphicUtility::CreateLayerByPackageId(&host_, kBenchPackage, "screen", 10, 0, true)) return;
    for (int i = 0; i < kCompositions; i++) {
      compositions_.push_back(std::make_unique<CULComposition>());
      compositions_.back()->Create(host_, Name("comp_", i).c_str(), kBenchPackage, "panel", 20, 0, 0);
      compositions_.back()->SetVisible(true, false);
      // The texture goes into the panel's own clip, which puts its rectangle one layer deeper than
      // those of the plain textures. The 80 here matches the 0.8 alpha on the cairo side.
      if (CULTexture *texture = compositions_.back()->AddTexture("inner_usr", "red", 0, 0, 0))
        texture->SetMultiplyColor(80, 1, 1, 1);
    }
    for (int i = 0; i < kTextures; i++) {
      textures_.push_back(std::make_unique<CULTexture>());
      textures_.back()->SetupBasic(host_, Name("tex_", i).c_str(), "red");
      textures_.back()->SetMultiplyColor(80, 1, 1, 1);
    }
    for (int i = 0; i < kNumbers; i++) {
      std::vector<std::string> names;
      for (int p = 0; p < kPlaces; p++) names.push_back(Name("num_", i, p));
      // The pointers are taken only once names is full, since a growing vector would move the
      // strings and leave them dangling. The four entries are written out, so a change of kPlaces
      // needs a change here.
      const char *paths[kPlaces] = {names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str()};
      numbers_.push_back(std::make_unique<CULNumberTexture>());
      numbers_.back()->SetupBasic(host_, kPlaces, true, paths, "num_%d", nullptr, nullptr);
      numbers_.back()->SetColor(80, 1, 1, 1);
    }
    ready_ = true;
  }
  // The widgets go first because they were created on host_, then the layer, the engine and the
  // device. An empty root_ means no folder was made, so there is nothing to delete.
  ~WidgetScene() {
    compositions_.clear();
    textures_.clear();
    numbers_.clear();
    if (host_ != nullptr) host_->Destroy();
    if (ready_) TL2D::SystemTerminate();
    ClearGraphicPackageTable();
    kzm_fs_umount("/data");
    if (device_ != nullptr) device_->Release();
    if (!root_.empty()) std::system(("rm -rf '" + root_ + "'").c_str());
  }
  bool Ready() const { return ready_; }

  void Frame() {
    for (auto &number : numbers_) {
      // Keeps the value within four places: frame 12345 shows 2345, and frame 10000 starts again
      // at 0.
      number->SetValue(frame_ % 10000, 0);
      number->Update();
    }
    for (auto &composition : compositions_) composition->Draw();
    for (auto &composition : compositions_) composition->DrawTextures();
    for (auto &texture : textures_) texture->Draw();
    for (auto &number : numbers_) number->Draw();
    // All widgets are drawn before this call, so one RenderAll covers the whole frame, and the
    // period step follows it.
    TL2D::RenderAll();
    TL2D::Period(1.0f / 60.0f);
    frame_++;
  }

 private:
  std::string root_;
  IDirect3DDevice9 *device_ = nullptr;
  TL2D::CLayer *host_ = nullptr;
  std::vector<std::unique_ptr<CULComposition>> compositions_;
  std::vector<std::unique_ptr<CULTexture>> textures_;
  std::vector<std::unique_ptr<CULNumberTexture>> numbers_;
  int32_t frame_ = 0;
  bool ready_ = false;
};

void BM_WidgetFrame(benchmark::State &state) {
  WidgetScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the widget scene did not start");
    return;
  }
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_WidgetFrame)->Unit(benchmark::kMicrosecond);

void BM_CairoRectangles(benchmark::State &state) {
  cairo_surface_t *screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenWidth, kScreenHeight);
  cairo_surface_t *bitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBitmapSide, kBitmapSide);
  cairo_t *paint = cairo_create(bitmap);
  cairo_set_source_rgb(paint, 0.9, 0.2, 0.1);
  cairo_paint(paint);
  cairo_destroy(paint);
  std::vector<Spot> spots = Spots();
  cairo_t *cr = cairo_create(screen);
  for (auto _ : state) {
    // Black covers the previous frame, so the translucent rectangles do not build up from one
    // iteration to the next.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (const Spot &spot : spots) {
      // The offset puts the bitmap's corner on the spot; without it the pattern would stay at the
      // origin and the clipped area would show nothing.
      cairo_set_source_surface(cr, bitmap, spot.x, spot.y);
      cairo_rectangle(cr, spot.x, spot.y, kBitmapSide, kBitmapSide);
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, 0.8);
      // Clips intersect, so without this reset the clip at (84, 40) would meet the earlier one at
      // (20, 40) in an empty area and nothing more would be painted.
      cairo_reset_clip(cr);
    }
    // cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(screen);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(screen));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(bitmap);
  cairo_surface_destroy(screen);
}
BENCHMARK(BM_CairoRectangles)->Unit(benchmark::kMicrosecond);

void print_ratio(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_WidgetFrame");
  double cairo = bench_ratio_reporter::time_of(times, "BM_CairoRectangles");
  // The "us" in the text relies on both benchmarks being registered in microseconds.
  std::printf("\nui-widgets: 64 compositions, 256 textures and 32 numbers a frame on the recording device: "
              "%.0f us per frame\n", ours);
  std::printf("ui-widgets: cairo image compositing the same 448 rectangles: %.0f us per frame\n", cairo);
  if (ours > 0 && cairo > 0) std::printf("ui-widgets: widgets / cairo: %.2f (time ratio)\n", ours / cairo);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(128u << 20, nullptr);
  benchmark::Initialize(&argc, argv);
  bench_ratio_reporter reporter(print_ratio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The core and its threads stop before the block it runs in is freed.
  kzm_shutdown();
  return 0;
}
