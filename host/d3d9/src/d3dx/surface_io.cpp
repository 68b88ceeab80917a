// Moving helper images into and out of surface shadows. DXT blocks are
// made by the stb block compressor, in its normal mode.
#include <cstring>

#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

#include "core/device.h"
#include "core/dxt.h"
#include "d3dx/image.h"
#include "resources/resources.h"

namespace d3d9lite {

// Empty and inverted rectangles fail too. The sign checks on left and top, with right above left
// and bottom above top, make the casts to UINT harmless. On a 64x64 surface {60, 60, 64, 64} fits
// and {60, 60, 65, 64} does not.
static bool RectFits(const RECT &r, const Surface &s) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && (UINT)r.right <= s.desc().Width &&
         (UINT)r.bottom <= s.desc().Height;
}

// One 4x4 block of the image in RGBA byte order, edges repeated.
static void GatherBlock(const ArgbImage &image, unsigned bx, unsigned by, uint8_t rgba[64]) {
  for (unsigned y = 0; y < 4; y++)
    for (unsigned x = 0; x < 4; x++) {
      // Clamping fills a block that hangs over the edge: in an image 6 wide the block at bx 4
      // takes columns 4, 5, 5, 5.
      unsigned sx = bx + x < image.width ? bx + x : image.width - 1;
      unsigned sy = by + y < image.height ? by + y : image.height - 1;
      uint32_t c = image.At(sx, sy);
      uint8_t *p = rgba + (y * 4 + x) * 4;
      // At gives alpha in the top byte and blue in the lowest, while stb wants R, G, B, A in
      // memory order.
      p[0] = (uint8_t)(c >> 16);
      p[1] = (uint8_t)(c >> 8);
      p[2] = (uint8_t)c;
      p[3] = (uint8_t)(c >> 24);
    }
}

// The rectangle's corner must lie on a block boundary, which WriteSurface checks before coming
// here; a patch starts at 0, 0.
static void WriteBlocks(const Image &layout, std::vector<uint8_t> &bytes, const RECT &rect, const ArgbImage &image) {
  // With alpha stb writes 16 bytes, an alpha block and then a colour block; without it only the 8
  // colour bytes.
  bool alpha = layout.info->format == D3DFMT_DXT5;
  uint8_t rgba[64];
  for (unsigned by = 0; by < image.height; by += 4)
    for (unsigned bx = 0; bx < image.width; bx += 4) {
      GatherBlock(image, bx, by, rgba);
      // For a block format the pitch spans one row of blocks. With rect.left 8 and bx 4 the column
      // is 3, so 16-byte blocks put it 48 bytes into the row.
      size_t row = (rect.top + by) / 4, column = (rect.left + bx) / 4;
      stb_compress_dxt_block(bytes.data() + row * layout.pitch + column * layout.info->bytes, rgba, alpha ? 1 : 0,
                             STB_DXT_NORMAL);
    }
}

