// The effect block of a layer: the shader record the game's render
// callbacks read for the layer's draws. The player passes it through
// unchanged as the layer's data block.
#ifndef TL2D_EFFECT_H
#define TL2D_EFFECT_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace TL2D {

// Pixel shader index of a block whose callback draws.
constexpr int32_t kEffectCallback = 0x10000;

struct EffectBlock {
  int32_t flags;  // bit 31 with bit 0: anisotropic minification, linear magnification
  int32_t index;  // pixel shader 0 to 5, or kEffectCallback
  // Shader 3: the raster scroll's period, amplitude and offset; shader 5:
  // the colour shift.
  float parameters[3];
  void (*callback)(IDirect3DDevice9 *device, void *user);
  void *user;
};
static_assert(sizeof(EffectBlock) == 40, "an effect block is 40 bytes");

}  // namespace TL2D

#endif
