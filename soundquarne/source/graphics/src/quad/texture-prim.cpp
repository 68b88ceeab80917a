// The texture primitive's array, its layer and its draw. The layer gets
// the block once at creation; the block points at the array, which the
// draw reads in place.
#include <cstring>

#include "ixa-layer.h"
#include "primitive/primitive-records.h"
#include "quad/texture-prim-internal.h"
#include "render/directx.h"
#include "tl2d-memory.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

// Each primitive copies these four values when it is constructed, so a new default reaches only
// primitives made after it.
float g_defaultTexelBias[4] = {0.2f, 0.2f, 0.2f, 0.2f};

void BindQuadTexture(CDirectX *dx, const TextureQuad &quad) {
  IDirect3DDevice9 *device = dx->device;
  // The filter is set for each quad, because the sampler state would otherwise carry over from the
  // quad drawn before.
  D3DTEXTUREFILTERTYPE filter = (quad.flags & kQuadLinear) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  if ((quad.flags & kQuadTextureById) == 0) {
    device->SetTexture(0, quad.texture.pointer);
  } else if (quad.handle != 0) {
    // A package texture with a recoloured stand-in draws as the stand-in.
    device->SetTexture(0, FindTextureWithReplacement(static_cast<int32_t>(quad.handle)));
  }
}

}  // namespace

void SetDefaultTexelBias(const float bias[4]) { std::memcpy(g_defaultTexelBias, bias, 16); }
void GetDefaultTexelBias(float bias[4]) { std::memcpy(bias, g_defaultTexelBias, 16); }

CTexturePrim::CTexturePrim() { GetDefaultTexelBias(texelBias_); }

CTexturePrim::~CTexturePrim() {
  Free(quads_);
  quads_ = nullptr;
}

// An array from an earlier Create (before Destroy) makes way for the new one.
void CTexturePrim::Create(int32_t priority, int32_t count) {
  // A primitive that already has a layer keeps it and its array, because the layer's block points
  // at that array.
  if (layerId_ != 0 || count < 0) return;
  Free(quads_);
  quads_ = static_cast<TextureQuad *>(AllocateRecords(count, sizeof(TextureQuad)));
  // A failed allocation leaves a count of 0, so the loops and index tests treat the primitive as
  // empty.
  count_ = quads_ != nullptr ? count : 0;
  capacity_ = count_;
  // Filled before the layer is made and sent, since it carries the array's address and count.
  // Moving the array later would leave the layer with an old address.
  block_ = {this, count_, quads_};
  if (!CreateLayer(kPrimitiveLayerTextureQuads, priority)) return;
  ixa_layer_send_data(static_cast<int32_t>(layerId_), &block_, sizeof(block_));
}

void CTexturePrim::Clear() {}

void CTexturePrim::Update() {}

void CTexturePrim::Draw() {
  if (count_ == 0) return;
  CDirectX *dx = GetDirectX();
  dx->device->SetTexture(0, nullptr);
  // The vertex format is the same for all quads and is set once; texture and filter change within
  // the loop.
  dx->device->SetFVF(kPrimitiveFvf);
  for (int32_t i = 0; i < count_; i++) {
    TextureQuad &quad = quads_[i];
    if ((quad.flags & kQuadInUse) == 0) continue;
    if ((quad.flags & kQuadHidden) == 0) {
      BindQuadTexture(dx, quad);
      // Two triangles from the quad's four vertices, as a strip.
      DrawVertices(dx, D3DPT_TRIANGLESTRIP, 2, quad.vertices, sizeof(QuadVertex));
    }
    // Quads last for one draw unless kQuadKeep is set. Hidden ones reach this line too, so a
    // hidden quad without the flag is also released.
    if ((quad.flags & kQuadKeep) == 0) quad.flags &= ~kQuadInUse;
  }
}

// The projection is uploaded first because Draw does not set one itself.
void DrawWithProjection(CTexturePrim *const *holder) {
  UploadProjection(GetDirectX());
  (*holder)->Draw();
}

// The pointer leads into the live array: it shows later changes and ends with the array.
const TextureQuad *CTexturePrim::GetQuad(int32_t index) const {
  return IsQuadIndex(index) ? &quads_[index] : nullptr;
}

// Takes the lowest free index. Quads draw in index order, so one put into a reused low slot is
// drawn before those in higher slots. A full or empty array gives -1.
int32_t CTexturePrim::FirstFreeQuad() const {
  for (int32_t i = 0; i < count_; i++)
    if ((quads_[i].flags & kQuadInUse) == 0) return i;
  return -1;
}

int32_t CTexturePrim::CountUsedQuads() const {
  int32_t used = 0;
  for (int32_t i = 0; i < count_; i++)
    if (quads_[i].flags & kQuadInUse) used++;
  return used;
}

int32_t CTexturePrim::CountFreeQuads() const { return count_ - CountUsedQuads(); }

// Only the in-use bit goes; the contents stay until the slot is filled again.
void CTexturePrim::ReleaseQuad(int32_t index) {
  if (IsQuadIndex(index)) quads_[index].flags &= ~kQuadInUse;
}

int32_t CTexturePrim::ReleaseAllQuads() {
  // Counted before the bits are cleared, or the result would be 0. Quads with kQuadKeep are
  // released as well.
  int32_t released = CountUsedQuads();
  for (int32_t i = 0; i < count_; i++) quads_[i].flags &= ~kQuadInUse;
  return released;
}

uint32_t CTexturePrim::FirstQuadFlags() const { return count_ > 0 ? quads_[0].flags : 0u; }

}  // namespace TL2D
