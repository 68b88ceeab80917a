// Layers that owners share through a shared pointer go back to the layer
// pool when the last owner lets go, instead of being freed: a live layer
// is stopped, hidden and loses its player layer, its play state and its
// package; any other layer kind is destroyed its own way. Main thread
// only.
#ifndef UI_SHARED_LAYER_H
#define UI_SHARED_LAYER_H

#include <memory>

#include "tl2d-layer.h"

// Null stays null.
std::shared_ptr<TL2D::CLayerBase> ShareWidgetLayer(TL2D::CLayerBase *layer);

#endif
