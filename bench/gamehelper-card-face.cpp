// The card face's portrait-to-print conversion (712 x 1072 BGRA bitmap,
// bottom row first, to the 1072 x 712 BGR print image, row-major transpose)
// with the grey histogram of the overcoat mask, beside pixman compositing
// the same bitmap into a 24-bit image through a 90° transform.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench-ratio.h"
#include "gamehelper-card-face.h"

namespace {

constexpr size_t kPixelOffset = 54;
constexpr int kStride = kCardFaceWidth * 4;

std::vector<uint8_t> g_bitmap;

void make_bitmap() {
  g_bitmap.assign(kPixelOffset + (size_t)kStride * kCardFaceHeight, 0);
  auto put16 = [](size_t at, uint16_t v) { std::memcpy(&g_bitmap[at], &v, 2); };
  auto put32 = [](size_t at, uint32_t v) { std::memcpy(&g_bitmap[at], &v, 4); };
  put16(0, 0x4d42);
  put32(2, (uint32_t)g_bitmap.size());
  put32(10, (uint32_t)kPixelOffset);
  put32(14, 40);
  put32(18, kCardFaceWidth);
  put32(22, kCardFaceHeight);
  put16(26, 1);
  put16(28, 32);
  for (size_t i = kPixelOffset; i < g_bitmap.size(); ++i) g_bitmap[i] = (uint8_t)(i * 2654435761u >> 13);
}

void BM_CardFaceConversion(benchmark::State &state) {
  std::vector<uint8_t> image(kPrintImageBytes);
  CardFaceGrey grey;
  for (auto _ : state) {
    if (!ConvertCardFaceBitmap(g_bitmap.data(), g_bitmap.size(), image.data(), &grey)) {
      state.SkipWithError("bitmap refused");
      return;
    }
    benchmark::DoNotOptimize(image.data());
    benchmark::DoNotOptimize(grey.histogram);
  }
}
BENCHMARK(BM_CardFaceConversion)->Unit(benchmark::kMillisecond);

void BM_PixmanRotate(benchmark::State &state) {
  // The bitmap's last row is the face's top: a negative stride walks it
  // top down, as the conversion does.
  uint32_t *top = (uint32_t *)(g_bitmap.data() + kPixelOffset + (size_t)kStride * (kCardFaceHeight - 1));
  pixman_image_t *src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCardFaceWidth, kCardFaceHeight, top, -kStride);
  std::vector<uint32_t> out((size_t)kPrintImageBytes / 4 + 1);
  int out_stride = (kCardFaceHeight * 3 + 3) & ~3;
  pixman_image_t *dst =
      pixman_image_create_bits(PIXMAN_r8g8b8, kCardFaceHeight, kCardFaceWidth, out.data(), out_stride);
  pixman_transform_t swap;
  pixman_transform_init_identity(&swap);
  swap.matrix[0][0] = swap.matrix[1][1] = 0;
  swap.matrix[0][1] = swap.matrix[1][0] = pixman_fixed_1;
  pixman_image_set_transform(src, &swap);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kCardFaceHeight,
                             kCardFaceWidth);
    benchmark::DoNotOptimize(out.data());
  }
  pixman_image_unref(dst);
  pixman_image_unref(src);
}
BENCHMARK(BM_PixmanRotate)->Unit(benchmark::kMillisecond);

void PrintRatio(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_CardFaceConversion");
  double pixman = bench_ratio_reporter::time_of(times, "BM_PixmanRotate");
  if (ours > 0 && pixman > 0)
    std::printf("card face: conversion %.3f ms/card, pixman %.3f ms/card, conversion / pixman: %.2f\n",
                ours, pixman, ours / pixman);
}

}  // namespace

int main(int argc, char **argv) {
  make_bitmap();
  benchmark::Initialize(&argc, argv);
  bench_ratio_reporter reporter(PrintRatio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
