// The title's event icons: the events the online service switched on, at
// most four, in a fixed order of candidates, fill the placeholders of the
// icon layer from the right ("icon04_usr") to the left; a placeholder left
// over stays empty and hidden.
#ifndef SCENE_ATTRACT_TITLE_EVENT_ICONS_H
#define SCENE_ATTRACT_TITLE_EVENT_ICONS_H

#include <cstdint>

#include "ui-ul-texture.h"

namespace TL2D {
class CLayerBase;
}

constexpr int32_t kTitleEventIconSlots = 4;

// What the candidates ask of the service's data.
struct TitleEventConditions {
  bool policyBreakEvent = false;
  bool floorInfectionEvent = false;
  bool tournamentMode = false;  // hides the two event icons above
  bool factoryEvent = false;
  int32_t limitedEntry = 0;     // shown above 0
  bool festivalOpen = false;
};

TitleEventConditions ReadTitleEventConditions();

// The textures of the candidates that apply, in candidate order, at most
// four; answers their count.
int32_t ChooseTitleEventIcons(const TitleEventConditions &conditions,
                              const char *textures[kTitleEventIconSlots]);

// The placeholder the n-th chosen icon fills.
const char *TitleEventIconPlaceholder(int32_t slot);

class TitleEventIcons {
 public:
  void Create(TL2D::CLayerBase *layer, const TitleEventConditions &conditions);
  void Draw();
  void Release();
  const CULTexture &Icon(int32_t slot) const { return icons_[slot]; }

 private:
  CULTexture icons_[kTitleEventIconSlots];
};

#endif
