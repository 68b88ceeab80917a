// What the card-entry components share beside their state template.
#include "entry-component.h"
#include "ui-sound-output.h"

namespace CardEntryComponent {

// Lets component states wait on a layer's timeline, start it from a label, play a system sound and
// lay one layer over a clip. A null layer or a missing label (negative frame) counts as not past,
// so a waiting state keeps waiting.
bool IsRootPastLabel(const TL2D::CLayerBase *layer, const char *label) {
  if (layer == nullptr) return false;
  int32_t frame = layer->GetLabelFrame(label);
  return frame >= 0 && layer->GetCurrentFrame() >= frame;
}

void PlayRootFrom(TL2D::CLayerBase *layer, const char *label) {
  if (layer != nullptr) layer->SetFrameLabel(label, true, true);
}

void PlaySystemSound(int32_t voice) { GetUiSoundOutput()->playVoice(kSystemBank, voice, false); }

// Both pointers must be non-null; unlike the layer helpers above, nothing is tested here.
void PlaceLayerOnClip(TL2D::CLayerBase *layer, const TL2D::CMovieClip *clip) {
  float x = 0, y = 0, alpha = 1, red = 1, green = 1, blue = 1;
  clip->GetPosition(&x, &y);
  clip->GetColor(&alpha, &red, &green, &blue);
  layer->SetPosition(x, y);
  layer->SetScale(clip->GetScaleX(), clip->GetScaleY());
  layer->SetMultiplyColor(alpha, red, green, blue);
}

}  // namespace CardEntryComponent
