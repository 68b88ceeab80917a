// A long logical canvas folded into the rows or columns of a surface.
#include "tl2d-surface-pixel.h"

cSurfacePixcelEx2::cSurfacePixcelEx2(IDirect3DTexture9 *texture, int32_t logicalWidth, int32_t logicalHeight,
                                     int32_t offsetX, int32_t offsetY)
    : cSurfacePixcelEx(texture),
      logicalWidth_(logicalWidth),
      logicalHeight_(logicalHeight),
      offsetX_(offsetX),
      offsetY_(offsetY) {}

cSurfacePixcelEx2::cSurfacePixcelEx2(IDirect3DSurface9 *surface, int32_t logicalWidth, int32_t logicalHeight,
                                     int32_t offsetX, int32_t offsetY)
    : cSurfacePixcelEx(surface),
      logicalWidth_(logicalWidth),
      logicalHeight_(logicalHeight),
      offsetX_(offsetX),
      offsetY_(offsetY) {}

// An unlocked (0 x 0) surface folds nothing: its points stay outside.
void cSurfacePixcelEx2::MapPoint(int32_t *x, int32_t *y) const {
  *x += offsetX_;
  *y += offsetY_;
  if (width_ == 0 || height_ == 0) return;
  int32_t width = static_cast<int32_t>(width_), height = static_cast<int32_t>(height_);
  if (logicalHeight_ < logicalWidth_) {
    *y += logicalHeight_ * (*x / width);
    *x %= width;
  } else {
    *x += logicalWidth_ * (*y / height);
    *y %= height;
  }
}

D3DCOLOR cSurfacePixcelEx2::GetPixel(int32_t x, int32_t y) const {
  MapPoint(&x, &y);
  return cSurfacePixcelEx::GetPixel(x, y);
}

void cSurfacePixcelEx2::DrawPixel(int32_t x, int32_t y, D3DCOLOR color, PixelBlendFunction blend) {
  if (x < 0 || y < 0 || x >= logicalWidth_ || y >= logicalHeight_) return;
  MapPoint(&x, &y);
  if (blend != nullptr) color = blend(color, cSurfacePixcelEx::GetPixel(x, y));
  SetPixel(x, y, color);
}
