// Answers as region records: the loaded texture's, else the thumbnail's
// (asynchronous), or the placeholder's (synchronous).
#include "tl2d-texture-loader.h"

namespace ThreadedTextureLoader {

// Turns both kinds of request into a region record the caller can use at once: GetInfo falls back
// to GetThumbnailInfo while Request gives no texture, and GetTexture falls back to placeholder_,
// made here once, when RequestSync gives none.
CDynamicTextureLoaderWithThumbnails::CDynamicTextureLoaderWithThumbnails(int32_t startDelay)
    : CDynamicTextureLoader(startDelay), placeholder_(TL2D::MakeSharedIxaTextureEx(nullptr)) {}

CDynamicTextureLoaderWithThumbnails::~CDynamicTextureLoaderWithThumbnails() = default;

TL2D::TextureRegion CDynamicTextureLoaderWithThumbnails::GetInfo(TextureKey key) {
  TL2D::IxaTextureExPtr texture = Request(key);
  return texture != nullptr ? texture->CopyInfo() : GetThumbnailInfo(key);
}

TextureAndInfo CDynamicTextureLoaderWithThumbnails::GetTexture(TextureKey key) {
  TL2D::IxaTextureExPtr texture = RequestSync(key);
  if (texture == nullptr) texture = placeholder_;
  // Copied before the move below, which leaves texture null.
  TL2D::TextureRegion info = texture->CopyInfo();
  return TextureAndInfo{std::move(texture), info};
}

}  // namespace ThreadedTextureLoader
