// The game over's set-up at attach beside the frame's budget: the entry
// choice over fifty weighted entries of the service with long setting
// texts, the reading of the chosen setting, and the QR code painted into
// the scene's 246 x 246 texture on the recording device. The layers are
// the 2D engine's and are left out. Each run is one attach; the p99 of
// 500 attaches is reported in microseconds and in frames of 16.67 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "d3d9lite/host_device.h"
#include "game-over-setup.h"
#include "gamedata-manager.h"
#include "tl2d-qr-texture.h"

namespace {

constexpr int kAttaches = 500;
constexpr double kFrameBudgetUs = 16667.0;
constexpr uint32_t kQrSide = 246, kQrModule = 6;
const char kUrl[] = "https://example.invalid/farewell?id=0123456789abcdef0123456789abcdef01234567";

void ReadEntries() {
  std::string xml = "<common><extend>";
  for (int id = 1; id <= kGameOverEntries; ++id)
    xml += "<info><extend_id __type=\"u32\">" + std::to_string(id) +
           "</extend_id><extend_type __type=\"s32\">1</extend_type><param_num_1 __type=\"s32\">3</param_num_1>"
           "<param_num_3 __type=\"s32\">" + std::to_string(id) + "</param_num_3><param_num_4 __type=\"s32\">" +
           std::to_string(id % 7) + "</param_num_4><param_str_2 __type=\"str\">THANK YOU FOR PLAYING</param_str_2>"
           "<param_str_5 __type=\"str\">odd tokens here characters: chara01/chara01@a chara02/chara02 chara03 "
           "thank: thank info_win: info_win base: ver05/none.ifs@none tail</param_str_5></info>";
  xml += "</extend></common>";
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), (uint32_t)(memory.size() * 8));
  if (!prop) std::abort();
  GetExtendGameData()->ReadExtend(property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST));
  property_destroy(prop);
}

IDirect3DTexture9 *QrTexture() {
  d3d9lite::DeviceConfig config;
  IDirect3DDevice9 *device = nullptr;
  IDirect3DTexture9 *texture = nullptr;
  if (FAILED(d3d9lite::CreateDevice(config, &device))) std::abort();
  if (FAILED(device->CreateTexture(kQrSide, kQrSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
    std::abort();
  return texture;
}

double Percentile(const std::vector<double> &sorted, double share) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, (size_t)(share * (double)sorted.size()))];
}

void BM_GameOverAttach(benchmark::State &state) {
  static bool booted = (bench_boot_mini(32u << 20, nullptr), CreateAllGameData(), ReadEntries(), true);
  (void)booted;
  IDirect3DTexture9 *texture = QrTexture();
  std::vector<double> attaches;
  for (auto _ : state) {
    attaches.clear();
    for (int i = 0; i < kAttaches; ++i) {
      auto start = std::chrono::steady_clock::now();
      GameOverSetup setup;
      ChooseGameOverSetup(&setup);
      QrTextureParams params = {};
      params.texture = texture;
      params.width = params.height = kQrSide;
      params.scale = kQrModule;
      params.length = (int32_t)std::strlen(kUrl);
      std::memcpy(params.text, kUrl, (size_t)params.length);
      benchmark::DoNotOptimize(QRTex::CreateQRCodeTexture(&params));
      benchmark::DoNotOptimize(setup.movies[0][0]);
      attaches.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(attaches.begin(), attaches.end());
  double p99 = Percentile(attaches, 0.99);
  state.counters["p50_us"] = Percentile(attaches, 0.50);
  state.counters["p99_us"] = p99;
  state.counters["p99_budget"] = p99 / kFrameBudgetUs;
}

BENCHMARK(BM_GameOverAttach)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
