// Block decoding: the colours a sampler sees for DXT1 and DXT5 data.
#include "core/dxt.h"

#include <cstring>

namespace d3d9lite {

// The top bits are repeated below, so 31 becomes 248 | 7 = 255 and 0 stays 0.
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

void DecodeDxtBlock(D3DFORMAT format, const uint8_t *block, uint32_t out[16]) {
  uint8_t alphas[16];
  memset(alphas, 0xff, sizeof alphas);
  if (format == D3DFMT_DXT5) {
    unsigned a0 = block[0], a1 = block[1], table[8] = {a0, a1};
    // With a0 = 70 and a1 = 0, entry 2 is 6 * 70 / 7 = 60. When a0 is not greater, only four steps
    // lie between the two, and entries 6 and 7 are 0 and 255.
    for (unsigned i = 2; i < 8; i++)
      table[i] = a0 > a1 ? ((8 - i) * a0 + (i - 1) * a1) / 7
                 : i < 6 ? ((6 - i) * a0 + (i - 1) * a1) / 5
                         : (i == 6 ? 0 : 255);
    uint64_t bits = 0;
    // The 48 bits, lowest byte first, hold one 3-bit index per pixel.
    for (int i = 0; i < 6; i++) bits |= (uint64_t)block[2 + i] << (8 * i);
    for (int i = 0; i < 16; i++) alphas[i] = (uint8_t)table[bits >> (3 * i) & 7];
    block += 8;
  }
  uint32_t c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
  uint32_t colours[4] = {Expand565(c0), Expand565(c1)};
  // The order of the raw 565 values picks the mode for DXT1; DXT5 has four colours either way.
  bool four = c0 > c1 || format == D3DFMT_DXT5;
  colours[2] = four ? MixColour(colours[0], colours[1], 2, 1) : MixColour(colours[0], colours[1], 1, 1);
  colours[3] = four ? MixColour(colours[0], colours[1], 1, 2) : 0;
  uint32_t indices = block[4] | block[5] << 8 | block[6] << 16 | (uint32_t)block[7] << 24;
  for (int i = 0; i < 16; i++) {
    uint32_t c = colours[indices >> (2 * i) & 3];
    // Only the transparent entry has a zero top byte, and it overrides alphas[i].
    out[i] = (c & 0x00ffffffu) | (uint32_t)(c >> 24 ? alphas[i] : 0) << 24;
  }
}

}  // namespace d3d9lite
