// CPBCInfectionPanel: on the card entry's player data screen, how the
// player's three infection event counts (packet, block, coloris) moved:
// each rolls from its value before to its value after while the panel
// plays in, holds and plays out. Main thread only.
#ifndef UI_INFECTION_PANEL_H
#define UI_INFECTION_PANEL_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "kzm-property.h"
#include "tl2d-layer-set.h"
#include "ui-scroll-number.h"
#include "ui-ul-number.h"

enum { kInfectionPacket = 0, kInfectionBlock = 1, kInfectionColoris = 2, kInfectionCountKinds = 3 };
constexpr int32_t kInfectionPackage = 150;
constexpr int32_t kInfectionValueMax = 100000000;
constexpr int32_t kInfectionHoldFrames = 120;
constexpr int32_t kInfectionPauseFrames = 30;

class CPBCInfectionPanel : public CMenuComponentBase {
 public:
  CPBCInfectionPanel() = default;
  ~CPBCInfectionPanel() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  // The six event values, each clamped to 0..100,000,000.
  void SetValues(const int32_t before[kInfectionCountKinds], const int32_t after[kInfectionCountKinds]);
  // From the player's answer: "before" and "after" under "packet",
  // "block" and "coloris"; 0 for each one absent, all 0 without a node.
  void ReadValues(property_node answer);
  void Start();
  // From the run that switches to StateDone on: nothing more is drawn.
  bool IsDone() const { return done_; }

  void StateShow();
  void StateDone() {}
  int32_t GetPacketValue() const { return scrolls_[kInfectionPacket].GetValue(); }
  int32_t GetColorisValue() const { return scrolls_[kInfectionColoris].GetValue(); }

  int32_t GetStep() const { return runner_.GetStep(); }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  const CScrollNumber &GetScroll(int32_t n) const { return scrolls_[n]; }
  CULSpriteNumber *GetNumber(int32_t n) const { return numbers_[n]; }

 private:
  using Runner = CStateFuncHolder<CPBCInfectionPanel>;

  void Finish();
  void PrepareNumbers();
  void ShowIn();
  void WaitStep(int32_t frames, int32_t next);
  bool AllNumbersDone() const;

  Runner runner_;
  GraphicUtility::CLayerSet layers_;
  CULSpriteNumber *numbers_[kInfectionCountKinds] = {};
  CScrollNumber scrolls_[kInfectionCountKinds];
  int32_t before_[kInfectionCountKinds] = {};
  int32_t after_[kInfectionCountKinds] = {};
  int32_t variant_ = 0;
  bool done_ = true;
};

#endif
