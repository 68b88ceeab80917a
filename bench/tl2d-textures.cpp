// The jacket manager's atlas of 200 small jackets of 108 pixels (and the
// small dummy) on the headless recording device: each file decoded, scaled
// into its cell on an uncompressed page, the pages compressed to DXT1.
// Beside it stb_image, stb_image_resize and stb_dxt do the same work on
// the CPU into the same three pages. Reports milliseconds per atlas and
// the time ratio.
#include <benchmark/benchmark.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb_image_resize.h>
#define STB_DXT_IMPLEMENTATION
#define STB_DXT_STATIC
#include <stb_dxt.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "texmanager/texture-managers.h"
#include "tl2d-texture.h"

namespace {

constexpr int kJackets = 200;
constexpr int kSide = 108;
constexpr int kPageSide = 1024;
// 1024 / 108 is 9, which leaves 52 pixels unused at the right and bottom of a page, so a page
// holds 81 cells. The 200 jackets and the dummy take 81 + 81 + 39 cells on three pages.
constexpr int kCellsPerRow = kPageSide / kSide;
constexpr int kCellsPerPage = kCellsPerRow * kCellsPerRow;

std::string g_root;
std::vector<ThreadedTextureLoader::JacketMusicInfo> g_music;
std::vector<std::string> g_files;  // host paths, the small dummy first

// Cover-like art: smooth areas and fine detail, different per jacket.
std::vector<uint8_t> JacketPixels(int n) {
  std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++) {
      uint8_t *p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      // The sum can pass 255 and wraps in the cast: x = 107 and n = 200 give 252 + 200 = 452,
      // stored as 196. Green stays within 28 to 228.
      p[0] = static_cast<uint8_t>(x * 255 / kSide + n);
      p[1] = static_cast<uint8_t>(128 + 100 * std::sin(x * 0.05 + n) * std::cos(y * 0.07));
      p[2] = static_cast<uint8_t>((x * y / 7 + (x ^ y) + n * 3) & 0xff);
      p[3] = 0xff;
    }
  return rgba;
}

void WriteJacket(const std::string &path, int n) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<uint8_t> rgba = JacketPixels(n);
  stbi_write_png(path.c_str(), kSide, kSide, 4, rgba.data(), kSide * 4);
  // The order of calls fixes the index: the dummy is 0 and jacket id n is n. The stb side takes
  // each file's page and cell from it.
  g_files.push_back(path);
}

void WriteJackets() {
  g_root = bench_fresh_folder("tl2d-textures");
  WriteJacket(g_root + "/data/graphics/jk_dummy_s.png", 0);
  for (int id = 1; id <= kJackets; id++) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "/data/music/%04d_song/jk_%04d_1_s.png", id, id);
    WriteJacket(g_root + folder, id);
    // Ids run from 1 without gaps, so the record of id n sits at index n - 1, which FindMusic
    // relies on. The list is complete before a benchmark runs, so no later push_back moves the
    // records whose addresses are handed out.
    g_music.push_back({id, "song", 0x01, {0, 0, 0, 0, 0}});
  }
}

const ThreadedTextureLoader::JacketMusicInfo *FindMusic(int32_t id) {
  return id >= 1 && id <= kJackets ? &g_music[static_cast<size_t>(id - 1)] : nullptr;
}
int32_t MusicCount() { return kJackets; }
const ThreadedTextureLoader::JacketMusicInfo *MusicAt(int32_t index) {
  return &g_music[static_cast<size_t>(index)];
}
int32_t Region() { return 0; }
const ThreadedTextureLoader::AppealCardPicture *NoCard(int32_t) { return nullptr; }
int32_t NoCards() { return 0; }

const ThreadedTextureLoader::TextureManagerSources kSources = {
    FindMusic, MusicCount, MusicAt, Region, NoCard, NoCards, NoCard};

IDirect3DDevice9 *Device() {
  // Built on the first call and shared by later ones; main releases it after the last run. The
  // pointer starts as null, which main checks before the release.
  static IDirect3DDevice9 *device = [] {
    IDirect3DDevice9 *made = nullptr;
    d3d9lite::CreateDevice(d3d9lite::DeviceConfig(), &made);
    return made;
  }();
  return device;
}

