// A 2D component's decorated text bound to a clip of one of its layers.
#include "app-font-component.h"

#include "app-layer-component.h"

// Wraps one decorated text whose place comes from a placeholder clip: Create binds it to the layer
// and clip, Update refreshes it, and Draw skips it while it is hidden or not yet placed.
void CFontComponent::Create(int32_t priority, CLayerComponent *layer, const char *clipPath, const float color[4],
                            bool fit, int32_t alignment) {
  font_.Setup(priority, nullptr, 0, 0, color, false, 0.0f, 0, 0, 0);
  // The text gets the layer that exists now; if the component creates its layer again, this
  // binding does not follow.
  font_.SetLayer(layer == nullptr ? nullptr : layer->GetLayer());
  font_.SetPlaceholderPath(clipPath);
  font_.SetFitToWidth(fit);
  font_.SetAlignment(alignment);
  font_.SetVisible(true);
}

void CFontComponent::SetText(const char *format, ...) {
  va_list args;
  va_start(args, format);
  // The format is expanded during this call, so the arguments need not outlive it.
  font_.SetTextV(format, args);
  va_end(args);
}

void CFontComponent::SetColor(float red, float green, float blue, float alpha) {
  font_.SetColor(TL2D::Color(red, green, blue, alpha));
}

bool CFontComponent::Update() { return font_.Refresh(); }

void CFontComponent::Draw() {
  if (font_.IsVisible() && font_.IsPlaced()) font_.Draw();
}
