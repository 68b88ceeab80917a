// The radar map parts' makers.
#include "radarmap/radar-map-parts.h"

#include "tl2d-graphic-utility.h"

namespace radar_map_parts {

// Makes the layers and name texts for the tiles, the markers and the map itself, so that package,
// layer mode, colour and alignment are set in one place. Layers are handed out as raw pointers
// that the holder must give back through DestroyLayer. MakeName creates a text and passes it to
// BindName, which also serves texts that the caller already holds.
const char *const kEpisodeDigits[10] = {"ep_suji00", "ep_suji01", "ep_suji02", "ep_suji03", "ep_suji04",
                                        "ep_suji05", "ep_suji06", "ep_suji07", "ep_suji08", "ep_suji09"};
const char *const kPercentDigits[10] = {"neu_suji00", "neu_suji01", "neu_suji02", "neu_suji03", "neu_suji04",
                                        "neu_suji05", "neu_suji06", "neu_suji07", "neu_suji08", "neu_suji09"};

TL2D::CLayer *MakeLayer(const char *movie, int32_t priority, bool visible) {
  TL2D::CLayer *layer = nullptr;
  if (GraphicUtility::CreateLayerByPackageId(&layer, kMapPackage, movie, priority, GraphicUtility::kLayerModeFlag,
                                             visible))
    return layer;
  // Covers both outcomes of a failed call, a layer left in the pointer or none.
  DestroyLayer(&layer);
  return nullptr;
}

// Takes the address of the holder's pointer so that it can clear it; a second call then does
// nothing.
void DestroyLayer(TL2D::CLayer **layer) {
  if (*layer != nullptr) (*layer)->Destroy();
  *layer = nullptr;
}

void BindName(CULKazariFontMcOff *font, FontSetHandle *fonts, int32_t priority, TL2D::CLayer *layer,
              const char *placeholder, bool fit) {
  const float white[4] = {1, 1, 1, 1};
  // A text of its layer's priority draws behind the layer: one in front.
  font->SetupWithFontSet(fonts, priority - 1, "", 0, 0, white, false, 0, 0, 0, 0);
  font->SetLayer(layer);
  font->SetPlaceholderPath(placeholder);
  font->SetAlignment(kKazariAlignCentre);
  font->SetFitToWidth(fit);
}

// The result is not null, since make_unique throws on failure, so callers can set the text without
// a check. The text starts empty.
std::unique_ptr<CULKazariFontMcOff> MakeName(FontSetHandle *fonts, int32_t priority, TL2D::CLayer *layer,
                                             const char *placeholder, bool fit) {
  auto font = std::make_unique<CULKazariFontMcOff>();
  BindName(font.get(), fonts, priority, layer, placeholder, fit);
  return font;
}

}  // namespace radar_map_parts
