// What the card-entry components share beside their state template.
#include "entry-component.h"
#include "ui-sound-output.h"

namespace CardEntryComponent {

bool IsRootPastLabel(const TL2D::CLayerBase *layer, const char *label) {
  if (layer == nullptr) return false;
  int32_t frame = layer->GetLabelFrame(label);
  return frame >= 0 && layer->GetCurrentFrame() >= frame;
}

void PlayRootFrom(TL2D::CLayerBase *layer, const char *label) {
  if (layer != nullptr) layer->SetFrameLabel(label, true, true);
}

void PlaySystemSound(int32_t voice) { GetUiSoundOutput()->playVoice(kSystemBank, voice, false); }

}  // namespace CardEntryComponent
