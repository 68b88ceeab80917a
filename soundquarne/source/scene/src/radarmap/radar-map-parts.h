// What the radar map's parts share: their package, the layer and text
// makers, and the digit textures.
#ifndef SCENE_RADAR_MAP_PARTS_H
#define SCENE_RADAR_MAP_PARTS_H

#include <cstdint>
#include <memory>

#include "tl2d-layer.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"

namespace radar_map_parts {

constexpr int32_t kMapPackage = 119;
constexpr int32_t kMapEffectKind = (int32_t)0x80000001u;
extern const char *const kEpisodeDigits[10];
extern const char *const kPercentDigits[10];

// A layer of the map's package, or null when it cannot be made.
TL2D::CLayer *MakeLayer(const char *movie, int32_t priority, bool visible);
void DestroyLayer(TL2D::CLayer **layer);
// A white name text on a placeholder of the layer (of the priority given),
// with the map's fonts.
std::unique_ptr<CULKazariFontMcOff> MakeName(FontSetHandle *fonts, int32_t priority, TL2D::CLayer *layer,
                                             const char *placeholder, bool fit);
void BindName(CULKazariFontMcOff *font, FontSetHandle *fonts, int32_t priority, TL2D::CLayer *layer,
              const char *placeholder, bool fit);

}  // namespace radar_map_parts

#endif
