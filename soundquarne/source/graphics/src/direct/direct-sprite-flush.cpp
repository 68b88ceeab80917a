// A batch is drawn in the player's priority order: its TL2D priority is
// turned into the player's and compared with the level being drawn.
#include "direct/direct-sprite-flush.h"

#include <cstdlib>

#include "render/directx.h"
#include "tl2d-common.h"
#include "tl2d-direct-sprite.h"

namespace TL2D {
namespace {

constexpr DWORD kDirectSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The order is mirrored: kMaxPriority becomes 10, one below it 11, and so on. Values above
// kMaxPriority pass through unchanged.
int32_t PlayerPriorityOf(int32_t priority) {
  return priority > kMaxPriority ? priority : std::abs(priority - kMaxPriority) + 10;
}

void DrawBatch(CDirectX *dx, DirectSpriteBatch *batch) {
  IDirect3DDevice9 *device = dx->device;
  BindTexture(dx, static_cast<int32_t>(batch->image.texture_id), nullptr);
  SetDefaultRenderStates(dx);
  device->SetFVF(kDirectSpriteFvf);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  SetScissor(dx, batch->scissorX, batch->scissorY, batch->scissorWidth, batch->scissorHeight);
  // Each sprite is two triangles of six vertices, all drawn with the batch's one image.
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(2 * batch->count), batch->vertices,
                          sizeof(DirectSpriteVertex));
  // Emptying the batch lets the next append choose a new image. The priority stays, so the batch
  // is drawn again at the same level once refilled.
  batch->count = 0;
  // The shaders, states and scissor are put back for whatever the player draws after this batch.
  SetBaseShaders(dx);
  SetDefaultRenderStates(dx);
  ResetScissor(dx);
}

}  // namespace

void FlushDirectSprites(int32_t playerPriority) {
  CDirectX *dx = GetDirectX();
  for (int32_t i = 0; i < kDirectSpriteBatchCount; i++) {
    DirectSpriteBatch *batch = GetDirectSpriteBatch(i);
    if (batch->priority == kNoDirectSpritePriority || batch->count == 0) continue;
    // Only an exact match is drawn; other batches keep their sprites for a later call with their
    // level.
    if (PlayerPriorityOf(batch->priority) != playerPriority) continue;
    if (dx->device != nullptr) DrawBatch(dx, batch);
  }
}

}  // namespace TL2D
