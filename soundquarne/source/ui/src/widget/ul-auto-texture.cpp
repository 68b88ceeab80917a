// Textures that take their record from a source every frame, so a jacket
// that finishes loading shows by itself. An explicit texture or record
// stops the source.
#include "tl2d-texture-managers.h"
#include "ui-ul-texture.h"
#include "widget/jacket-grid.h"

// Keeps an optional source and, before each draw, passes its record to the base class. The jacket
// setters all wrap their choice in a source and end in SetSource, while the explicit setters and
// Release drop it.
void CULAutoSetTexture::Draw() {
  // The base version is named on purpose: this class's own SetTextureRecord would clear source_
  // after one frame.
  if (source_) CULTexture::SetTextureRecord(source_());
  CULTexture::Draw();
}

void CULAutoSetTexture::Release() {
  source_ = nullptr;
  CULTexture::Release();
}

bool CULAutoSetTexture::SetTextureRecord(const ULTextureRecord &record) {
  source_ = nullptr;
  return CULTexture::SetTextureRecord(record);
}

bool CULAutoSetTexture::SetTexture(const char *textureName, int32_t packageId) {
  source_ = nullptr;
  return CULTexture::SetTexture(textureName, packageId);
}

bool CULAutoSetTexture::SetSource(ULTextureSource source) {
  source_ = std::move(source);
  if (!source_) return false;
  // Applies the first record at once, without waiting for the next Draw.
  return CULTexture::SetTextureRecord(source_());
}

bool CULAutoSetTexture::SetJacket(int32_t musicId, int32_t difficulty) {
  return SetSource(
      [musicId, difficulty] { return ReadJacketRecord(musicId, difficulty, ThreadedTextureLoader::kJacketNormal); });
}

bool CULAutoSetTexture::SetSmallJacket(int32_t musicId, int32_t difficulty) {
  return SetSource(
      [musicId, difficulty] { return ReadJacketRecord(musicId, difficulty, ThreadedTextureLoader::kJacketSmall); });
}

bool CULAutoSetTexture::SetJackets(const std::vector<std::pair<int32_t, int32_t>> &jackets) {
  // One jacket needs no render target; an empty list still makes a grid.
  if (jackets.size() == 1) return SetJacket(jackets[0].first, jackets[0].second);
  return SetSource(MakeJacketGridSource(jackets));
}
