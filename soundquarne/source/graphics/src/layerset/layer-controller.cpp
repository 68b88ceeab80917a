// The controller base: every operation goes to the bound layer, and does
// nothing before one is bound.
#include "ixa-layer.h"
#include "tl2d-layer-set.h"

namespace GraphicUtility {

void CLayerControler::Init(int32_t index, TL2D::CLayerBase *layer) {
  index_ = index;
  layer_ = layer;
}

void CLayerControler::SetPosition(int32_t x, int32_t y) {
  if (layer_ != nullptr) layer_->SetPosition(x, y);
}

void CLayerControler::SetVisible(bool visible) {
  if (layer_ != nullptr) layer_->SetVisible(visible);
}

// What a movie layer's stop does, for any bound layer with a player layer.
void CLayerControler::Stop(bool visible) {
  if (layer_ == nullptr || layer_->GetLayerId() == 0) return;
  ixa_layer_set_speed(layer_->GetLayerId(), 0.0f);
  layer_->SetVisible(visible);
}

bool CLayerControler::IsVisible() const { return layer_ != nullptr && layer_->IsVisible(); }

}  // namespace GraphicUtility
