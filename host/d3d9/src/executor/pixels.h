// Pixel work on CPU shadows: fills, depth clears, scaled copies, mipmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/shadow.h"

namespace d3d9lite {

void FillPixels(const Image &image, std::vector<uint8_t> &bytes, const RECT &rect, uint32_t argb);
// D24S8 as one little-endian word: depth in bits 0..23, stencil above.
void ClearDepthPixels(const Image &image, std::vector<uint8_t> &bytes, const RECT &rect, DWORD flags, float z,
                      DWORD stencil);
// Scales `from` of the source onto `to` of the destination, converting
// formats; LINEAR filters bilinearly, anything else takes the nearest.
void StretchPixels(const Image &src, const std::vector<uint8_t> &src_bytes, const RECT &from, const Image &dst,
                   std::vector<uint8_t> &dst_bytes, const RECT &to, D3DTEXTUREFILTERTYPE filter);
// Next level from a 2x2 box of the level above.
void HalvePixels(const Image &src, const std::vector<uint8_t> &src_bytes, const Image &dst,
                 std::vector<uint8_t> &dst_bytes);

}  // namespace d3d9lite
