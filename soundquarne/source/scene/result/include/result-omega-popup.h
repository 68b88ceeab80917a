// The event dimension pop-up of the track result: the track over a
// success or a failure layout, a treasure box, the difficulties the clear
// has just opened with their levels, and a closing shutter. A successful
// play opens, in the player's records, every difficulty up to the played
// one that was still closed (never the fourth, which the maximum stands
// for) and remembers the track as the last played one. Driven as the
// blaster pop-up is; its packages, too, are the scene's to release. Main
// thread only.
#ifndef RESULT_OMEGA_POPUP_H
#define RESULT_OMEGA_POPUP_H

#include <cstdint>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamehelper-jacket.h"
#include "result-popup-parts.h"
#include "tl2d-layer-set.h"

class CULKazariFont;
struct MusicInfoData;

constexpr int32_t kOmegaSlots = 4;
constexpr int32_t kOmegaWaitFrames = 400, kOmegaSkipFrames = 130;

// The layout and background packages of an event-folder group.
struct OmegaPackages {
  int32_t layout, background;
};
OmegaPackages OmegaPackagesOfGroup(int32_t group);
// The difficulties a clear of the played one opens, in the order they are
// shown: 0, 1, 2 and 4 up to the played one, those already open left out.
std::vector<int32_t> OmegaDifficultiesToOpen(int32_t musicId, int32_t played);
// The slot a shown difficulty takes: the later ones share the last.
int32_t OmegaSlotOf(int32_t shown);

class CResultOmegaPopUp : public CResultPopUpBase {
 public:
  // group: the track's event-folder group, 0 when the track has none.
  CResultOmegaPopUp(int32_t musicId, int32_t difficulty, bool success, int32_t group = 0);
  ~CResultOmegaPopUp() override;

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  void Start();
  bool IsIdle() const;

  bool IsOpened() const { return opened_; }
  // The difficulties this pop-up opened, in order.
  const std::vector<int32_t> &GetOpenedDifficulties() const { return openedDifficulties_; }
  bool IsWaiting() const { return states_.IsState(&CResultOmegaPopUp::StateFuncWait); }
  bool IsOut() const { return states_.IsState(&CResultOmegaPopUp::StateFuncOut); }
  int32_t GetFramesInState() const { return states_.GetFramesInState(); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  OmegaPackages GetPackages() const { return packages_; }

 private:
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncWait();
  void StateFuncOut();
  void OpenDifficulties();

  CStateFuncHolder<CResultOmegaPopUp> states_;
  GraphicUtility::CLayerSet layers_;
  CULKazariFont *texts_[2] = {};
  const MusicInfoData *music_ = nullptr;
  JacketHandle jacket_;
  OmegaPackages packages_;
  std::vector<int32_t> openedDifficulties_;
  int32_t musicId_, difficulty_;
  bool success_;
  bool opened_ = false;
};

#endif
