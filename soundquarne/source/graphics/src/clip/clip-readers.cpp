// Reading a handle's first instance. Readers with several outputs leave
// them as they were when the player cannot give the value.
#include <cstring>

#include "clip/clip-instances.h"
#include "ixa-matrix.h"
#include "tl2d-clip-int.h"
#include "tl2d-movie-clip.h"

namespace TL2D {
namespace {

bool ReadFloats(ixa_mc_id clip, uint32_t property, float *values) { return ixa_mc_get(clip, property, values) >= 0; }

float ReadFloat(ixa_mc_id clip, uint32_t property) {
  float value = 0;
  return ReadFloats(clip, property, &value) ? value : 0;
}

int32_t Rounded(float value) { return static_cast<int32_t>(value + 0.5f); }

// Player bounds are left, right, top, bottom.
void ReadBounds(ixa_mc_id clip, uint32_t property, IntRect *out) {
  float bounds[4];
  if (out == nullptr || !ReadFloats(clip, property, bounds)) return;
  *out = IntRect{static_cast<int32_t>(bounds[0]), static_cast<int32_t>(bounds[2]), static_cast<int32_t>(bounds[1]),
                 static_cast<int32_t>(bounds[3])};
}

void ReadPair(ixa_mc_id clip, uint32_t property, float *x, float *y) {
  float pair[2];
  if (!ReadFloats(clip, property, pair)) return;
  if (x != nullptr) *x = pair[0];
  if (y != nullptr) *y = pair[1];
}

}  // namespace

bool CMovieClip::IsVisible() const {
  uint8_t visible = 0;
  return ixa_mc_get(clipId_, kClipVisible, &visible) >= 0 && visible != 0;
}

void CMovieClip::GetPosition(int32_t *x, int32_t *y) const {
  float pair[2];
  if (x == nullptr || y == nullptr || !ReadFloats(clipId_, kClipPivotPosition, pair)) return;
  *x = Rounded(pair[0]);
  *y = Rounded(pair[1]);
}

void CMovieClip::GetPosition(float *x, float *y) const { ReadPair(clipId_, kClipPivotPosition, x, y); }

int32_t CMovieClip::GetPositionX() const {
  int32_t x = 0, y = 0;
  GetPosition(&x, &y);
  return x;
}

int32_t CMovieClip::GetPositionY() const {
  int32_t x = 0, y = 0;
  GetPosition(&x, &y);
  return y;
}

void CMovieClip::GetTranslation(int32_t *x, int32_t *y) const {
  float pair[2];
  if (x == nullptr || y == nullptr || !ReadFloats(clipId_, kClipTranslation, pair)) return;
  *x = Rounded(pair[0]);
  *y = Rounded(pair[1]);
}

void CMovieClip::GetOrigin(float *x, float *y) const { ReadPair(clipId_, kClipPivot, x, y); }

void CMovieClip::GetOrigin(int32_t *x, int32_t *y) const {
  float pair[2];
  if (!ReadFloats(clipId_, kClipPivot, pair)) return;
  if (x != nullptr) *x = static_cast<int32_t>(pair[0]);
  if (y != nullptr) *y = static_cast<int32_t>(pair[1]);
}

int32_t CMovieClip::GetOriginX() const {
  int32_t x = 0;
  GetOrigin(&x, nullptr);
  return x;
}

int32_t CMovieClip::GetOriginY() const {
  int32_t y = 0;
  GetOrigin(nullptr, &y);
  return y;
}

void CMovieClip::GetColor(float *alpha, float *red, float *green, float *blue) const {
  float rgba[4];
  if (!ReadFloats(clipId_, kClipLayerColor, rgba)) return;
  if (red != nullptr) *red = rgba[0];
  if (green != nullptr) *green = rgba[1];
  if (blue != nullptr) *blue = rgba[2];
  if (alpha != nullptr) *alpha = rgba[3];
}

int32_t CMovieClip::GetColorRecord(Color *color) const {
  float rgba[4];
  int32_t result = ixa_mc_get(clipId_, kClipLayerColor, rgba);
  if (result >= 0 && color != nullptr) *color = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
  return result;
}

int32_t CMovieClip::GetAlphaPercent() const {
  float alpha = 0;
  GetColor(&alpha, nullptr, nullptr, nullptr);
  return ClipTruncToInt(alpha * 100.0f);
}

void CMovieClip::GetScale(float *x, float *y) const { ReadPair(clipId_, kClipLayerScale, x, y); }

float CMovieClip::GetScaleX() const {
  float x = 0;
  GetScale(&x, nullptr);
  return x;
}

float CMovieClip::GetScaleY() const {
  float y = 0;
  GetScale(nullptr, &y);
  return y;
}

float CMovieClip::GetRotation() const { return ReadFloat(clipId_, kClipLayerRotation); }

void CMovieClip::GetMatrix(Matrix2D *matrix) const {
  float six[6];
  if (matrix != nullptr && ReadFloats(clipId_, kClipLayerMatrix, six)) *matrix = Matrix2D{six[0], six[1], six[2], six[3], six[4], six[5]};
}

void CMovieClip::GetSize(int32_t *width, int32_t *height) const {
  if (width != nullptr) *width = GetWidth();
  if (height != nullptr) *height = GetHeight();
}

int32_t CMovieClip::GetWidth() const { return static_cast<int32_t>(ReadFloat(clipId_, kClipWidth)); }
int32_t CMovieClip::GetHeight() const { return static_cast<int32_t>(ReadFloat(clipId_, kClipHeight)); }

void CMovieClip::GetLocalBounds(IntRect *bounds) const { ReadBounds(clipId_, kClipLocalBounds, bounds); }
void CMovieClip::GetContentBounds(IntRect *bounds) const { ReadBounds(clipId_, kClipContentBounds, bounds); }
void CMovieClip::GetOuterBounds(IntRect *bounds) const { ReadBounds(clipId_, kClipOuterBounds, bounds); }

void CMovieClip::GetContentSize(int32_t *width, int32_t *height) const {
  float bounds[4];
  if (!ReadFloats(clipId_, kClipContentBounds, bounds)) return;
  if (width != nullptr) *width = static_cast<int32_t>(bounds[1] - bounds[0]);
  if (height != nullptr) *height = static_cast<int32_t>(bounds[3] - bounds[2]);
}

int32_t CMovieClip::GetContentWidth() const {
  int32_t width = 0;
  GetContentSize(&width, nullptr);
  return width;
}

int32_t CMovieClip::GetContentHeight() const {
  int32_t height = 0;
  GetContentSize(nullptr, &height);
  return height;
}

int32_t CMovieClip::GetBlendMode() const {
  int32_t code = 0;
  ixa_mc_get(clipId_, kClipBlend, &code);
  return FromPlayerBlend(code);
}

int32_t CMovieClip::GetFilterValues(float *a, float *b, float *c) const {
  uint8_t record[16];
  int32_t result = ixa_mc_get(clipId_, kClipFilters, record);
  if (result < 0) return result;
  float values[3];
  std::memcpy(values, record + 4, sizeof(values));
  if (a != nullptr) *a = values[0];
  if (b != nullptr) *b = values[1];
  if (c != nullptr) *c = values[2];
  return result;
}

int32_t CMovieClip::GetFrameSpan() const {
  int32_t span = 0;
  ixa_mc_get(clipId_, kClipFrameSpan, &span);
  return span;
}

int32_t CMovieClip::GetDisplayState() const {
  uint8_t state = 0;
  ixa_mc_get(clipId_, kClipDisplayState, &state);
  return state;
}

bool CMovieClip::GetBounds(Point corners[4]) const {
  float bounds[4];
  ixaMatrix matrix;
  if (!ReadFloats(clipId_, kClipContentBounds, bounds) ||
      ixa_mc_get(clipId_, kClipLayerMatrix, &matrix) < 0)
    return false;
  const ixaPoint local[4] = {{bounds[0], bounds[2]}, {bounds[1], bounds[2]}, {bounds[0], bounds[3]},
                             {bounds[1], bounds[3]}};
  for (int32_t i = 0; i < 4; i++) {
    ixaPoint placed;
    ixa_matrix_transform_point(&placed, &matrix, &local[i]);
    corners[i] = Point{placed.x, placed.y};
  }
  return true;
}

int32_t CMovieClip::ListClipTree(int32_t depth) const {
  char path[kClipNameBytes] = {};
  ixa_mc_get(clipId_, kClipPath, path, static_cast<uint32_t>(sizeof(path)));
  alignas(8) char scratch[1024];
  void *list = nullptr;
  return ixa_mc_list(clipId_, scratch, static_cast<int32_t>(sizeof(scratch)), depth > 1 ? 1 : 0, &list);
}

}  // namespace TL2D
