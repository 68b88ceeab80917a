// What the buffer does each frame: its band keeps the larger alpha of what
// is drawn and what is there, so cells drawn over transparent black keep
// their own coverage; SetFrames spreads the layers over their animation.
#include "render/directx.h"
#include "tl2d-render-buffer.h"

namespace TL2D {
namespace {

// The frame at fraction t of an animation of count frames, wrapped into it.
int32_t FrameAtFraction(int32_t count, float t) {
  if (count <= 0) return 0;
  int32_t frame = static_cast<int32_t>(static_cast<float>(count) * t) % count;
  return frame < 0 ? frame + count : frame;
}

}  // namespace

bool CIxaRenderBuffer::Begin() {
  if (!CPriorityRangeRenderTarget::Begin()) return false;
  IDirect3DDevice9 *device = GetDirectX()->device;
  device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
  return true;
}

bool CIxaRenderBuffer::End() { return CPriorityRangeRenderTarget::End(); }

// A root clip that is not valid is reported by SetFrame and left alone.
void CIxaRenderBuffer::SetFrames(float t) {
  for (CBufferedLayer *record : layers_) {
    CMovieClip *root = record->layer->GetRootClip();
    root->SetFrame(FrameAtFraction(root->GetFrameCount(), t + record->phase), true, true);
  }
}

}  // namespace TL2D
