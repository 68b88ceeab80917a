// Jacket pictures and compressed thumbnail pages through the graphics
// layer's helpers, beside stb_image and libspng (PNG decoding) and
// libsquish (DXT1 compression). Each layer benchmark also reports how many
// times the rivals' time it took ("x_<rival>"), and the page benchmarks the
// root-mean-square error of the compressed page against its source.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#include <squish.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "d3d9lite/d3dx9.h"
#include "d3d9lite/host_device.h"
#include "resources/resources.h"

namespace {

// A picture with smooth areas and fine detail, like cover art.
std::vector<uint8_t> Picture(unsigned side) {
  std::vector<uint8_t> rgba((size_t)side * side * 4);
  for (unsigned y = 0; y < side; y++)
    for (unsigned x = 0; x < side; x++) {
      uint8_t *p = &rgba[((size_t)y * side + x) * 4];
      // Red is a smooth ramp from left to right, reaching 252 at the last column of a 108-pixel
      // picture. Green waves between 28 and 228, so it never leaves the byte range. Blue is masked
      // to a byte and wraps around, which gives the hard fine detail. Alpha is opaque everywhere.
      p[0] = (uint8_t)(x * 255 / side);
      p[1] = (uint8_t)(128 + 100 * std::sin(x * 0.05) * std::cos(y * 0.07));
      p[2] = (uint8_t)((x * y / 7 + (x ^ y)) & 0xff);
      p[3] = 0xff;
    }
  return rgba;
}

std::vector<uint8_t> EncodePng(unsigned side) {
  std::vector<uint8_t> rgba = Picture(side);
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = side;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only works out the size. The second call writes into a buffer of
  // that size and sets size to the bytes really used.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// Made on the first call and shared by all benchmarks for the rest of the process; it is never
// released.
IDirect3DDevice9 *Device() {
  static IDirect3DDevice9 *device = [] {
    IDirect3DDevice9 *made = nullptr;
    d3d9lite::CreateDevice(d3d9lite::DeviceConfig(), &made);
    return made;
  }();
  return device;
}

bool LayerDecode(const std::vector<uint8_t> &png) {
  IDirect3DTexture9 *texture = nullptr;
  // The NONPOW2 sizes keep the picture's own dimensions, where the plain default would round 108
  // up to 128. A single mip level is asked for, so no smaller copies are made. The time of this
  // call therefore covers decoding plus creating the texture.
  HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(Device(), png.data(), (UINT)png.size(), D3DX_DEFAULT_NONPOW2,
                                      D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                      D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
  if (texture) texture->Release();
  return SUCCEEDED(hr);
}

void StbDecode(const std::vector<uint8_t> &png) {
  int w, h, n;
  // The 4 forces RGBA output whatever the file holds, the same layout libspng is asked for.
  stbi_uc *pixels = stbi_load_from_memory(png.data(), (int)png.size(), &w, &h, &n, 4);
  benchmark::DoNotOptimize(pixels);
  stbi_image_free(pixels);
}

void SpngDecode(const std::vector<uint8_t> &png) {
  spng_ctx *ctx = spng_ctx_new(0);
  // The order is fixed: the context needs its data before it can tell the decoded size, and the
  // size is needed to allocate the output.
  spng_set_png_buffer(ctx, png.data(), png.size());
  size_t size = 0;
  spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
  std::vector<uint8_t> out(size);
  spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, 0);
  benchmark::DoNotOptimize(out.data());
  spng_ctx_free(ctx);
}

// Mean seconds of `run` over a fixed number of rounds.
double MeanSeconds(const std::function<void()> &run, int rounds) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; i++) run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_JacketLayer(benchmark::State &state) {
  std::vector<uint8_t> png = EncodePng((unsigned)state.range(0));
  // Besides checking that the picture is accepted, this first decode creates the shared device, so
  // that cost stays out of the timed loop.
  if (!LayerDecode(png)) {
    state.SkipWithError("the layer refused the picture");
    return;
  }
  for (auto _ : state) LayerDecode(png);
  int rounds = 20;
  // The ratios come from extra rounds outside the timed loop, run one after another in this
  // process. 3 ms for the layer against 2 ms for a rival gives 1.5, so above 1 the layer is
  // slower.
  double layer = MeanSeconds([&] { LayerDecode(png); }, rounds);
  state.counters["x_stb_image"] = layer / MeanSeconds([&] { StbDecode(png); }, rounds);
  state.counters["x_spng"] = layer / MeanSeconds([&] { SpngDecode(png); }, rounds);
  // An item is a pixel: a side of 300 counts 90000 per iteration. This lets the three sizes be
  // compared.
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_JacketStbImage(benchmark::State &state) {
  std::vector<uint8_t> png = EncodePng((unsigned)state.range(0));
  for (auto _ : state) StbDecode(png);
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_JacketSpng(benchmark::State &state) {
  std::vector<uint8_t> png = EncodePng((unsigned)state.range(0));
  for (auto _ : state) SpngDecode(png);
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

BENCHMARK(BM_JacketLayer)->Arg(108)->Arg(300)->Arg(676)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JacketStbImage)->Arg(108)->Arg(300)->Arg(676)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JacketSpng)->Arg(108)->Arg(300)->Arg(676)->Unit(benchmark::kMicrosecond);

// The thumbnail page: 1024 x 1024, nine rows of nine 108-pixel jackets.
constexpr unsigned kPage = 1024;

std::vector<uint8_t> PagePixels() {
  // Starts as all zeros. Nine jackets of 108 pixels cover 972, so a strip of 52 pixels at the
  // right and bottom stays transparent black.
  std::vector<uint8_t> jacket = Picture(108), page((size_t)kPage * kPage * 4, 0);
  for (unsigned cell = 0; cell < 81; cell++)
    for (unsigned y = 0; y < 108; y++) {
      // Cells are numbered row by row: cell 80 lies in column 8 and row 8, so it begins at 864,
      // 864 and ends at 971, 971.
      unsigned px = cell % 9 * 108, py = cell / 9 * 108 + y;
      memcpy(&page[((size_t)py * kPage + px) * 4], &jacket[(size_t)y * 108 * 4], 108 * 4);
    }
  return page;
}

double Rmse(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); i++)
    if (i % 4 != 3) sum += (double)(a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / (a.size() / 4 * 3));
}