void BM_Tl2dJacketAtlas(benchmark::State &state) {
  TL2D::SetTextureDevice(Device());
  ThreadedTextureLoader::SetTextureManagerSources(&kSources);
  for (auto _ : state) {
    auto manager = std::make_unique<ThreadedTextureLoader::CJacketTextureManagerImpl>();
    manager->GenerateAtlas();
    TL2D::TextureRegion last = manager->GetThumbnailInfo(
        ThreadedTextureLoader::EncodeJacketKey(kJackets, 0, ThreadedTextureLoader::kJacketSmall));
    // The highest id is asked for as a sample of the finished atlas. An id below the base counts
    // as a missing thumbnail, and break rather than return lets the two resets after the loop run.
    if (last.textureId < TL2D::kGameTextureIdBase) {
      state.SkipWithError("the last jacket has no thumbnail");
      break;
    }
  }
  ThreadedTextureLoader::SetTextureManagerSources(nullptr);
  TL2D::SetTextureDevice(nullptr);
}
BENCHMARK(BM_Tl2dJacketAtlas)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> ReadHostFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The same pages with the stb libraries: decode, resize into the cell,
// then DXT1 blocks of every page.
void BM_StbJacketAtlas(benchmark::State &state) {
  // Rounds up: (201 + 80) / 81 is 3, where a plain division would give 2 and lose the last 39
  // files.
  const size_t pageCount = (g_files.size() + kCellsPerPage - 1) / kCellsPerPage;
  std::vector<uint8_t> pages(pageCount * kPageSide * kPageSide * 4);
  // DXT1 keeps 4 by 4 pixels in 8 bytes, so a page shrinks from 4 MiB to 512 KiB.
  std::vector<uint8_t> blocks(pageCount * (kPageSide / 4) * (kPageSide / 4) * 8);
  for (auto _ : state) {
    std::fill(pages.begin(), pages.end(), 0);
    for (size_t i = 0; i < g_files.size(); i++) {
      std::vector<uint8_t> bytes = ReadHostFile(g_files[i]);
      int width, height, channels;
      stbi_uc *rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
      if (rgba == nullptr) {
        state.SkipWithError("a jacket does not decode");
        return;
      }
      size_t page = i / kCellsPerPage, cell = i % kCellsPerPage;
      // Pixel offsets times 4 bytes. File 100 is cell 19 of page 1: row 2, column 1, so its corner
      // is at x 108, y 216.
      uint8_t *at = pages.data() + page * kPageSide * kPageSide * 4 +
                    ((cell / kCellsPerRow) * kSide * kPageSide + (cell % kCellsPerRow) * kSide) * 4;
      // A stride of 0 means tightly packed rows for the decoded image, while the target steps by a
      // whole page row of 4096 bytes to keep the jacket inside its cell. The files are already 108
      // pixels wide, so the size does not change here.
      stbir_resize_uint8(rgba, width, height, 0, at, kSide, kSide, kPageSide * 4, 4);
      stbi_image_free(rgba);
    }
    uint8_t *out = blocks.data();
    for (size_t page = 0; page < pageCount; page++)
      for (int by = 0; by < kPageSide; by += 4)
        for (int bx = 0; bx < kPageSide; bx += 4, out += 8) {
          // The encoder wants 16 pixels in one run, but a block's four rows lie 4096 bytes apart
          // on the page, so they are gathered first.
          uint8_t block[64];
          for (int row = 0; row < 4; row++)
            std::memcpy(block + row * 16,
                        pages.data() + page * kPageSide * kPageSide * 4 +
                            (static_cast<size_t>(by + row) * kPageSide + bx) * 4,
                        16);
          stb_compress_dxt_block(out, block, 0, STB_DXT_NORMAL);
        }
    benchmark::DoNotOptimize(blocks.data());
  }
}
BENCHMARK(BM_StbJacketAtlas)->Unit(benchmark::kMillisecond);

void PrintRatio(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_Tl2dJacketAtlas");
  double stb = bench_ratio_reporter::time_of(times, "BM_StbJacketAtlas");
  if (ours > 0 && stb > 0)
    std::printf("atlas of %d jackets of %d px, jacket manager / stb: %.2f (time ratio)\n",
                kJackets, kSide, ours / stb);
}

}  // namespace

int main(int argc, char **argv) {
  // The files must exist and g_root be set before the boot, which gets that folder.
  WriteJackets();
  bench_boot_mini(64u << 20, g_root.c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(PrintRatio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The device is released before the core stops, and the folder is deleted last.
  if (Device() != nullptr) Device()->Release();
  kzm_shutdown();
  std::filesystem::remove_all(g_root);
  return 0;
}
