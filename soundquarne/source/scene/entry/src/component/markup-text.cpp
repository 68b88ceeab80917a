// The entry components' markup texts on placeholder clips.
#include "entry-component.h"
#include "tl2d-texture.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

namespace CardEntryComponent {

namespace {

constexpr float kMarkupInk[4] = {1, 1, 1, 1};

}  // namespace

void SetMarkupText(CULKazariFont *text, const char *markup) {
  text->SetText("%s", markup != nullptr ? markup : "");
  if (text->GetFontSet() != nullptr) ParseFontSetText(text->GetFontSet(), text->GetText(), nullptr, nullptr);
}

void SetupMarkupText(CULKazariFont *text, TL2D::CLayerBase *layer, const char *clip, int32_t alignment,
                     int32_t priority, const char *markup) {
  // Without the 2D engine's device no set can be made: the text keeps its
  // markup and draws nothing.
  FontSetHandle *fonts = TL2D::GetTextureDevice() != nullptr ? GetDefaultFontSet() : nullptr;
  text->SetupWithFontSet(fonts, priority, "", 0, 0, kMarkupInk, false, 0, 0, 0, 0);
  SetMarkupText(text, markup);
  text->SetLayer(layer);
  text->SetPlaceholderPath(clip);
  text->SetAlignment(alignment);
}

}  // namespace CardEntryComponent
