// Objects that draw themselves: the block they send starts with the
// object, which is how draw_shape finds it.
#include <cstring>

#include "ixa-layer.h"
#include "tl2d-primitive.h"

namespace TL2D {

CRenderPrim::CRenderPrim() {
  std::memset(&block_, 0, sizeof(block_));
  block_.primitive = this;
}

CRenderPrim::~CRenderPrim() = default;

void CRenderPrim::Clear() {}

void CRenderPrim::Update() {
  if (layerId_ == 0) return;
  ixa_layer_send_data(static_cast<int32_t>(layerId_), &block_, sizeof(block_));
}

void CRenderPrim::Create(int32_t priority) {
  if (layerId_ != 0) return;
  if (CreateLayer(kPrimitiveLayerRender, priority)) Update();
}

}  // namespace TL2D
