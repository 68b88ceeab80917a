// Moving helper images into and out of surface shadows. DXT blocks are
// made by the stb block compressor, in its normal mode.
#include <cstring>

#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

#include "core/device.h"
#include "d3dx/image.h"
#include "resources/resources.h"

namespace d3d9lite {

static bool RectFits(const RECT &r, const Surface &s) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && (UINT)r.right <= s.desc().Width &&
         (UINT)r.bottom <= s.desc().Height;
}

// One 4x4 block of the image in RGBA byte order, edges repeated.
static void GatherBlock(const ArgbImage &image, unsigned bx, unsigned by, uint8_t rgba[64]) {
  for (unsigned y = 0; y < 4; y++)
    for (unsigned x = 0; x < 4; x++) {
      unsigned sx = bx + x < image.width ? bx + x : image.width - 1;
      unsigned sy = by + y < image.height ? by + y : image.height - 1;
      uint32_t c = image.At(sx, sy);
      uint8_t *p = rgba + (y * 4 + x) * 4;
      p[0] = (uint8_t)(c >> 16);
      p[1] = (uint8_t)(c >> 8);
      p[2] = (uint8_t)c;
      p[3] = (uint8_t)(c >> 24);
    }
}

static void WriteBlocks(const Image &layout, std::vector<uint8_t> &bytes, const RECT &rect, const ArgbImage &image) {
  bool alpha = layout.info->format == D3DFMT_DXT5;
  uint8_t rgba[64];
  for (unsigned by = 0; by < image.height; by += 4)
    for (unsigned bx = 0; bx < image.width; bx += 4) {
      GatherBlock(image, bx, by, rgba);
      size_t row = (rect.top + by) / 4, column = (rect.left + bx) / 4;
      stb_compress_dxt_block(bytes.data() + row * layout.pitch + column * layout.info->bytes, rgba, alpha ? 1 : 0,
                             STB_DXT_NORMAL);
    }
}

HRESULT WriteSurface(Surface &surface, const RECT &rect, const ArgbImage &image) {
  const Image &layout = surface.image();
  if (!RectFits(rect, surface) || layout.info->depth) return D3DERR_INVALIDCALL;
  if ((unsigned)(rect.right - rect.left) != image.width || (unsigned)(rect.bottom - rect.top) != image.height)
    return D3DERR_INVALIDCALL;
  if (layout.info->block && (rect.left % 4 || rect.top % 4 ||
                             (rect.right % 4 && (UINT)rect.right != layout.width) ||
                             (rect.bottom % 4 && (UINT)rect.bottom != layout.height)))
    return D3DERR_INVALIDCALL;
  {
    std::lock_guard<std::mutex> lock(surface.shadow().mutex);
    std::vector<uint8_t> &bytes = surface.shadow().bytes;
    if (layout.info->block) {
      WriteBlocks(layout, bytes, rect, image);
    } else if (layout.info->format == D3DFMT_A8R8G8B8) {
      for (unsigned y = 0; y < image.height; y++)
        memcpy(bytes.data() + (size_t)(rect.top + y) * layout.pitch + (size_t)rect.left * 4,
               &image.pixels[(size_t)y * image.width], (size_t)image.width * 4);
    } else {
      for (unsigned y = 0; y < image.height; y++)
        for (unsigned x = 0; x < image.width; x++)
          WriteArgb(layout.info->format,
                    bytes.data() + (size_t)(rect.top + y) * layout.pitch + (size_t)(rect.left + x) * layout.info->bytes,
                    image.At(x, y));
    }
  }
  surface.device()->ShadowWritten(surface);
  return D3D_OK;
}

static uint32_t Expand565(uint32_t c) {
  uint32_t r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
  return 0xff000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

static uint32_t MixColour(uint32_t a, uint32_t b, unsigned wa, unsigned wb) {
  uint32_t out = 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (((a >> shift & 0xff) * wa + (b >> shift & 0xff) * wb) / (wa + wb)) << shift;
  return out;
}

// The 16 colours of one DXT1 or DXT5 block, row by row.
static void DecodeBlock(D3DFORMAT format, const uint8_t *block, uint32_t out[16]) {
  uint8_t alphas[16];
  memset(alphas, 0xff, sizeof alphas);
  if (format == D3DFMT_DXT5) {
    unsigned a0 = block[0], a1 = block[1], table[8] = {a0, a1};
    for (unsigned i = 2; i < 8; i++)
      table[i] = a0 > a1 ? ((8 - i) * a0 + (i - 1) * a1) / 7
                 : i < 6 ? ((6 - i) * a0 + (i - 1) * a1) / 5
                         : (i == 6 ? 0 : 255);
    uint64_t bits = 0;
    for (int i = 0; i < 6; i++) bits |= (uint64_t)block[2 + i] << (8 * i);
    for (int i = 0; i < 16; i++) alphas[i] = (uint8_t)table[bits >> (3 * i) & 7];
    block += 8;
  }
  uint32_t c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
  uint32_t colours[4] = {Expand565(c0), Expand565(c1)};
  bool four = c0 > c1 || format == D3DFMT_DXT5;
  colours[2] = four ? MixColour(colours[0], colours[1], 2, 1) : MixColour(colours[0], colours[1], 1, 1);
  colours[3] = four ? MixColour(colours[0], colours[1], 1, 2) : 0;
  uint32_t indices = block[4] | block[5] << 8 | block[6] << 16 | (uint32_t)block[7] << 24;
  for (int i = 0; i < 16; i++) {
    uint32_t c = colours[indices >> (2 * i) & 3];
    out[i] = (c & 0x00ffffffu) | (uint32_t)(c >> 24 ? alphas[i] : 0) << 24;
  }
}

static void ReadBlocks(const Image &layout, const std::vector<uint8_t> &bytes, const RECT &rect, ArgbImage *image) {
  uint32_t colours[16];
  for (unsigned by = 0; by < image->height; by += 4)
    for (unsigned bx = 0; bx < image->width; bx += 4) {
      size_t row = (rect.top + by) / 4, column = (rect.left + bx) / 4;
      DecodeBlock(layout.info->format, bytes.data() + row * layout.pitch + column * layout.info->bytes, colours);
      for (unsigned k = 0; k < 16; k++)
        if (bx + k % 4 < image->width && by + k / 4 < image->height)
          image->pixels[(size_t)(by + k / 4) * image->width + bx + k % 4] = colours[k];
    }
}

HRESULT ReadSurface(Surface &surface, const RECT &rect, ArgbImage *image) {
  const Image &layout = surface.image();
  if (!RectFits(rect, surface) || layout.info->depth) return D3DERR_INVALIDCALL;
  if (layout.info->block && (rect.left % 4 || rect.top % 4)) return D3DERR_INVALIDCALL;
  image->width = rect.right - rect.left;
  image->height = rect.bottom - rect.top;
  image->pixels.resize((size_t)image->width * image->height);
  std::lock_guard<std::mutex> lock(surface.shadow().mutex);
  const std::vector<uint8_t> &bytes = surface.shadow().bytes;
  if (layout.info->block) {
    ReadBlocks(layout, bytes, rect, image);
    return D3D_OK;
  }
  for (unsigned y = 0; y < image->height; y++)
    for (unsigned x = 0; x < image->width; x++)
      image->pixels[(size_t)y * image->width + x] = ReadArgb(
          layout.info->format,
          bytes.data() + (size_t)(rect.top + y) * layout.pitch + (size_t)(rect.left + x) * layout.info->bytes);
  return D3D_OK;
}

}  // namespace d3d9lite
