// The renderer of animation-player layers. The render-group pass runs
// before the main pass, so a layer in an enabled renderer's set is hidden
// again by the time the main pass draws.
#include "ixa-layer.h"
#include "tl2d-primitive.h"
#include "tl2d-renderer.h"

namespace TL2D {
namespace {

constexpr int32_t kDrawOneLayer = 5;

}  // namespace

void IxaRenderer::AddLayer(uint32_t layer) {
  ixa_layer_info info = {};
  ixa_layer_get_info(static_cast<int32_t>(layer), &info);
  layers_.emplace(info.priority, layer);
}

// Nothing to draw into without a target.
void IxaRenderer::RenderLayers() {
  if (!enabled_ || texture_ == nullptr) return;
  for (const auto &entry : layers_) {
    LayerId::SetVisible(entry.second, true);
    ixa_system_draw(kDrawOneLayer, static_cast<int32_t>(entry.second));
    LayerId::SetVisible(entry.second, false);
  }
}

void IxaRenderer::ReleaseTargets() {
  layers_.clear();
  ReleaseDeviceObjects();
}

}  // namespace TL2D
