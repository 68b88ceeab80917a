// A QR code painted into a rectangle of a texture the caller owns: the
// text as a version-4 level-L symbol, each module a square of `scale`
// texels, with a quiet zone of four light modules, centred in the
// rectangle (an odd texel to the right and bottom). Texels outside the
// rectangle keep their content; level 0 must have 32-bit texels.
#ifndef TL2D_QR_TEXTURE_H
#define TL2D_QR_TEXTURE_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

enum { kQrTextureTextSize = 80, kQrTextureVersion = 4, kQrQuietModules = 4 };

// Zeroed by the caller before it is filled.
struct QrTextureParams {
  IDirect3DTexture9 *texture;
  int32_t x, y;
  uint32_t width, height;
  uint32_t scale;
  char text[kQrTextureTextSize];  // need not be terminated
  int32_t length;
};

namespace QRTex {

// True when the texture was painted; every false logs one warning first.
bool CreateQRCodeTexture(const QrTextureParams *params);

}  // namespace QRTex

#endif
