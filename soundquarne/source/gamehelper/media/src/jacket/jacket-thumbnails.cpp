// The list widgets' thumbnails: a thin door to the 2D engine's threaded
// jacket manager, which decodes on its own thread.
#include "gamehelper-jacket.h"
#include "tl2d-texture-managers.h"

TL2D::TextureRegion JacketThumbnailService::Request(int32_t musicId, int32_t difficulty) {
  return ThreadedTextureLoader::GetJacketTextureManager().GetJacket(musicId, difficulty);
}

void JacketThumbnailService::Update() {
  ThreadedTextureLoader::GetJacketTextureManager().Update();
}

JacketThumbnailService &GetJacketThumbnailService() {
  static JacketThumbnailService service;
  return service;
}
