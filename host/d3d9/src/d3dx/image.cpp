/*
 * Resamples 32-bit pixel images on the CPU, working on the four 8-bit channels of a word
 * separately and alike. ResizeImage picks a method from the filter and the two sizes: copy,
 * nearest pixel, the Box mean, or Bilinear. HalveImage shrinks through Average, and ApplyColorKey
 * edits pixels in place. Pixels are read through ArgbImage::At, which checks no range, so
 * coordinates are clamped or derived to stay inside the source.
 */
#include "d3dx/image.h"

#include <cmath>

namespace d3d9lite {

static uint32_t Average(const uint32_t *c, unsigned n) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = 0;
    for (unsigned i = 0; i < n; i++) sum += c[i] >> shift & 0xff;
    // Adding n / 2 rounds to nearest: bytes 1, 2, 2, 2 sum to 7, and (7 + 2) / 4 gives 2 where
    // plain division gives 1.
    out |= ((sum + n / 2) / n) << shift;
  }
  return out;
}

static uint32_t Lerp(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float ca = (float)(a >> shift & 0xff), cb = (float)(b >> shift & 0xff);
    out |= (uint32_t)std::lround(ca + (cb - ca) * t) << shift;
  }
  return out;
}

static uint32_t Bilinear(const ArgbImage &image, float fx, float fy) {
  // Clamping repeats the edge pixels, so a sample left of column 0 blends that column with itself.
  // The source needs at least one pixel on each side.
  auto cx = [&](long x) { return (unsigned)(x < 0 ? 0 : x >= (long)image.width ? image.width - 1 : x); };
  auto cy = [&](long y) { return (unsigned)(y < 0 ? 0 : y >= (long)image.height ? image.height - 1 : y); };
  long x0 = (long)std::floor(fx), y0 = (long)std::floor(fy);
  float tx = fx - (float)x0, ty = fy - (float)y0;
  uint32_t top = Lerp(image.At(cx(x0), cy(y0)), image.At(cx(x0 + 1), cy(y0)), tx);
  uint32_t bottom = Lerp(image.At(cx(x0), cy(y0 + 1)), image.At(cx(x0 + 1), cy(y0 + 1)), tx);
  return Lerp(top, bottom, ty);
}

// Mean of the source pixels under one destination pixel.
static uint32_t Box(const ArgbImage &image, unsigned x, unsigned y, unsigned width, unsigned height) {
  // The 64-bit products cannot overflow. Shrinking 5 columns to 2, x = 0 covers columns 0 to 1 and
  // x = 1 covers 2 to 4, so each column counts once.
  unsigned x0 = (unsigned)((uint64_t)x * image.width / width), x1 = (unsigned)((uint64_t)(x + 1) * image.width / width);
  unsigned y0 = (unsigned)((uint64_t)y * image.height / height);
  unsigned y1 = (unsigned)((uint64_t)(y + 1) * image.height / height);
  if (x1 <= x0) x1 = x0 + 1;
  if (y1 <= y0) y1 = y0 + 1;
  uint64_t sums[4] = {};
  for (unsigned sy = y0; sy < y1; sy++)
    for (unsigned sx = x0; sx < x1; sx++) {
      uint32_t c = image.At(sx, sy);
      for (int k = 0; k < 4; k++) sums[k] += c >> (k * 8) & 0xff;
    }
  uint64_t n = (uint64_t)(x1 - x0) * (y1 - y0);
  uint32_t out = 0;
  for (int k = 0; k < 4; k++) out |= (uint32_t)((sums[k] + n / 2) / n) << (k * 8);
  return out;
}

ArgbImage ResizeImage(const ArgbImage &image, unsigned width, unsigned height, DWORD filter) {
  ArgbImage out;
  out.width = width;
  out.height = height;
  out.pixels.assign((size_t)width * height, 0);
  // D3DX_DEFAULT has all bits set, so it is tested before the mask. The mask drops the flag bits
  // above the low byte, such as mirroring and dithering.
  DWORD kind = filter == D3DX_DEFAULT ? D3DX_FILTER_TRIANGLE : filter & 0xff;
  bool same = width == image.width && height == image.height;
  // Both sides must fit: growing one side while shrinking the other goes to Bilinear.
  bool shrink = width <= image.width && height <= image.height;
  for (unsigned y = 0; y < height; y++)
    for (unsigned x = 0; x < width; x++) {
      uint32_t &c = out.pixels[(size_t)y * width + x];
      if (kind == D3DX_FILTER_NONE) {
        if (x < image.width && y < image.height) c = image.At(x, y);
      } else if (same) {
        c = image.At(x, y);
      } else if (kind == D3DX_FILTER_POINT) {
        c = image.At((unsigned)((uint64_t)x * image.width / width), (unsigned)((uint64_t)y * image.height / height));
      } else if (shrink) {
        c = Box(image, x, y, width, height);
      } else {
        // The half-pixel shifts line up pixel centres: from 2 columns to 4, x = 0 samples at -0.25
        // and x = 1 at 0.25.
        c = Bilinear(image, (x + 0.5f) * image.width / width - 0.5f, (y + 0.5f) * image.height / height - 0.5f);
      }
    }
  return out;
}

ArgbImage HalveImage(const ArgbImage &image) {
  ArgbImage out;
  out.width = image.width > 1 ? image.width / 2 : 1;
  out.height = image.height > 1 ? image.height / 2 : 1;
  out.pixels.resize((size_t)out.width * out.height);
  for (unsigned y = 0; y < out.height; y++)
    for (unsigned x = 0; x < out.width; x++) {
      // A side of 1 stays 1, and its single column or row is then counted twice in the mean.
      unsigned x0 = x * 2 < image.width ? x * 2 : image.width - 1, y0 = y * 2 < image.height ? y * 2 : image.height - 1;
      unsigned x1 = x0 + 1 < image.width ? x0 + 1 : x0, y1 = y0 + 1 < image.height ? y0 + 1 : y0;
      uint32_t c[4] = {image.At(x0, y0), image.At(x1, y0), image.At(x0, y1), image.At(x1, y1)};
      out.pixels[(size_t)y * out.width + x] = Average(c, 4);
    }
  return out;
}

void ApplyColorKey(ArgbImage &image, D3DCOLOR key) {
  // Key 0 means no keying. Otherwise the whole word must match, alpha included: key 0xFF000000
  // clears opaque black but leaves 0x80000000.
  if (key == 0) return;
  for (uint32_t &c : image.pixels)
    if (c == key) c = 0;
}

}  // namespace d3d9lite
