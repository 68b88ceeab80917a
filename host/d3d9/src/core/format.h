// Pixel formats the layer knows: sizes, block layout and what each may be.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace d3d9lite {

struct FormatInfo {
  D3DFORMAT format;
  const char *name;
  unsigned bytes;      // per pixel, or per 4x4 block when `block`
  bool block;          // DXT: data in 4x4 blocks
  bool render_target;  // may be a colour target
  bool depth;          // depth-stencil only
};

const FormatInfo *FindFormat(D3DFORMAT format);
const char *FormatName(D3DFORMAT format);
// Bytes of one row of pixels (one row of blocks for DXT).
size_t FormatPitch(const FormatInfo &info, unsigned width);
// Rows of pitch bytes (rows of blocks for DXT).
unsigned FormatRows(const FormatInfo &info, unsigned height);

// Colour of one pixel of an uncompressed colour format as 0xAARRGGBB, and
// back. Formats without a channel read it as 0xFF (alpha) or 0 (colour).
uint32_t ReadArgb(D3DFORMAT format, const uint8_t *pixel);
void WriteArgb(D3DFORMAT format, uint8_t *pixel, uint32_t argb);

}  // namespace d3d9lite
