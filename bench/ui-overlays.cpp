// A frame of the overlays' text beside Pango laying out the same texts as
// its markup: three footer lines, the network information's ticker (with
// its box) and the nine lines of an error status, queued and drawn on the
// recording device against Pango parsing the markup and laying out each
// text with the same face and size. Prints microseconds per frame and the
// ratio.
#include <benchmark/benchmark.h>
#include <pango/pangoft2.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-files.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "gamedata-fixed-tables.h"
#include "netinfo/netinfo-internal.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-font.h"
#include "ui-fontset.h"
#include "ui-text-line.h"

namespace {

constexpr const char *kFaceFile = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
constexpr const char *kPangoFace = "VL PGothic 24px";
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kClear[4] = {0, 0, 0, 0};

// One text in both markups, and where it is drawn.
struct OverlayText {
  const char *ours;
  const char *pango;
  int32_t x, y;
};

const OverlayText kFrameTexts[] = {
    // The credit footer.
    {"[sz:24]CREDIT(S): [c:FF0:000]2[/c]  COIN(S): 1/3",
     "CREDIT(S): <span foreground=\"#ffff00\">2</span>  COIN(S): 1/3", 540, 1880},
    {"[sz:24]EVENT MODE", "EVENT MODE", 540, 1850},
    {"[sz:24]FREE PLAY", "FREE PLAY", 540, 1820},
    // The error status.
    {"[sz:24]NETWORK ERROR", "NETWORK ERROR", 267, 590},
    {"[sz:24]5-2013-0042", "5-2013-0042", 267, 615},
    {"[sz:24]The network connection was lost.", "The network connection was lost.", 195, 641},
    {"[sz:24]Check the cable and the router,", "Check the cable and the router,", 195, 663},
    {"[sz:24]then restart the cabinet.", "then restart the cabinet.", 195, 685},
    {"[sz:24]If the error stays, call the service.", "If the error stays, call the service.", 195,
     707},
    {"[sz:24]Ask the shop staff for help.", "Ask the shop staff for help.", 195, 729},
    {"[sz:24][c:F80:000]PRESS THE TEST BUTTON[/c]",
     "<span foreground=\"#ff8800\">PRESS THE TEST BUTTON</span>", 186, 781},
    {"[sz:24]OFFLINE: PRESS SERVICE", "OFFLINE: PRESS SERVICE", 186, 803},
};
// The ticker's format with its argument, as the line shows it.
constexpr const char *kTickerFormat = "[sz:24]NEWS: %s";
constexpr const char *kTickerArgument = "New songs every week - the summer event opens on Friday";
constexpr const char *kTickerPango =
    "NEWS: New songs every week - the summer event opens on Friday";
constexpr int kTextsPerFrame = sizeof kFrameTexts / sizeof kFrameTexts[0] + 1;

// The engine on a recording device, a font set of the face, and the ticker
// started from a service record on the shared line.
class OverlayScene {
 public:
  OverlayScene() {
    bytes_ = bench_read_file(kFaceFile);
    DWORD faces = 0;
    resource_ =
        AddFontMemResourceEx(bytes_.data(), static_cast<DWORD>(bytes_.size()), nullptr, &faces);
    d3d9lite::DeviceConfig config;
    if (resource_ == nullptr || d3d9lite::CreateDevice(config, &device_) != D3D_OK) return;
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    if (TL2D::SystemInitialize(device_) != 1) return;
    CreateFontSet(&set_, 65536, 2048, 2048);
    SetFontFace(&set_, 0, "VL PGothic", 128);
    GetSharedInlineText()->Create(nullptr, &set_);
    ExtendData record = {};
    record.paramNum[0] = 6;
    record.paramNum[1] = 1860;  // y
    record.paramNum[3] = 300;   // 3 pixels a frame; the width is measured
    std::snprintf(record.paramStr[1], sizeof record.paramStr[1], "%s", kTickerFormat);
    std::snprintf(record.paramStr[2], sizeof record.paramStr[2], "%s", "0,1850,1080,40,80000000");
    std::snprintf(record.paramStr[3], sizeof record.paramStr[3], "%s", kTickerArgument);
    ui_overlay::ReloadNetworkTicker(&record, true);
    ready_ = ui_overlay::GetNetworkTicker().width > 0;
  }
  ~OverlayScene() {
    ui_overlay::ReloadNetworkTicker(nullptr, false);
    ReleaseSharedInlineText();
    ReleaseFontSet(&set_);
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    if (device_ != nullptr) device_->Release();
    if (resource_ != nullptr) RemoveFontMemResourceEx(resource_);
  }
  bool ready() const { return ready_; }

  void Frame() {
    for (const OverlayText &text : kFrameTexts)
      DrawFontSetText(&set_, (float)text.x, (float)text.y, 100, text.ours, nullptr, 1, 1, kWhite,
                      kClear, 0, 1, 1);
    ui_overlay::AdvanceNetworkTicker();
    ui_overlay::AdvanceNetworkTicker();
    ui_overlay::RenderNetworkTicker();
    TL2D::RenderAll();
  }

 private:
  std::vector<uint8_t> bytes_;
  HANDLE resource_ = nullptr;
  IDirect3DDevice9 *device_ = nullptr;
  FontSetHandle set_;
  bool ready_ = false;
};

void BM_OverlayFrame(benchmark::State &state) {
  OverlayScene scene;
  if (!scene.ready()) return state.SkipWithError("no engine, face or ticker");
  scene.Frame();  // the chips made
  for (auto _ : state) scene.Frame();
  state.SetItemsProcessed(state.iterations());
}

// Each text's markup parsed and laid out at its size, and its extents read.
void BM_PangoOverlayFrame(benchmark::State &state) {
  PangoFontMap *map = pango_ft2_font_map_new();
  PangoContext *context = pango_font_map_create_context(map);
  PangoLayout *layout = pango_layout_new(context);
  PangoFontDescription *face = pango_font_description_from_string(kPangoFace);
  pango_layout_set_font_description(layout, face);
  std::vector<std::string> texts;
  for (const OverlayText &text : kFrameTexts) texts.push_back(text.pango);
  texts.push_back(kTickerPango);
  for (auto _ : state) {
    for (const std::string &text : texts) {
      pango_layout_set_markup(layout, text.c_str(), -1);
      PangoRectangle ink, logical;
      pango_layout_get_pixel_extents(layout, &ink, &logical);
      benchmark::DoNotOptimize(logical.width);
    }
  }
  state.SetItemsProcessed(state.iterations());
  pango_font_description_free(face);
  g_object_unref(layout);
  g_object_unref(context);
  g_object_unref(map);
}

BENCHMARK(BM_OverlayFrame);
BENCHMARK(BM_PangoOverlayFrame);

void print_ratios(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_OverlayFrame");
  double pango = bench_ratio_reporter::time_of(times, "BM_PangoOverlayFrame");
  std::printf(
      "\nui-overlays: a frame of %d overlay texts (footer, ticker with its box, error status) "
      "queued and drawn: %.1f us per frame; Pango laying out the same markup: %.1f us; ratio "
      "%.2f\n",
      kTextsPerFrame, ours / 1000.0, pango / 1000.0, pango > 0 ? ours / pango : 0);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(128u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
