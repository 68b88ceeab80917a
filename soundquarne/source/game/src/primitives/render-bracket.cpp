// The pair of primitives that brackets drawing into a render target: the
// layers between them in priority order draw into the record's texture.
#include "play-primitives.h"
#include "tl2d-texture.h"

namespace TL2D {

void CRenderTexturePrimBegin::Draw() {
  if (!record_->active || record_->target.texture == nullptr) return;
  RenderTargetBegin(&record_->target);
  if (!record_->clear) return;
  IDirect3DDevice9 *device = GetTextureDevice();
  if (device) device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
}

void CRenderTexturePrimEnd::Draw() {
  if (record_->active) {
    RenderTargetEnd(&record_->target);
    record_->active = false;
  }
  CTexturePrim::Draw();
}

}  // namespace TL2D
