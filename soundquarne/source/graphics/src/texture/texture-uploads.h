// Pixels written into a locked level 0 that the texture does not show yet.
#ifndef TL2D_TEXTURE_UPLOADS_H
#define TL2D_TEXTURE_UPLOADS_H

#include <cstdint>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "ixa-utils.h"
#include "texture/texture-format.h"

namespace TL2D {

struct PendingUpload {
  IDirect3DTexture9 *staging;  // the texture itself when it locks in place
  int32_t pitch;
  uint8_t *pixels;
  std::vector<const void *> written;  // the library's rows written into it before the read
};

// The texture's locked level 0, locking it (or a staging copy) on first
// use; false when it cannot be locked. A write of rows that a staging
// holds already takes that staging.
bool GetPendingUpload(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, const void *pixels,
                      PendingUpload *out);
bool HoldsRows(const PendingUpload &upload, const void *pixels);
// Unlocks and copies what was written; nothing without a pending upload.
void FinishPendingUpload(IDirect3DDevice9 *device, IDirect3DTexture9 *texture);

// A rectangle of a library image, in pixels.
struct ImageRect {
  int32_t x, y, width, height;
};
// Only a rectangle inside the texture, in whole blocks for DXT, in the
// format the texture was made with, is copied.
bool FitsTexture(IDirect3DTexture9 *texture, const TextureFormatLayout &layout, const ImageRect &rect);
// The library's rows of the rectangle into the locked level, converted.
void CopyRows(int32_t format, const TextureFormatLayout &layout, ImageRect rect, const uint8_t *pixels,
              const PendingUpload &upload);

// Staging copies made and locked off the main thread for the textures a
// package's read will fill, with its prepared images written into them
// (a big texture's staging and rows take the frame milliseconds): while
// a set is in use, a texture's first write takes the staging that holds
// its rows, or one of its size and format that holds none, instead of
// making it.
struct StagingSet;
// Any thread; null when there is nothing to make.
StagingSet *MakeStagings(IDirect3DDevice9 *device, const ixau_ngp_prepared *prepared);
// Main thread, around the read (null: none).
void UseStagings(StagingSet *set);
// After the read, on any thread: the stagings no write took go.
void FreeStagings(StagingSet *set);

}  // namespace TL2D

#endif
