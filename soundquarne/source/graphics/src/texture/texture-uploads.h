// Pixels written into a locked level 0 that the texture does not show yet.
#ifndef TL2D_TEXTURE_UPLOADS_H
#define TL2D_TEXTURE_UPLOADS_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace TL2D {

struct PendingUpload {
  IDirect3DTexture9 *staging;  // the texture itself when it locks in place
  int32_t pitch;
  uint8_t *pixels;
};

// The texture's locked level 0, locking it (or a staging copy) on first
// use; false when it cannot be locked.
bool GetPendingUpload(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, PendingUpload *out);
// Unlocks and copies what was written; nothing without a pending upload.
void FinishPendingUpload(IDirect3DDevice9 *device, IDirect3DTexture9 *texture);

}  // namespace TL2D

#endif
