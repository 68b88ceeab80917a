// Drawing into textures. A render-target record wraps one texture that
// can be the device's target for a while (Begin ... End). The render-group
// registry keeps one layer renderer per group id, draws every enabled one
// into its texture once a frame before the main draw, and shows their
// textures through a table of eight one-quad texture primitives.
#ifndef TL2D_RENDER_TARGET_H
#define TL2D_RENDER_TARGET_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "tl2d-renderer.h"
#include "tl2d-texture-prim.h"

namespace TL2D {

struct RenderTargetState;

// Lives from construction to destruction; one more live record meanwhile.
struct RenderTarget {
  RenderTarget();
  ~RenderTarget();
  RenderTarget(const RenderTarget &) = delete;
  RenderTarget &operator=(const RenderTarget &) = delete;

  IDirect3DTexture9 *texture = nullptr;
  RenderTargetState *state = nullptr;
};

// Texture format codes of the texture callbacks that the device can draw
// into: 11, 14, 16, 19, 21, 32. Others fail creation with a log line.
bool RenderTargetCreate(RenderTarget *target, uint32_t width, uint32_t height, int32_t format,
                        int32_t userValue);
// Draws into a texture of the caller's, which keeps its reference.
bool RenderTargetWrap(RenderTarget *target, IDirect3DTexture9 *texture, int32_t userValue);
void RenderTargetRelease(RenderTarget *target);
// Begin saves the device's target, depth surface, viewport, scissor and
// target size and makes the texture the whole target; End puts them back.
// A second Begin before End is ignored.
void RenderTargetBegin(RenderTarget *target);
void RenderTargetEnd(RenderTarget *target);
bool RenderTargetIsBegun(const RenderTarget *target);

int32_t GetLiveRenderTargetCount();
int32_t GetRenderTargetTextureCount();

// The registry. Operations on a group without a renderer do nothing and
// answer null, false or 0.
void CreateRenderGroup(int32_t group, bool checkOnly);
void RenderGroupCreateTarget(int32_t group, uint32_t width, uint32_t height, D3DFORMAT format,
                             bool depth);
IDirect3DTexture9 *RenderGroupGetTexture(int32_t group);
void RenderGroupSetEnabled(int32_t group, bool enabled);
bool RenderGroupIsEnabled(int32_t group);
void RenderGroupAddLayer(int32_t group, CLayerBase *layer);
void RenderGroupRemoveLayer(int32_t group, CLayerBase *layer);
void RenderGroupClearLayers(int32_t group);
// Without colour-write masking on the device, kRenderNoColorWrites is dropped.
void RenderGroupSetFlags(int32_t group, uint32_t flags);
void RenderGroupClearFlags(int32_t group, uint32_t flags);
void RenderGroupResetFlags(int32_t group);
void RenderGroupSetClearColor(int32_t group, D3DCOLOR color);
void RenderGroupSetTestStates(int32_t group, const RendererTestStates &states);
RendererBase *FindRenderGroup(int32_t group);
// Whether the device masks colour writes; set at the engine's start-up.
void SetRenderGroupColorWrite(bool supported);

// Every enabled renderer into its texture, in ascending group order,
// between the two halves below; nothing while the registry is empty.
void RenderGroupsRender();
void SaveRenderState();
void RestoreRenderState();

// Shows a group's texture at a priority this frame: the table entry used,
// or -1 (logged) for a group without a texture or a full table.
int32_t DrawRenderTexture(int32_t priority, int32_t group, const QuadPosition *position,
                          const QuadColors *colors, const QuadTexels *texels);
// A width x height part at (texelX, texelY) centred on (centerX, centerY).
int32_t DrawRenderTextureCentered(int32_t priority, int32_t group, float centerX, float centerY,
                                  int32_t texelX, int32_t texelY, int32_t width, int32_t height);
constexpr int32_t kRenderTextureEntries = 8;
void RenderTextureReleaseQuads(int32_t index);
void RenderTextureSetPosition(int32_t index, const QuadPosition &position);
void RenderTextureSetColors(int32_t index, const QuadColors &colors);
void RenderTextureSetPriority(int32_t index, int32_t priority);
void RenderTextureTranslate(int32_t index, float x, float y, float z);
void RenderTextureResetTranslation(int32_t index);

// Frees the table's layers, then releases and deletes every renderer.
void TerminateRenderGroups();

}  // namespace TL2D

#endif
