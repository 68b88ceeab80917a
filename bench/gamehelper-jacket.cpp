// The jacket loader's Acquire of the data tool's demo jackets, 300 x 300
// (normal) and 676 x 676 (big), 25 of each, with the loader's table
// emptied before every pass (the process-wide path caches stay warm, as
// they do in the game after the first screen). Beside it stb_image decodes
// the same files into textures of the same kind on the same headless
// recording device: a system-memory texture filled and sent to a
// default-pool one. Reports microseconds per image and the time ratio.
#include <benchmark/benchmark.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "gamedata-manager.h"
#include "gamehelper-jacket.h"
#include "jacket-demo.h"
#include "music-demo.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"

namespace {

// The demo musics with jackets of every number (see jacket-demo.h).
struct BenchMusic {
  int32_t id;
  const char *ascii;
};
const BenchMusic kMusics[] = {
    {101, "demo_a"}, {102, "demo_b"}, {103, "demo_c"}, {104, "dense"}, {47, "marked"}};
constexpr int32_t kNumbers = 5;
constexpr int32_t kImagesPerPass = 25;
constexpr int32_t kNormalKind = 2, kBigKind = 0;

std::string g_root;

IDirect3DDevice9 *Device() {
  static IDirect3DDevice9 *device = [] {
    IDirect3DDevice9 *made = nullptr;
    d3d9lite::DeviceConfig config;
    config.trace = [](const std::string &) {};
    d3d9lite::CreateDevice(config, &made);
    return made;
  }();
  return device;
}

void AddMusics() {
  for (const BenchMusic &m : kMusics) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = m.id;
    std::snprintf(r.ascii, sizeof r.ascii, "%s", m.ascii);
    GetMusicInfo()->AddMusic(r);
  }
}

void BM_LoaderAcquire(benchmark::State &state) {
  int32_t kind = static_cast<int32_t>(state.range(0));
  uint32_t side = kind == kBigKind ? 676u : 300u;
  CIndividualJacketLoader &loader = GetIndividualJacketLoader();
  for (auto _ : state) {
    for (const BenchMusic &m : kMusics)
      for (int32_t d = 0; d < kNumbers; d++)
        if (loader.Acquire(m.id, d, kind)->GetLevelDesc().Width != side) {
          state.SkipWithError("a demo jacket did not load");
          return;
        }
    state.PauseTiming();
    loader.ReleaseAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kImagesPerPass);
}
BENCHMARK(BM_LoaderAcquire)->Arg(kNormalKind)->Arg(kBigKind)->Unit(benchmark::kMicrosecond);

std::string HostJacket(const BenchMusic &m, int32_t number, int32_t kind) {
  char name[160];
  std::snprintf(name, sizeof name, "%s/data/music/%04d_%s/jk_%04d_%d%s.png", g_root.c_str(), m.id,
                m.ascii, m.id, number, kind == kBigKind ? "_b" : "");
  return name;
}

// stb_image's RGBA as the device's X8R8G8B8 words, uploaded.
IDirect3DTexture9 *StbTexture(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  int width, height, channels;
  stbi_uc *rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                        &height, &channels, 4);
  if (rgba == nullptr) return nullptr;
  IDirect3DTexture9 *staging = nullptr, *texture = nullptr;
  D3DLOCKED_RECT locked;
  if (Device()->CreateTexture(width, height, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &staging,
                              nullptr) == D3D_OK &&
      staging->LockRect(0, &locked, nullptr, 0) == D3D_OK) {
    for (int y = 0; y < height; y++) {
      const stbi_uc *from = rgba + static_cast<size_t>(y) * width * 4;
      uint8_t *to = static_cast<uint8_t *>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
      for (int x = 0; x < width; x++) {
        to[x * 4 + 0] = from[x * 4 + 2];
        to[x * 4 + 1] = from[x * 4 + 1];
        to[x * 4 + 2] = from[x * 4 + 0];
        to[x * 4 + 3] = 0xFF;
      }
    }
    staging->UnlockRect(0);
    if (Device()->CreateTexture(width, height, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                nullptr) != D3D_OK ||
        Device()->UpdateTexture(staging, texture) != D3D_OK) {
      if (texture != nullptr) texture->Release();
      texture = nullptr;
    }
  }
  if (staging != nullptr) staging->Release();
  stbi_image_free(rgba);
  return texture;
}

void BM_StbTextures(benchmark::State &state) {
  int32_t kind = static_cast<int32_t>(state.range(0));
  std::vector<std::string> files;
  for (const BenchMusic &m : kMusics)
    for (int32_t n = 1; n <= kNumbers; n++) files.push_back(HostJacket(m, n, kind));
  std::vector<IDirect3DTexture9 *> textures;
  for (auto _ : state) {
    for (const std::string &file : files) {
      IDirect3DTexture9 *texture = StbTexture(file);
      if (texture == nullptr) {
        state.SkipWithError("a demo jacket did not decode");
        return;
      }
      textures.push_back(texture);
    }
    state.PauseTiming();
    for (IDirect3DTexture9 *texture : textures) texture->Release();
    textures.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kImagesPerPass);
}
BENCHMARK(BM_StbTextures)->Arg(kNormalKind)->Arg(kBigKind)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench_ratio_reporter::times &times) {
  for (const char *kind : {"2", "0"}) {
    double ours = bench_ratio_reporter::time_of(times, std::string("BM_LoaderAcquire/") + kind);
    double stb = bench_ratio_reporter::time_of(times, std::string("BM_StbTextures/") + kind);
    if (ours > 0 && stb > 0)
      std::printf("%s jackets: loader %.1f us/image, stb_image %.1f us/image, loader / stb: %.2f\n",
                  kind[0] == '2' ? "300 x 300" : "676 x 676", ours / kImagesPerPass,
                  stb / kImagesPerPass, ours / stb);
  }
}

}  // namespace

int main(int argc, char **argv) {
  g_root = bench_fresh_folder("gamehelper-jacket");
  std::string error;
  if (gamedata_demo_write_jackets(g_root + "/data/music", {music_demo_title, kMusicDemoArtist}, &error) != 0) {
    std::fprintf(stderr, "bench-gamehelper-jacket: %s\n", error.c_str());
    return 1;
  }
  bench_boot_mini(64u << 20, g_root.c_str());
  if (Device() == nullptr) return 1;
  TL2D::SetTextureDevice(Device());
  TL2D::InitializeAllocator();
  if (TL2D::SystemInitialize(Device()) != 1) return 1;
  CreateAllGameData();
  AddMusics();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(PrintRatios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  GetIndividualJacketLoader().ReleaseAll();
  DestroyAllGameData();
  TL2D::SystemTerminate();
  TL2D::TerminateAllocator();
  TL2D::SetTextureDevice(nullptr);
  Device()->Release();
  kzm_shutdown();
  std::filesystem::remove_all(g_root);
  return 0;
}
