// A carousel of the six sort orders: seven cards, the chosen order in the
// middle and its neighbours around it, turned left or right. The music
// select changes its order through its own sort panel; the carousel is a
// component for a screen that wants one.
#ifndef MUSICSELECT_SORT_SELECT_H
#define MUSICSELECT_SORT_SELECT_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-ul-texture.h"

namespace MusicSelectComponent {

constexpr int32_t kSortCards = 7;

// The order card k (0..6) shows around the current order.
int32_t SortCardOrder(int32_t current, int32_t card);

class CMusicSortSelect : public CMenuComponentBase {
 public:
  CMusicSortSelect();
  ~CMusicSortSelect() override;

  // Builds the layers and cards for layout key 1; current and target are
  // the order.
  bool Setup(int32_t order);
  void Release() override;
  bool Update() override;
  void Draw() override;

  // Rebuilds for another layout key, then comes in.
  void Show(int32_t layout_key);
  // Target (current + step) modulo 6; false for no change.
  bool Turn(int32_t step);
  void Hide();

  int32_t GetOrder() const { return current_; }
  int32_t GetTarget() const { return target_; }
  bool IsIdle() const { return state_.IsState(&CMusicSortSelect::StateFuncIdle); }
  bool IsTurning() const { return state_.IsState(&CMusicSortSelect::StateFuncTurning); }
  bool IsEmpty() const { return state_.IsState(&CMusicSortSelect::StateFuncEmpty); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  enum Phase { kPhaseIn = 0, kPhaseLoop = 1, kPhaseLeft = 2, kPhaseRight = 3, kPhaseOut = 4, kPhaseStop = 6 };
  void StateFuncEmpty() {}
  void StateFuncShowing();
  void StateFuncTurning();
  void StateFuncIdle();
  void StateFuncHiding();
  void Build(int32_t layout_key);
  void PlayPhase(int32_t phase);
  bool PhaseEnded() const;
  void LabelCards();

  CStateFuncHolder<CMusicSortSelect> state_;
  GraphicUtility::CLayerSet layers_;
  CULTexture cards_[2 * kSortCards + 2];
  int32_t current_ = 0, target_ = -1, layoutKey_ = 0, phase_ = kPhaseStop;
};

}  // namespace MusicSelectComponent

#endif
