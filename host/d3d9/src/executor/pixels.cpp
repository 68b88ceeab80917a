/*
 * Fills, clears, copies, scales and halves pixels held in plain byte vectors. Each function takes
 * an Image, which gives format, pitch and size, together with the bytes it describes, and keeps
 * nothing between calls. Colours pass between formats as 32-bit ARGB values through ReadArgb and
 * WriteArgb, except in fills and same-format copies, which move finished bytes. Offsets are
 * computed without bounds checks, so callers must pass rectangles that lie inside their images.
 * Block-compressed images are left alone by the fill, stretch and halve functions, since a single
 * pixel has no address there.
 */
#include "executor/pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3d9lite {

// With a pitch of 64 and 4 bytes a pixel, x 3, y 2 is byte 140.
static uint8_t *At(const Image &image, std::vector<uint8_t> &bytes, unsigned x, unsigned y) {
  return bytes.data() + (size_t)y * image.pitch + (size_t)x * image.info->bytes;
}

static uint32_t Get(const Image &image, const std::vector<uint8_t> &bytes, unsigned x, unsigned y) {
  return ReadArgb(image.info->format, bytes.data() + (size_t)y * image.pitch + (size_t)x * image.info->bytes);
}

// Fills the rectangle's rows with one pixel's bytes: the first row from
// the pixel in doubling copies, the others copied whole from the first.
// Every clear of a frame comes here; a copy per pixel cost more than the
// frame's drawing.
static void FillRows(const Image &image, std::vector<uint8_t> &bytes, const RECT &rect, const uint8_t *pixel,
                     size_t size) {
  // Without this an empty rectangle would still get its first pixel written.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  const size_t row = (size_t)(rect.right - rect.left) * size;
  uint8_t *first = At(image, bytes, rect.left, rect.top);
  memcpy(first, pixel, size);
  // A row of five 4-byte pixels grows by 4, 8 and then the last 4 bytes. No copy is longer than
  // what is already done, so source and destination do not overlap.
  for (size_t done = size; done < row; done *= 2) memcpy(first + done, first, std::min(done, row - done));
  for (LONG y = rect.top + 1; y < rect.bottom; y++) memcpy(At(image, bytes, rect.left, y), first, row);
}

void FillPixels(const Image &image, std::vector<uint8_t> &bytes, const RECT &rect, uint32_t argb) {
  if (image.info->block || image.info->depth) return;
  const size_t size = image.info->bytes;
  uint8_t pixel[4];
  // Formats wider than the 4-byte buffer are left unfilled.
  if (size > sizeof pixel) return;
  WriteArgb(image.info->format, pixel, argb);
  FillRows(image, bytes, rect, pixel, size);
}

void ClearDepthPixels(const Image &image, std::vector<uint8_t> &bytes, const RECT &rect, DWORD flags, float z,
                      DWORD stencil) {
  // Depth takes the low 24 bits and stencil the top 8: z 1 gives 0xffffff and 0.5 gives 0x800000.
  // The product is exact in double. z must be within 0 to 1, or its bits would spill into the
  // stencil.
  uint32_t depth = (uint32_t)std::lround((double)z * 0xffffff);
  // Only right and bottom are clipped; left and top must not be negative.
  RECT inside = {rect.left, rect.top, std::min<LONG>(rect.right, (LONG)image.width),
                 std::min<LONG>(rect.bottom, (LONG)image.height)};
  // With both parts cleared nothing of the old word survives, so the rows can be filled like a
  // colour.
  if ((flags & D3DCLEAR_ZBUFFER) && (flags & D3DCLEAR_STENCIL)) {
    const uint32_t word = depth | (stencil & 0xff) << 24;
    uint8_t pixel[4];
    memcpy(pixel, &word, 4);
    FillRows(image, bytes, inside, pixel, 4);
    return;
  }
  // Clearing one part must keep the other, so each word is read, masked and written back: stencil
  // 2 turns 0x05ffffff into 0x02ffffff.
  for (LONG y = inside.top; y < inside.bottom; y++) {
    uint8_t *p = At(image, bytes, inside.left, y);
    for (LONG x = inside.left; x < inside.right; x++, p += image.info->bytes) {
      uint32_t word;
      memcpy(&word, p, 4);
      if (flags & D3DCLEAR_ZBUFFER) word = (word & 0xff000000u) | depth;
      if (flags & D3DCLEAR_STENCIL) word = (word & 0x00ffffffu) | (stencil & 0xff) << 24;
      memcpy(p, &word, 4);
    }
  }
}

// Blends the four bytes separately; with t from 0 to 1 each result lies between its two inputs, so
// none carries into the next. 0 and 255 at 0.5 give 128.
static uint32_t Mix(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float ca = (float)(a >> shift & 0xff), cb = (float)(b >> shift & 0xff);
    out |= (uint32_t)std::lround(ca + (cb - ca) * t) << shift;
  }
  return out;
}

