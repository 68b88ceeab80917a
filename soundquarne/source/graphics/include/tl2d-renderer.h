// Layer renderers: a chosen set of layers drawn into a texture of
// the renderer's own once a frame, while the renderer is enabled. The
// render-group registry creates, drives and destroys them; the caller
// keeps the layers alive while they are in a set.
#ifndef TL2D_RENDERER_H
#define TL2D_RENDERER_H

#include <cstdint>
#include <map>

#include "d3d9lite/d3d9.h"

namespace TL2D {

class CLayerBase;

// Render flags: what BeginRender does.
enum : uint32_t {
  kRenderBindTarget = 0x002,  // and publish its size as the target size
  kRenderClearColor = 0x004,
  kRenderNoColorWrites = 0x008,
  kRenderBindDepth = 0x010,
  kRenderClearDepth = 0x020,
  kRenderDepthTest = 0x040,  // test and write
  kRenderClearStencil = 0x080,
  kRenderStencilTest = 0x100,
  kRenderAlphaTest = 0x200
};

// Only the low byte of each reference reaches the device.
struct RendererTestStates {
  uint32_t stencilFunction;
  uint32_t stencilPass;
  uint32_t stencilFail;
  uint32_t stencilReference;
  uint32_t alphaFunction;
  uint32_t alphaReference;
};

class RendererBase {
 public:
  RendererBase() = default;
  // Empties the set; the device objects go with ReleaseTargets.
  virtual ~RendererBase();
  RendererBase(const RendererBase &) = delete;
  RendererBase &operator=(const RendererBase &) = delete;

  // Releases an earlier target first. A failed texture is logged and
  // leaves the renderer without a target; depth flags follow a depth
  // surface that was made.
  virtual void CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format, bool depth);
  virtual IDirect3DTexture9 *GetTexture() const;
  virtual void SetEnabled(int32_t enabled);
  virtual int32_t IsEnabled() const;
  // Removes the first entry of the layer; an empty set disables.
  virtual void RemoveLayer(CLayerBase *layer);
  virtual void ClearLayers();
  virtual void SetFlags(uint32_t bits);
  virtual void ClearFlags(uint32_t bits);
  virtual void ResetFlags();
  virtual void SetClearColor(D3DCOLOR color);
  virtual void SetTestStates(const RendererTestStates &states);
  // Binds and clears the target and sets the test states; nothing
  // without a target.
  virtual void BeginRender();
  virtual void AddLayer(CLayerBase *layer) = 0;
  virtual void RenderLayers() = 0;
  virtual void ReleaseTargets() = 0;

  uint32_t GetFlags() const { return flags_; }
  const D3DVIEWPORT9 &GetViewport() const { return viewport_; }

 protected:
  void ReleaseDeviceObjects();

  uint32_t flags_ = 0;
  IDirect3DTexture9 *texture_ = nullptr;
  IDirect3DSurface9 *surface_ = nullptr;
  IDirect3DSurface9 *depthSurface_ = nullptr;
  D3DVIEWPORT9 viewport_ = {};
  // Layers by player priority; equal keys in insertion order.
  std::multimap<int32_t, CLayerBase *> layers_;
  D3DCOLOR clearColor_ = 0;
  int32_t enabled_ = 0;
  RendererTestStates testStates_ = {};
};

// Draws animation-player layers.
class IxaRenderer : public RendererBase {
 public:
  // Keyed by the player-side priority the layer has now; a layer may be
  // added more than once, a null one not at all.
  void AddLayer(CLayerBase *layer) override;
  // Each layer is visible only while it is drawn here.
  void RenderLayers() override;
  void ReleaseTargets() override;
};

}  // namespace TL2D

#endif
