// The pool-returning deleter of shared widget layers. A movie layer's own
// Destroy is the return to the pool: it stops and hides a live layer,
// frees the player layer and forgets play state and package.
#include "ui-shared-layer.h"

static void return_widget_layer(TL2D::CLayerBase *layer) {
  if (layer != nullptr) layer->Destroy();
}

std::shared_ptr<TL2D::CLayerBase> ShareWidgetLayer(TL2D::CLayerBase *layer) {
  if (layer == nullptr) return nullptr;
  return std::shared_ptr<TL2D::CLayerBase>(layer, return_widget_layer);
}
