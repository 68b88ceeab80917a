// Locked 32-bit surfaces read and written a pixel at a time.
#include <algorithm>

#include "tl2d-surface-pixel.h"

// Locks a whole surface for the life of the object and gives bounds-checked access to its pixels
// as 32-bit values. The size is filled in only after the lock succeeds, so a null surface or a
// refused lock leaves 0 x 0, where reads give 0 and writes do nothing. BlendPixelOver stands
// apart: it mixes two colour values and touches no surface.
cSurfacePixcel::cSurfacePixcel(IDirect3DSurface9 *surface) : surface_(surface), locked_(), width_(0), height_(0) {
  if (surface_ == nullptr || surface_->LockRect(&locked_, nullptr, 0) != D3D_OK) return;
  D3DSURFACE_DESC desc = {};
  surface_->GetDesc(&desc);
  width_ = desc.Width;
  height_ = desc.Height;
}

cSurfacePixcel::~cSurfacePixcel() {
  if (height_ == 0) return;
  surface_->UnlockRect();
  width_ = height_ = 0;
  surface_ = nullptr;
}

bool cSurfacePixcel::Inside(int32_t x, int32_t y) const {
  return x >= 0 && y >= 0 && static_cast<uint32_t>(x) < width_ && static_cast<uint32_t>(y) < height_;
}

D3DCOLOR *cSurfacePixcel::PixelAt(int32_t x, int32_t y) const {
  // Pitch counts bytes, so it is divided by 4 to step in pixels: with a pitch of 1024, row 2
  // starts 512 pixels in.
  return static_cast<D3DCOLOR *>(locked_.pBits) + x + static_cast<int64_t>(y) * locked_.Pitch / 4;
}

D3DCOLOR cSurfacePixcel::GetPixel(int32_t x, int32_t y) const { return Inside(x, y) ? *PixelAt(x, y) : 0; }

void cSurfacePixcel::SetPixel(int32_t x, int32_t y, D3DCOLOR value) {
  if (Inside(x, y)) *PixelAt(x, y) = value;
}

D3DCOLOR BlendPixelOver(D3DCOLOR source, D3DCOLOR destination) {
  uint32_t a = source >> 24;
  D3DCOLOR out = std::max(a, destination >> 24) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t s = (source >> shift) & 0xFFu, d = (destination >> shift) & 0xFFu;
    // Both products are cut to whole numbers before the sum: s 200, a 128, d 100 gives 100 + 49 =
    // 149.
    out |= std::min(s * a / 255 + d * (255 - a) / 255, 255u) << shift;
  }
  return out;
}
