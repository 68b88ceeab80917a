// The renderer of animation-player layers. The render-group pass runs
// before the main pass, so a layer in an enabled renderer's set is hidden
// again by the time the main pass draws.
#include "tl2d-layer.h"
#include "tl2d-renderer.h"

namespace TL2D {

void IxaRenderer::AddLayer(CLayerBase *layer) {
  if (layer == nullptr) return;
  layers_.emplace(layer->GetPriority(), layer);
}

// Nothing to draw into without a target.
void IxaRenderer::RenderLayers() {
  if (!enabled_ || texture_ == nullptr) return;
  for (const auto &entry : layers_) {
    entry.second->SetVisible(true);
    entry.second->Draw();
    entry.second->SetVisible(false);
  }
}

void IxaRenderer::ReleaseTargets() {
  layers_.clear();
  ReleaseDeviceObjects();
}

}  // namespace TL2D
