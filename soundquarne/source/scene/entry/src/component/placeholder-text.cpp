// The placeholder text line.
#include <cstdio>

#include "entry-placeholder-text.h"
#include "tl2d-movie-clip.h"

// Prints text where a clip of a layer stands: Update copies the clip's position and hides the
// clip, and Draw prints at the copied position, so Update has to run first.
void PlaceholderText::Setup(TL2D::CLayerBase *layer, const char *clip, int32_t font, int32_t alignment,
                            int32_t priority, const char *text, PrintColor color) {
  layer_ = layer;
  clip_ = clip;
  font_ = font;
  alignment_ = alignment;
  priority_ = priority;
  color_ = color;
  SetText(text);
}

void PlaceholderText::SetText(const char *text) { std::snprintf(text_, sizeof text_, "%s", text ? text : ""); }

void PlaceholderText::Update() {
  if (layer_ == nullptr || clip_ == nullptr) return;
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer_, clip_);
  if (clip == nullptr) return;
  float x = 0, y = 0;
  clip->GetPosition(&x, &y);
  // Adding 0.5 before the cast rounds a positive position to the nearest pixel: 12.6 becomes 13.
  x_ = static_cast<int32_t>(x + 0.5f);
  y_ = static_cast<int32_t>(y + 0.5f);
  clip->SetVisible(false);
}

void PlaceholderText::Draw() const {
  if (!shown_ || text_[0] == '\0') return;
  PrintTextExPriority(x_, y_, color_, font_, alignment_, priority_, "%s", text_);
}
