// The image overwrite: a picture rendered at run time into the place of
// one image of a loaded graphics package, so that every clip showing the
// image shows the result. The picture is drawn into an off-screen target
// one pixel larger than the image on every side; the commit copies it
// into the package texture with the image's edge pixels repeated into
// that frame, so filtering at the edges picks up no neighbouring image.
// One image at a time: Init, Render, then Commit or Release. Main thread
// only.
#ifndef TL2D_IMAGE_OVERWRITE_H
#define TL2D_IMAGE_OVERWRITE_H

#include <cstdint>

#include "ixau-records.h"
#include "tl2d-render-target.h"

namespace TL2D {

constexpr int32_t kOverwriteRenderGroup = 1;

struct ImageOverwrite {
  RenderTarget *renderTarget;
  ixau_image_info imageInfo;
  int32_t renderGroup;
};

void InitImageOverwrite(ImageOverwrite *overwrite);
// Draws the sprite (when named) and every layer of the render group into
// a new target and leaves the target bound for more drawing until the
// commit. False, with nothing bound, for an unknown image or a target
// that could not be made.
bool RenderImageOverwrite(ImageOverwrite *overwrite, const char *imageName, const char *spriteName);
// Copies the target into the image's place and lets the target go. A
// failure other than a missing target is traced as "ctr<status><name>".
bool CommitImageOverwrite(ImageOverwrite *overwrite);
void ReleaseImageOverwrite(ImageOverwrite *overwrite);

}  // namespace TL2D

#endif
