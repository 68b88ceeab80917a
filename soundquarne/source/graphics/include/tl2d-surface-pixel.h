// Pixel access to 32-bit device surfaces. An object locks its surface
// whole for its lifetime (construction locks, destruction unlocks), so it
// lives on the stack for one operation. Reads outside the surface give 0,
// writes outside it are ignored, and a surface that cannot be locked
// behaves as 0 x 0. Main thread only.
#ifndef TL2D_SURFACE_PIXEL_H
#define TL2D_SURFACE_PIXEL_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

// (new colour, present colour) -> colour to store.
typedef D3DCOLOR (*PixelBlendFunction)(D3DCOLOR source, D3DCOLOR destination);

// Red, green and blue mixed by the source alpha; the larger alpha stays.
D3DCOLOR BlendPixelOver(D3DCOLOR source, D3DCOLOR destination);

class cSurfacePixcel {
 public:
  // The surface is not owned.
  explicit cSurfacePixcel(IDirect3DSurface9 *surface);
  virtual ~cSurfacePixcel();
  cSurfacePixcel(const cSurfacePixcel &) = delete;
  cSurfacePixcel &operator=(const cSurfacePixcel &) = delete;

  virtual D3DCOLOR GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, D3DCOLOR value);
  bool IsLocked() const { return height_ != 0; }
  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }

 protected:
  bool Inside(int32_t x, int32_t y) const;
  D3DCOLOR *PixelAt(int32_t x, int32_t y) const;

  IDirect3DSurface9 *surface_;
  D3DLOCKED_RECT locked_;
  uint32_t width_, height_;
};

// Adds drawing: single pixels through a blend function, lines, filled
// rectangles and copies from other surfaces.
class cSurfacePixcelEx : public cSurfacePixcel {
 public:
  // Takes level 0 of the texture and releases it again at destruction.
  explicit cSurfacePixcelEx(IDirect3DTexture9 *texture);
  explicit cSurfacePixcelEx(IDirect3DSurface9 *surface);
  ~cSurfacePixcelEx() override;

  // A null blend function stores the colour as it is.
  virtual void DrawPixel(int32_t x, int32_t y, D3DCOLOR color, PixelBlendFunction blend);
  // With excludeEnd the end point (x1, y1) is left out, so a line of one
  // point draws nothing.
  void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, D3DCOLOR color, PixelBlendFunction blend,
                bool excludeEnd);
  // One line a row from y0 to y1; excludeEnd leaves row y1 out too.
  void FillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, D3DCOLOR color, PixelBlendFunction blend,
                bool excludeEnd);
  // False when this surface is not locked or there is no source.
  bool CopyRect(IDirect3DSurface9 *source, int32_t sx, int32_t sy, int32_t width, int32_t height, int32_t dx,
                int32_t dy);

 protected:
  IDirect3DTexture9 *texture_;

 private:
  static IDirect3DSurface9 *LevelZero(IDirect3DTexture9 *texture);
  IDirect3DSurface9 *ownLevel_;
};

// A logical canvas folded into a smaller surface: into horizontal bands
// when it is wider than tall, else into vertical ones.
class cSurfacePixcelEx2 : public cSurfacePixcelEx {
 public:
  cSurfacePixcelEx2(IDirect3DTexture9 *texture, int32_t logicalWidth, int32_t logicalHeight, int32_t offsetX,
                    int32_t offsetY);
  cSurfacePixcelEx2(IDirect3DSurface9 *surface, int32_t logicalWidth, int32_t logicalHeight, int32_t offsetX,
                    int32_t offsetY);
  ~cSurfacePixcelEx2() override = default;

  D3DCOLOR GetPixel(int32_t x, int32_t y) const override;
  // Points off the logical canvas are ignored.
  void DrawPixel(int32_t x, int32_t y, D3DCOLOR color, PixelBlendFunction blend) override;
  // Where a logical point lies on the surface.
  void MapPoint(int32_t *x, int32_t *y) const;

 private:
  int32_t logicalWidth_, logicalHeight_;
  int32_t offsetX_, offsetY_;
};

// Copies from level 0 of a texture; false when the level cannot be taken.
bool CopyRectFromTexture(cSurfacePixcelEx *target, IDirect3DTexture9 *source, int32_t sx, int32_t sy,
                         int32_t width, int32_t height, int32_t dx, int32_t dy);

#endif
