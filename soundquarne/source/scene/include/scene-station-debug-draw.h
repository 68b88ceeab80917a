// A developer's look at the station's appeal-card pool: the next 100 cards
// a generator would give, as a 10 by 10 grid of card pictures, and ten
// cards drawn from a generator with the keypad (keys 1 to 5 for the rows'
// generators, 8 shows or hides the grid). No screen adds it on its own.
#ifndef SCENE_STATION_DEBUG_DRAW_H
#define SCENE_STATION_DEBUG_DRAW_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "app-menu-component.h"
#include "gamehelper-appeal-draw.h"
#include "tl2d-sprite.h"

class CdbgStationAppealCardDraw : public CMenuComponentBase {
 public:
  ~CdbgStationAppealCardDraw() override;
  // Keeps the priority for the sprites. True.
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  // Shown with a generator chosen: the grid of that generator's next
  // cards; otherwise no sprite.
  void SetVisible(bool visible) override;
  void SelectGenerator(int32_t generator);

  int32_t GetGenerator() const { return generator_; }
  const TL2D::CSprite *GetSprite(int32_t index) const { return sprites_[static_cast<size_t>(index)]; }
  int32_t GetShownCard(int32_t index) const { return shown_[static_cast<size_t>(index)]; }

 private:
  void ShowGrid();

  int32_t generator_ = -1;
  std::array<TL2D::CSprite *, kPeekCount> sprites_ = {};
  std::array<int32_t, kPeekCount> shown_ = {};
  bool made_ = false;
  int32_t priority_ = 0;
};

#endif
