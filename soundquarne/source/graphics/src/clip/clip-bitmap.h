// Putting a package image or a converted bitmap on one clip instance,
// without fitting; the first failing step's status.
#ifndef TL2D_CLIP_BITMAP_H
#define TL2D_CLIP_BITMAP_H

#include <cstdint>

#include "tl2d-movie-clip.h"

namespace TL2D {

int32_t SetPackageImageOnClip(ixa_mc_id clip, int32_t packageId, const char *name);
int32_t SetBitmapInfoOnClip(ixa_mc_id clip, const BitmapInfo *info);

}  // namespace TL2D

#endif
