// A one-shot renderer into one image of the loaded graphics packages.
// Begin makes a target one pixel larger than the image on every side,
// draws the named sprite into it and leaves it bound: whatever the caller
// queues for the renderer's draw group (font-set texts, layers) goes into
// it with DrawGroup (kPackageTextureRenderGroup). Commit copies the
// picture into the package texture, so every clip showing the image shows
// it; destroying the renderer without a commit leaves the image as it
// was. Main thread only.
#ifndef TL2D_PACKAGE_TEXTURE_RENDERER_H
#define TL2D_PACKAGE_TEXTURE_RENDERER_H

#include "tl2d-image-overwrite.h"

namespace TL2D {

constexpr int32_t kPackageTextureRenderGroup = kOverwriteRenderGroup;

class PackageTextureRenderer {
 public:
  PackageTextureRenderer();
  // Releases the target; the device's own target is back.
  ~PackageTextureRenderer();
  PackageTextureRenderer(const PackageTextureRenderer &) = delete;
  PackageTextureRenderer &operator=(const PackageTextureRenderer &) = delete;

  // False, with nothing bound, when no loaded package holds the image or
  // the target cannot be made. A sprite that is null or missing draws
  // nothing into the new target. A second Begin drops what the first drew.
  bool Begin(const char *textureName, const char *spriteName);
  // False when nothing was begun or a surface cannot be locked or
  // copied. The target goes either way; a second Commit is false.
  bool Commit();

 private:
  ImageOverwrite overwrite_;
};

}  // namespace TL2D

#endif
