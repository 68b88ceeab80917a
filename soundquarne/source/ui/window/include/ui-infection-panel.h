// The infection event panels: how the player's event counters moved from
// the value before the play to the value after, each number rolling up or
// down while the panel plays in, holds and plays out. CPBInfectionPanel
// shows the packet and block counters (two looks, kind 0 and 1),
// CPBCInfectionPanel the packet and block counters of the three-counter
// table, its coloris number kept hidden. The values come from the
// counter tables the game server's answers fill. Main thread only.
#ifndef UI_INFECTION_PANEL_H
#define UI_INFECTION_PANEL_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamedata-infection-counters.h"
#include "tl2d-layer-set.h"
#include "ui-scroll-number.h"
#include "ui-ul-number.h"

constexpr int32_t kPBInfectionPackage = 151, kPBCInfectionPackage = 150;

struct InfectionNumberPlace {
  const char *path;
  const char *digits;
  int32_t spacing;
  bool fixedWidth;
};

// What tells the panels apart.
struct InfectionPanelShape {
  int32_t package;
  const char *movie;
  const char *shownClip;   // the clip shown with the numbers
  const char *hiddenClip;  // null when none
  const InfectionNumberPlace *places;
  int32_t numberCount, shownNumbers;
  int32_t holdFrames;
  bool blockAfterDecides;  // the block value after, not before, decides whether it shows
  const InfectionCounterTable &(*counters)();
  void (*zeroCounters)();
};

class CInfectionPanelBase : public CMenuComponentBase {
 public:
  ~CInfectionPanelBase() override { Release(); }

  void Release() override;
  bool Update() override;
  void Draw() override;

  // Each rolling number set to roll from its counter's value before to
  // its value after, not yet running; with no player entered the table is
  // zeroed first.
  void PrepareNumbers();
  void Start() { states_.SetNextState(&CInfectionPanelBase::StateShow, 0); }
  // A panel just started is not idle.
  bool IsIdle() const;
  // The block amount the rolling number has still to add.
  int32_t GetHeldBackBlocks() const;

  int32_t GetKind() const { return kind_; }
  int32_t GetStep() const { return states_.GetStep(); }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  const CScrollNumber &GetScroll(int32_t n) const { return scrolls_[n]; }
  CULSpriteNumber *GetNumber(int32_t n) const { return numbers_[n]; }

  void StateIdle() {}
  void StateShow();

 protected:
  bool CreateShape(const InfectionPanelShape &shape, int32_t kind, int32_t priority);

 private:
  void ShowIn();
  void PauseStep(int32_t frames, int32_t next);
  bool AllNumbersDone() const;

  const InfectionPanelShape *shape_ = nullptr;
  CStateFuncHolder<CInfectionPanelBase> states_;
  GraphicUtility::CLayerSet layers_;
  CULSpriteNumber *numbers_[kInfectionCounterCount] = {};
  CScrollNumber scrolls_[kInfectionCounterCount];
  int32_t kind_ = -1;
};

class CPBInfectionPanel : public CInfectionPanelBase {
 public:
  // A kind outside 0..1 is 0.
  bool Create(int32_t kind, int32_t priority);
  bool Create(int32_t priority) override { return Create(0, priority); }
};

class CPBCInfectionPanel : public CInfectionPanelBase {
 public:
  bool Create(int32_t priority) override;
};

#endif
