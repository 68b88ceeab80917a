// The in-store matching panel of the mode select: a frame with four
// member plates, each with the player number, the name revealed letter by
// letter over a scramble of pool glyphs, the skill badge and, for skill
// analyzer players, a skill frame. Closing fades the plates out with the
// frame's closing animation. Main thread only.
#ifndef ENTRY_MATCHING_H
#define ENTRY_MATCHING_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-matching-info.h"

enum { kMatchingNameBytes = 16, kMatchingLetters = 8 };

// The glyph sprite of a name's character: printable 32..95 their own,
// any other "moji_sp".
const char *GetMatchingGlyphSprite(char character);

// A letter of a plate at its age (frames since filled, + 2): whether it is
// shown, its alpha in percent (before the fade), the scale while it grows
// (1 at rest) and whether the scramble's pool glyph stands for it.
struct MatchingLetter {
  bool shown;
  int32_t alpha;
  float scale;
  bool scrambled;
  char glyph;
};
MatchingLetter GetMatchingLetter(const char *name, int32_t letter, int32_t age, int32_t slot);
// The badge's alpha in percent at the age, under the fade.
int32_t GetMatchingBadgeAlpha(int32_t age, int32_t fade);

class CMatchingComponent : public CMenuComponentBase {
 public:
  ~CMatchingComponent() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  bool Update() override;
  void Draw() override;

  void Open();
  void ShowComplete();
  void Close();
  void StartReset();
  void CloseFromReset();
  bool IsClosed() const { return state_.IsState(&CMatchingComponent::StateIdle); }
  bool IsOpening() const { return state_.IsState(&CMatchingComponent::StateOpening); }
  bool IsResetting() const { return state_.IsState(&CMatchingComponent::StateReset); }
  // name null or empty empties the plate; false outside 0..3.
  bool SetSlot(int32_t slot, const char *name, int32_t skillLevel, int32_t skillNameId, int32_t analyzerValue);
  int32_t GetSlotAge(int32_t slot) const { return counters_[slot]; }
  int32_t GetFade() const { return fade_; }
  const char *GetName(int32_t slot) const { return names_[slot]; }
  TL2D::CLayer *GetFrameLayer() const { return layers_.GetLayer(kFrameLayer); }

 private:
  enum { kFrameLayer = 4, kTextLayer = 5, kLayers = 6 };
  void StateIdle() {}
  void StateReset();
  void StateOpening();
  void StateComplete();
  void StateClosing();
  void DrawPlate(int32_t slot);

  CStateFuncHolder<CMatchingComponent> state_;
  GraphicUtility::CLayerSet layers_;
  int32_t counters_[kMatchingSlots] = {-1, -1, -1, -1};
  int32_t fade_ = 100;
  char names_[kMatchingSlots][kMatchingNameBytes] = {};
};

#endif