// Checks nothing itself. Only the rectangle's left and top are used; the extent comes from the
// image, so both must agree and fit the layout.
static void WritePixels(const Image &layout, std::vector<uint8_t> &bytes, const RECT &rect, const ArgbImage &image) {
  if (layout.info->block) {
    WriteBlocks(layout, bytes, rect, image);
  } else if (layout.info->format == D3DFMT_A8R8G8B8) {
    // The image's 32-bit pixels already have this format's bytes, so whole rows are copied without
    // converting.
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

// A dropped shadow takes the rectangle as a patch of its own rows.
static void WritePatch(Shadow &shadow, const Image &layout, const RECT &rect, const ArgbImage &image) {
  // The patch gets a layout of its own, as big as the image, and is written from 0, 0. Its pitch
  // is stored with the rows because it can differ from the surface's; rect keeps the place where
  // they belong. The caller holds the shadow's mutex.
  Image part = MakeImage(*layout.info, image.width, image.height);
  Patch patch{rect, part.pitch, std::vector<uint8_t>(part.Size())};
  WritePixels(part, patch.rows, RECT{0, 0, (LONG)image.width, (LONG)image.height}, image);
  shadow.patches.push_back(std::move(patch));
}

// All checks come before the lock, so a refused call leaves the shadow and its patches as they
// were.
HRESULT WriteSurface(Surface &surface, const RECT &rect, const ArgbImage &image) {
  const Image &layout = surface.image();
  if (!RectFits(rect, surface) || layout.info->depth) return D3DERR_INVALIDCALL;
  // Nothing is scaled here: the caller resizes the image to the rectangle first.
  if ((unsigned)(rect.right - rect.left) != image.width || (unsigned)(rect.bottom - rect.top) != image.height)
    return D3DERR_INVALIDCALL;
  // A right or bottom edge off the block grid is accepted only at the surface's own edge. On a
  // 10x10 surface {8, 8, 10, 10} passes, but {4, 4, 6, 8} would overwrite half a block of other
  // pixels and is refused.
  if (layout.info->block && (rect.left % 4 || rect.top % 4 ||
                             (rect.right % 4 && (UINT)rect.right != layout.width) ||
                             (rect.bottom % 4 && (UINT)rect.bottom != layout.height)))
    return D3DERR_INVALIDCALL;
  {
    // A target texture's picture may live with the executor: the
    // rectangle also goes as a patch, to land on it rather than the
    // shadow's stale rest.
    std::lock_guard<std::mutex> lock(surface.shadow().mutex);
    if (!surface.shadow().dropped) WritePixels(layout, surface.shadow().bytes, rect, image);
    if (surface.shadow().dropped || (surface.IsRenderTarget() && surface.parent()))
      WritePatch(surface.shadow(), layout, rect, image);
  }
  // The shadow's mutex is not recursive and has been released by now, so this call may take it.
  surface.device()->ShadowWritten(surface);
  return D3D_OK;
}

// Decodes whole blocks and keeps just the pixels inside the image.
static void ReadBlocks(const Image &layout, const std::vector<uint8_t> &bytes, const RECT &rect, ArgbImage *image) {
  uint32_t colours[16];
  for (unsigned by = 0; by < image->height; by += 4)
    for (unsigned bx = 0; bx < image->width; bx += 4) {
      size_t row = (rect.top + by) / 4, column = (rect.left + bx) / 4;
      DecodeDxtBlock(layout.info->format, bytes.data() + row * layout.pitch + column * layout.info->bytes, colours);
      // k runs along the rows of the block: k 6 is x 2, y 1. With an image 6 wide, the block at bx
      // 4 keeps only its first two columns.
      for (unsigned k = 0; k < 16; k++)
        if (bx + k % 4 < image->width && by + k / 4 < image->height)
          image->pixels[(size_t)(by + k / 4) * image->width + bx + k % 4] = colours[k];
    }
}

HRESULT ReadSurface(Surface &surface, const RECT &rect, ArgbImage *image) {
  const Image &layout = surface.image();
  if (!RectFits(rect, surface) || layout.info->depth) return D3DERR_INVALIDCALL;
  // Unlike in WriteSurface, right and bottom may fall inside a block, since the surplus pixels are
  // dropped after decoding.
  if (layout.info->block && (rect.left % 4 || rect.top % 4)) return D3DERR_INVALIDCALL;
  image->width = rect.right - rect.left;
  image->height = rect.bottom - rect.top;
  // The image is resized before the dropped check below, so on that failure it has its new size
  // but no pixels from the surface. Callers must go by the result.
  image->pixels.resize((size_t)image->width * image->height);
  std::lock_guard<std::mutex> lock(surface.shadow().mutex);
  // Like the platform's, such a surface cannot be read by the CPU.
  if (surface.shadow().dropped) return D3DERR_INVALIDCALL;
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
