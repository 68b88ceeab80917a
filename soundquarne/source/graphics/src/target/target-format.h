// The texture format codes a render target can have.
#ifndef TL2D_TARGET_FORMAT_H
#define TL2D_TARGET_FORMAT_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace TL2D {

// D3DFMT_UNKNOWN, logged, for a code the device cannot draw into.
D3DFORMAT RenderTargetFormat(int32_t code);

}  // namespace TL2D

#endif