// Expects a full page of blocks: DXT1 stores 4 x 4 pixels in 8 bytes, so 1024 x 1024 pixels take
// 524288 bytes.
std::vector<uint8_t> DecodeDxt1(const void *blocks) {
  std::vector<uint8_t> rgba((size_t)kPage * kPage * 4);
  squish::DecompressImage(rgba.data(), kPage, kPage, blocks, squish::kDxt1);
  return rgba;
}

void BM_PageLayer(benchmark::State &state) {
  std::vector<uint8_t> rgba = PagePixels();
  IDirect3DDevice9 *device = Device();
  IDirect3DSurface9 *page = nullptr;
  // The TRUE makes the render target lockable, which the direct fill below needs.
  device->CreateRenderTarget(kPage, kPage, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &page, nullptr);
  D3DLOCKED_RECT locked;
  page->LockRect(&locked, nullptr, 0);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    uint8_t *p = static_cast<uint8_t *>(locked.pBits) + i;
    // Red and blue change places: a little-endian A8R8G8B8 pixel lies in memory as blue, green,
    // red, alpha, while the source is red first.
    p[0] = rgba[i + 2];
    p[1] = rgba[i + 1];
    p[2] = rgba[i];
    p[3] = rgba[i + 3];
  }
  page->UnlockRect();
  IDirect3DTexture9 *texture = nullptr;
  device->CreateTexture(kPage, kPage, 1, 0, D3DFMT_DXT1, D3DPOOL_DEFAULT, &texture, nullptr);
  IDirect3DSurface9 *level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  // Compression happens inside this copy, because the source surface is plain ARGB and the target
  // level is DXT1. The result is returned so that the first run can be checked.
  auto compress = [&] {
    return D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, page, nullptr, nullptr, D3DX_DEFAULT, 0);
  };
  if (FAILED(compress())) state.SkipWithError("the layer refused the page");
  for (auto _ : state) compress();
  std::vector<uint8_t> squished(squish::GetStorageRequirements(kPage, kPage, squish::kDxt1));
  auto rival = [&] { squish::CompressImage(rgba.data(), kPage, kPage, squished.data(), squish::kDxt1); };
  // Three rounds per side, far fewer than for the jackets, as one page has over a million pixels.
  state.counters["x_squish"] = MeanSeconds(compress, 3) / MeanSeconds(rival, 3);
  // Reads the compressed blocks from the layer's own copy of the level. Both pages go through the
  // same squish decoder, so a difference between the two errors comes from the compressors alone.
  state.counters["rmse"] = Rmse(rgba, DecodeDxt1(d3d9lite::AsTexture(texture)->level(0).shadow().bytes.data()));
  state.counters["rmse_squish"] = Rmse(rgba, DecodeDxt1(squished.data()));
  state.SetItemsProcessed(state.iterations() * kPage * kPage);
  level->Release();
  texture->Release();
  page->Release();
}

void BM_PageSquish(benchmark::State &state) {
  std::vector<uint8_t> rgba = PagePixels();
  std::vector<uint8_t> blocks(squish::GetStorageRequirements(kPage, kPage, squish::kDxt1));
  for (auto _ : state) squish::CompressImage(rgba.data(), kPage, kPage, blocks.data(), squish::kDxt1);
  // Measured after the loop on the blocks of the last run, so decoding and comparing add nothing
  // to the time.
  state.counters["rmse"] = Rmse(rgba, DecodeDxt1(blocks.data()));
  state.SetItemsProcessed(state.iterations() * kPage * kPage);
}

BENCHMARK(BM_PageLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSquish)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
