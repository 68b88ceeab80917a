// Pixels written into a locked level 0 that the texture does not show yet.
#ifndef TL2D_TEXTURE_UPLOADS_H
#define TL2D_TEXTURE_UPLOADS_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "ixa-utils.h"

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

// Staging copies made and locked off the main thread for the textures a
// package's read will fill (a staging of a big texture takes the frame
// milliseconds to make): while a set is in use, a texture's first write
// takes one of its size and format instead of making it.
struct StagingSet;
// Any thread; null when there is nothing to make.
StagingSet *MakeStagings(IDirect3DDevice9 *device, const ixau_ngp_prepared *prepared);
// Main thread, around the read (null: none).
void UseStagings(StagingSet *set);
// After the read, on any thread: the stagings no write took go.
void FreeStagings(StagingSet *set);

}  // namespace TL2D

#endif
