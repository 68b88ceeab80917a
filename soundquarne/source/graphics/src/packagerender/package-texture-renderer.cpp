// The renderer is the image overwrite with its release tied to the
// object's life, so that no early return leaves a target bound.
#include "tl2d-package-texture-renderer.h"

namespace TL2D {

PackageTextureRenderer::PackageTextureRenderer() { InitImageOverwrite(&overwrite_); }

PackageTextureRenderer::~PackageTextureRenderer() { ReleaseImageOverwrite(&overwrite_); }

bool PackageTextureRenderer::Begin(const char *textureName, const char *spriteName) {
  ReleaseImageOverwrite(&overwrite_);
  return RenderImageOverwrite(&overwrite_, textureName, spriteName);
}

bool PackageTextureRenderer::Commit() { return CommitImageOverwrite(&overwrite_); }

}  // namespace TL2D
