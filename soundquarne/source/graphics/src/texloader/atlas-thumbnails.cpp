// Thumbnails from one atlas of 1024 x 1024 DXT1 pages, filled and built
// once when the game's main flow starts; the key -> cell map stays as it
// was built.
#include "kzm-log.h"
#include "tl2d-texture-loader.h"

namespace ThreadedTextureLoader {
namespace {

constexpr int32_t kAtlasPageSide = 1024;
constexpr const char *kAtlasModule = "AtlasGen";

}  // namespace

CDynamicTextureLoaderWithTextureAtlasThumbnails::CDynamicTextureLoaderWithTextureAtlasThumbnails(
    int32_t startDelay)
    : CDynamicTextureLoaderWithThumbnails(startDelay),
      atlas_(TL2D::CreateTextureAtlas(kAtlasPageSide, kAtlasPageSide, D3DFMT_DXT1)) {}

CDynamicTextureLoaderWithTextureAtlasThumbnails::
    ~CDynamicTextureLoaderWithTextureAtlasThumbnails() = default;

TL2D::TextureRegion CDynamicTextureLoaderWithTextureAtlasThumbnails::GetThumbnailInfo(
    TextureKey key) {
  auto found = thumbnails_.find(key);
  return found != thumbnails_.end() ? atlas_->GetInfo(found->second) : GetPlaceholder()->CopyInfo();
}

void CDynamicTextureLoaderWithTextureAtlasThumbnails::GenerateAtlas() {
  log_misc(kAtlasModule, "Generating atlas map...");
  thumbnails_ = BuildAtlasMap(atlas_.get());
  log_misc(kAtlasModule, "Building atlas...");
  atlas_->Build();
  log_misc(kAtlasModule, "Building atlas... OK");
}

}  // namespace ThreadedTextureLoader