static uint32_t Sample(const Image &src, const std::vector<uint8_t> &bytes, const RECT &from, float u, float v,
                       bool linear) {
  // Pixel centres lie at halves, hence the 0.5 taken off. Shrinking 4 pixels to 2, the first has u
  // 0.25 and fx 0.5: linear mixes pixels 0 and 1 evenly, point takes pixel 1.
  float fx = from.left + u * (from.right - from.left) - 0.5f;
  float fy = from.top + v * (from.bottom - from.top) - 0.5f;
  // Clamped to the source rectangle, not the image, so that pixels beside the rectangle do not
  // bleed in.
  auto clampx = [&](long x) { return (unsigned)(x < from.left ? from.left : x >= from.right ? from.right - 1 : x); };
  auto clampy = [&](long y) { return (unsigned)(y < from.top ? from.top : y >= from.bottom ? from.bottom - 1 : y); };
  if (!linear) return Get(src, bytes, clampx(std::lround(std::floor(fx + 0.5f))), clampy(std::lround(std::floor(fy + 0.5f))));
  // floor, not a cast, keeps the weights within 0 to 1 left of the first centre: fx -0.25 gives x0
  // -1 and tx 0.75, where a cast would give 0 and -0.25.
  long x0 = (long)std::floor(fx), y0 = (long)std::floor(fy);
  float tx = fx - (float)x0, ty = fy - (float)y0;
  uint32_t top = Mix(Get(src, bytes, clampx(x0), clampy(y0)), Get(src, bytes, clampx(x0 + 1), clampy(y0)), tx);
  uint32_t bottom =
      Mix(Get(src, bytes, clampx(x0), clampy(y0 + 1)), Get(src, bytes, clampx(x0 + 1), clampy(y0 + 1)), tx);
  return Mix(top, bottom, ty);
}

// An unscaled copy between two colour images of one format: every colour
// format reads and writes back to the same bytes, so whole rows are copied,
// but for the unused byte of X8R8G8B8, which a written pixel sets. Each
// frame of a camera or movie comes through here.
static void CopyRows(const Image &src, const std::vector<uint8_t> &src_bytes, const RECT &from, const Image &dst,
                     std::vector<uint8_t> &dst_bytes, const RECT &to) {
  const size_t size = dst.info->bytes;
  const size_t row = (size_t)(to.right - to.left) * size;
  for (LONG y = 0; y < to.bottom - to.top; y++) {
    uint8_t *out = At(dst, dst_bytes, to.left, to.top + y);
    memcpy(out, src_bytes.data() + (size_t)(from.top + y) * src.pitch + (size_t)from.left * size, row);
    // The unused byte is the last of each 4: offsets 3, 7, 11 and so on.
    if (dst.info->format == D3DFMT_X8R8G8B8)
      for (size_t x = 3; x < row; x += size) out[x] = 0xff;
  }
}

void StretchPixels(const Image &src, const std::vector<uint8_t> &src_bytes, const RECT &from, const Image &dst,
                   std::vector<uint8_t> &dst_bytes, const RECT &to, D3DTEXTUREFILTERTYPE filter) {
  if (src.info->block || dst.info->block) return;
  LONG w = to.right - to.left, h = to.bottom - to.top;
  bool same_size = w == from.right - from.left && h == from.bottom - from.top;
  // Sharing one FormatInfo entry means sharing a format.
  if (same_size && src.info == dst.info && !dst.info->depth) {
    // A negative width would turn into a huge row size in CopyRows.
    if (w > 0 && h > 0) CopyRows(src, src_bytes, from, dst, dst_bytes, to);
    return;
  }
  for (LONG y = 0; y < h; y++)
    for (LONG x = 0; x < w; x++) {
      // Equal sizes with different formats need only conversion, pixel for pixel. Otherwise the
      // destination pixel's centre is mapped into the source; filters other than linear sample as
      // point.
      uint32_t c = same_size ? Get(src, src_bytes, from.left + x, from.top + y)
                             : Sample(src, src_bytes, from, (x + 0.5f) / w, (y + 0.5f) / h, filter == D3DTEXF_LINEAR);
      WriteArgb(dst.info->format, At(dst, dst_bytes, to.left + x, to.top + y), c);
    }
}

void HalvePixels(const Image &src, const std::vector<uint8_t> &src_bytes, const Image &dst,
                 std::vector<uint8_t> &dst_bytes) {
  if (src.info->block) return;
  for (unsigned y = 0; y < dst.height; y++)
    for (unsigned x = 0; x < dst.width; x++) {
      // A source side of 1 uses its only column or row twice, so the average still has four terms.
      // From 5 columns to 2, pairs 0-1 and 2-3 are used and column 4 is not.
      unsigned x0 = x * 2 < src.width ? x * 2 : src.width - 1, y0 = y * 2 < src.height ? y * 2 : src.height - 1;
      unsigned x1 = x0 + 1 < src.width ? x0 + 1 : x0, y1 = y0 + 1 < src.height ? y0 + 1 : y0;
      uint32_t c[4] = {Get(src, src_bytes, x0, y0), Get(src, src_bytes, x1, y0), Get(src, src_bytes, x0, y1),
                       Get(src, src_bytes, x1, y1)};
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 0;
        for (uint32_t v : c) sum += v >> shift & 0xff;
        // Adding 2 rounds to nearest: a sum of 1 gives 0, and 2 gives 1. The largest sum, 1020,
        // gives 255, so no byte overflows into the next.
        out |= ((sum + 2) / 4) << shift;
      }
      WriteArgb(dst.info->format, At(dst, dst_bytes, x, y), out);
    }
}

}  // namespace d3d9lite
