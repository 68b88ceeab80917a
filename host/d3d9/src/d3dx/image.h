// Images in 0xAARRGGBB words, the helpers' working form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3d9lite/d3dx9.h"

namespace d3d9lite {

class Surface;

struct ArgbImage {
  unsigned width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(unsigned x, unsigned y) const { return pixels[(size_t)y * width + x]; }
};

constexpr unsigned kMaxImageSide = 8192;

// PNG bytes to an image; info gets the file's facts. Sides over 8192 and
// anything that is not a whole PNG are D3DXERR_INVALIDDATA.
HRESULT DecodePng(const void *data, size_t size, ArgbImage *image, D3DXIMAGE_INFO *info);
// An image to the bytes of an 8-bit RGBA PNG file.
HRESULT EncodePng(const ArgbImage &image, std::vector<uint8_t> *out);

// `image` made `width` x `height` by a D3DX filter: NONE puts it top-left
// over zeros, POINT takes the nearest pixel, the others average.
ArgbImage ResizeImage(const ArgbImage &image, unsigned width, unsigned height, DWORD filter);
ArgbImage HalveImage(const ArgbImage &image);
void ApplyColorKey(ArgbImage &image, D3DCOLOR key);

// Writes `image` into `rect` of the surface's shadow in its format (DXT
// blocks through the block compressor) and marks its texture for upload.
HRESULT WriteSurface(Surface &surface, const RECT &rect, const ArgbImage &image);
// The pixels of `rect` of a surface; compressed rectangles start on a block.
HRESULT ReadSurface(Surface &surface, const RECT &rect, ArgbImage *image);

}  // namespace d3d9lite
