// Diverting one band of layer priorities into a texture while the player
// draws draw group 0: the target binds its texture just before the first
// layer of priority (range end - 1) and restores the previous target just
// after the last layer of priority range first, so everything of the band
// lands in the texture instead of the screen. The mask variant then draws
// the texture back through a set of triangles, so the band shows only
// inside the mask's shape. The owner keeps the object created and enabled;
// the priority hooks do the rest. Main thread only.
#ifndef TL2D_BAND_TARGET_H
#define TL2D_BAND_TARGET_H

#include <cstdint>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "tl2d-render-hooks.h"

namespace TL2D {

class CPriorityRangeRenderTarget {
 public:
  CPriorityRangeRenderTarget();
  CPriorityRangeRenderTarget(const CPriorityRangeRenderTarget &) = delete;
  CPriorityRangeRenderTarget &operator=(const CPriorityRangeRenderTarget &) = delete;
  virtual ~CPriorityRangeRenderTarget();

  // The band is rangeFirst <= priority < rangeEnd. A later call replaces
  // the texture. Enables the target; false, without texture, on failure.
  virtual bool Create(int32_t width, int32_t height, int32_t rangeFirst, int32_t rangeEnd,
                      bool mipmapped, bool withDepth, D3DCOLOR clearColor, float clearDepth,
                      int32_t clearStencil);
  virtual bool CreateMipmapped(int32_t width, int32_t height, int32_t rangeFirst, int32_t rangeEnd,
                               bool withDepth, D3DCOLOR clearColor);
  virtual bool CreateMipmappedNoDepth(int32_t width, int32_t height, int32_t rangeFirst,
                                      int32_t rangeEnd, D3DCOLOR clearColor);
  // Releases the texture and surfaces; enabled stays as it is.
  virtual void Release();
  virtual bool &Enabled();
  // Called by the hooks; false at once without a texture.
  virtual bool Begin();
  virtual bool End();

  IDirect3DTexture9 *GetTexture() const { return texture_; }

 protected:
  // The texture and surfaces alone, whatever a derived Release does more
  // or less: Create replaces them through this.
  void ReleaseTexture();

  bool enabled_ = false;
  int32_t rangeFirst_ = 0;
  int32_t rangeEnd_ = 0;
  int32_t width_ = 0, height_ = 0;
  IDirect3DTexture9 *texture_ = nullptr;
  IDirect3DSurface9 *surface_ = nullptr;
  D3DCOLOR clearColor_ = 0;
  IDirect3DSurface9 *depth_ = nullptr;
  float clearDepth_ = 1.0f;
  int32_t clearStencil_ = 0;
  bool mipmapped_ = false;
  IDirect3DSurface9 *savedTarget_ = nullptr;
  IDirect3DSurface9 *savedDepth_ = nullptr;

 private:
  static void BeforeLevel(void *user, int32_t level, const RenderHookEntry *entry);
  static void AfterLevel(void *user, int32_t level, const RenderHookEntry *entry);
};

// A band drawn back onto the screen only inside its triangles.
class CPriorityRangeMask : public CPriorityRangeRenderTarget {
 public:
  struct Vertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
  };
  static_assert(sizeof(Vertex) == 24, "a mask vertex is 24 bytes");

  CPriorityRangeMask() = default;

  void Release() override;
  bool Begin() override;
  // Restores the target, then draws the triangles with the band's texture.
  bool End() override;
  // Without depth, cleared to transparent black.
  virtual bool CreateMask(int32_t width, int32_t height, int32_t rangeFirst, int32_t rangeEnd);
  virtual void ClearTriangles();
  // Screen pixels; each point samples the band at the same place.
  virtual void AddTriangle(float x0, float y0, float x1, float y1, float x2, float y2);

  const std::vector<Vertex> &GetTriangles() const { return triangles_; }

 private:
  void AddPoint(float x, float y);
  std::vector<Vertex> triangles_;
};

}  // namespace TL2D

#endif
