// One frame of the radar map in the selection on the GL executor over
// Mesa: the map's update and draw (its eight markers of the page shown
// again through the render intercept, the ring of list panels, the
// selected panel and the information panel), then the engine's Period and
// RenderAll, timed until the drawing is done. The packages come from the
// content's manifest, the episodes from a load answer of stories 1 to 23
// cleared, with the current story on the page of eight episodes. No
// packaged library draws this screen, so the rival is the frame's budget
// of 16.67 ms: the run reports p50, p99 and the longest frame in
// microseconds and p99 as a share of that budget.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "d3d9lite/host_device.h"
#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-story.h"
#include "kzm-vfs.h"
#include "layoutgen.h"
#include "ovm-serv.h"
#include "scene-radar-map.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-render.h"
#include "ui-font-system.h"

namespace {

constexpr UINT kWidth = 1080, kHeight = 1920;
constexpr double kFrameBudgetUs = 1e6 / 60.0;
constexpr int kFrames = 600;
constexpr int32_t kEightEpisodeStory = 14;
// The layout generator bakes the images' captions with the content's font.
constexpr char kCaptionFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

double Percentile(const std::vector<double> &sorted, double share) {
  if (sorted.empty()) return 0.0;
  return sorted[std::min(sorted.size() - 1, (size_t)(share * (double)(sorted.size() - 1)))];
}

// The map's packages at their table paths, the demo story files, in a
// host folder mounted at "/data"; false with the reason.
bool WriteData(const std::string &root, std::string *error) {
  layoutgen::Table table;
  if (!layoutgen::ReadTable(KZM_CONTENT_GRAPHICS "/packages.xml", &table, error)) return false;
  layoutgen::CompleteTable(&table);
  std::vector<layoutgen::Package> packages;
  if (!layoutgen::ReadManifest(KZM_CONTENT_GRAPHICS "/map-select.xml", &packages, error)) return false;
  layoutgen::Options options;
  options.data = root;
  options.font = kCaptionFont;
  for (layoutgen::Package &package : packages) {
    package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
    if (!layoutgen::WritePackage(package, options, error)) return false;
  }
  if (gamedata_demo_write_data_others(root + "/others", error) != 0) return false;
  const std::string xml = layoutgen::TableXml(table);
  return ParseGraphicPackageTable(xml.data(), xml.size()) == 0;
}

// Stories 1 to 23 cleared, past every first-time sequence.
bool LoadStories() {
  std::string infos;
  for (int id = 1; id <= 23; ++id)
    infos += "<info><story_id __type=\"s32\">" + std::to_string(id) +
             "</story_id><progress_id __type=\"s32\">0</progress_id><progress_param __type=\"s32\">0"
             "</progress_param><clear_cnt __type=\"s32\">1</clear_cnt><route_flg __type=\"u32\">0</route_flg></info>";
  const std::string document =
      "<qn5_load><result __type=\"u8\">0</result><name __type=\"str\">B</name><item><info><type __type=\"u8\">5"
      "</type><id __type=\"u32\">2</id><param __type=\"u32\">3</param></info></item><story>" +
      infos + "</story></qn5_load>";
  std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = property_mem_read(document.data(), (uint32_t)document.size(),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), (uint32_t)(memory.size() * 8));
  if (prop == nullptr) return false;
  property_node top = property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
  const bool loaded = OvmServ::OnLoadAnswer(top);
  property_destroy(prop);
  return loaded;
}

void BM_RadarMapFrame(benchmark::State &state) {
  char pattern[] = "/tmp/bench-radar-map-XXXXXX";
  if (!mkdtemp(pattern)) return state.SkipWithError("no folder");
  const std::string root = pattern;
  std::string error;
  if (kzm_fs_mount("/data", root.c_str(), "fs", "posix=1") <= 0) return state.SkipWithError("no /data");
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Gl;
  config.back_buffer_width = kWidth;
  config.back_buffer_height = kHeight;
  IDirect3DDevice9 *device = nullptr;
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return state.SkipWithError("no GL device");
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 1000.0f);
  TL2D::SystemInitialize(device);
  InitFontSystem();
  GraphicUtility::InitPackageLoader();
  InstallGameHelperRules();
  const int32_t map_packages[] = {119, 120};
  std::vector<double> frames;
  if (!WriteData(root, &error) || !GraphicUtility::LoadPackages(map_packages, 2)) {
    state.SkipWithError(error.empty() ? "the map's packages did not load" : error.c_str());
  } else {
    CreateAllGameData();
    if (!LoadStories()) state.SkipWithError("the load answer was refused");
    SetCurrentStory(kEightEpisodeStory);
    IDirect3DSurface9 *back = nullptr, *copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    {
      CRadarMap map;
      map.Setup(GetWHoleDataMan());
      map.SetMode(-1);
      map.SetMode(kRadarMapSelect);
      auto frame = [&] {
        map.Update();
        map.Draw();
        TL2D::Period(1.0f / 60.0f);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
        device->BeginScene();
        TL2D::RenderAll();
        device->EndScene();
        device->GetRenderTargetData(back, copy);  // waits for the drawing
      };
      // The first frames compile the rasteriser's states and fly the
      // markers in.
      for (int i = 0; i < 30; ++i) frame();
      for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
          // Every second the selection steps, so the ring and the panel move.
          if (i % 60 == 0) map.AddSteps(1);
          auto start = std::chrono::steady_clock::now();
          frame();
          frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                               .count());
        }
      }
    }
    copy->Release();
    back->Release();
    DestroyAllGameData();
  }
  std::sort(frames.begin(), frames.end());
  const double p99 = Percentile(frames, 0.99);
  state.counters["frames"] = (double)frames.size();
  state.counters["p50_us"] = Percentile(frames, 0.50);
  state.counters["p99_us"] = p99;
  state.counters["max_us"] = frames.empty() ? 0.0 : frames.back();
  state.counters["p99_budget"] = p99 / kFrameBudgetUs;
  GraphicUtility::TermPackageLoader();
  ClearGraphicPackageTable();
  TermFontSystem();
  TL2D::SystemTerminate();
  TL2D::TerminateAllocator();
  device->Release();
  kzm_fs_umount("/data");
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_RadarMapFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  bench_boot_mini(256u << 20, nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kzm_shutdown();
  return 0;
}
