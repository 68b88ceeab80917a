// Decoding DXT1 and DXT5 blocks to 0xAARRGGBB colours.
#pragma once

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace d3d9lite {

// The 16 colours of one block, row by row. DXT1 blocks in three-colour
// mode give transparent black for index 3.
void DecodeDxtBlock(D3DFORMAT format, const uint8_t *block, uint32_t out[16]);

}  // namespace d3d9lite
