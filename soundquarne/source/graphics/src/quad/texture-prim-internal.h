// What the texture primitive's files share.
#ifndef TL2D_TEXTURE_PRIM_INTERNAL_H
#define TL2D_TEXTURE_PRIM_INTERNAL_H

#include "tl2d-texture-prim.h"

namespace TL2D {

// The level-0 size of a device texture; 0 x 0 for none.
void DeviceTextureSize(IDirect3DTexture9 *texture, int32_t *width, int32_t *height);

// The whole rectangle of a width x height picture at z = 0.
QuadPosition RectanglePosition(float left, float top, float right, float bottom);
QuadTexels RectangleTexels(int32_t left, int32_t top, int32_t right, int32_t bottom);
QuadColors OneColor(const PrimitiveColor &color);
extern const QuadColors kOpaqueWhite;

}  // namespace TL2D

#endif
