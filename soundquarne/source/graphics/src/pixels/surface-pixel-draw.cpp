// Drawing on locked surfaces: blended pixels, lines, rectangles, copies.
#include <cstdlib>
#include <utility>

#include "tl2d-surface-pixel.h"

IDirect3DSurface9 *cSurfacePixcelEx::LevelZero(IDirect3DTexture9 *texture) {
  IDirect3DSurface9 *level = nullptr;
  if (texture == nullptr || texture->GetSurfaceLevel(0, &level) != D3D_OK) return nullptr;
  return level;
}

cSurfacePixcelEx::cSurfacePixcelEx(IDirect3DTexture9 *texture)
    : cSurfacePixcel(LevelZero(texture)), texture_(texture), ownLevel_(surface_) {}

cSurfacePixcelEx::cSurfacePixcelEx(IDirect3DSurface9 *surface)
    : cSurfacePixcel(surface), texture_(nullptr), ownLevel_(nullptr) {}

// The level is unlocked before its reference goes.
cSurfacePixcelEx::~cSurfacePixcelEx() {
  if (height_ != 0) {
    surface_->UnlockRect();
    width_ = height_ = 0;
  }
  if (ownLevel_ != nullptr) ownLevel_->Release();
}

void cSurfacePixcelEx::DrawPixel(int32_t x, int32_t y, D3DCOLOR color, PixelBlendFunction blend) {
  if (blend != nullptr) color = blend(color, GetPixel(x, y));
  SetPixel(x, y, color);
}

// Steps along the longer axis from the end with the smaller coordinate
// there; the other coordinate follows the slope, truncated.
void cSurfacePixcelEx::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, D3DCOLOR color,
                                PixelBlendFunction blend, bool excludeEnd) {
  bool alongX = std::abs(y1 - y0) < std::abs(x1 - x0);
  if (!alongX && y0 == y1) {
    if (!excludeEnd) DrawPixel(x1, y1, color, blend);
    return;
  }
  int32_t a0 = alongX ? x0 : y0, b0 = alongX ? y0 : x0, a1 = alongX ? x1 : y1, b1 = alongX ? y1 : x1;
  if (a1 < a0) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
  double slope = static_cast<double>(b1 - b0) / static_cast<double>(a1 - a0);
  int32_t end = alongX ? x1 : y1;
  for (int32_t a = a0; a <= a1; a++) {
    if (excludeEnd && a == end) continue;
    int32_t b = static_cast<int32_t>((a - a0) * slope + b0);
    if (alongX) {
      DrawPixel(a, b, color, blend);
    } else {
      DrawPixel(b, a, color, blend);
    }
  }
}

void cSurfacePixcelEx::FillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, D3DCOLOR color,
                                PixelBlendFunction blend, bool excludeEnd) {
  int32_t last = excludeEnd ? y1 - 1 : y1;
  for (int32_t y = y0; y <= last; y++) DrawLine(x0, y, x1, y, color, blend, excludeEnd);
}

bool cSurfacePixcelEx::CopyRect(IDirect3DSurface9 *source, int32_t sx, int32_t sy, int32_t width, int32_t height,
                                int32_t dx, int32_t dy) {
  if (!IsLocked() || source == nullptr) return false;
  cSurfacePixcel from(source);
  for (int32_t i = 0; i < height; i++)
    for (int32_t j = 0; j < width; j++) SetPixel(dx + j, dy + i, from.GetPixel(sx + j, sy + i));
  return true;
}

bool CopyRectFromTexture(cSurfacePixcelEx *target, IDirect3DTexture9 *source, int32_t sx, int32_t sy,
                         int32_t width, int32_t height, int32_t dx, int32_t dy) {
  IDirect3DSurface9 *level = nullptr;
  if (source == nullptr || source->GetSurfaceLevel(0, &level) != D3D_OK) return false;
  bool copied = target->CopyRect(level, sx, sy, width, height, dx, dy);
  level->Release();
  return copied;
}
