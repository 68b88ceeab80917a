// The floor-infection window of the total result: the play's budget of
// points poured into the open floor-infection events. The player turns
// the knobs to choose an event and presses START; the points run into
// its gauge, a completed step shows the track it gives, and every
// addition is saved to the game server before it is shown. A refused or
// failed save shows "text_crush" and closes the window: the rest of the
// budget stays undistributed and no local record changes. Once the
// scene's timer has run out the window goes on by itself. Main thread
// only.
#ifndef RESULT_FLOOR_INFECTION_H
#define RESULT_FLOOR_INFECTION_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "result-floor-infection-panel.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

constexpr int32_t kFloorInfectionMaxEvents = 63, kFloorInfectionPanels = 6, kFloorInfectionJacketKind = 2;
// The window's layers: selection frame, counters, scroll bar, background,
// song-get pop-up and the list origin (read at creation, then released).
enum {
  kInfectionFrameLayer = 0,
  kInfectionCounterLayer = 1,
  kInfectionBarLayer = 2,
  kInfectionBackLayer = 3,
  kInfectionSongGetLayer = 4,
  kInfectionPositionLayer = 5,
  kInfectionLayers = 6
};

class CTotalResultFloorInfectionComponent : public CMenuComponentBase {
 public:
  ~CTotalResultFloorInfectionComponent() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override {}

  // The open events, sorted; the count (0..63).
  int32_t LoadEvents();
  void Start() { runner_.SetNextState(&CTotalResultFloorInfectionComponent::StateFuncOpen); }
  bool IsSelecting() const { return runner_.IsState(&CTotalResultFloorInfectionComponent::StateFuncSelect); }
  bool IsIdle() const { return runner_.IsState(&CTotalResultFloorInfectionComponent::StateFuncIdle); }
  void SetAuto() { autoMode_ = true; }

  void StateFuncOpen();
  void StateFuncSelect();
  void StateFuncAddPoints();
  void StateFuncSongGet();
  void StateFuncClose();
  void StateFuncIdle() {}

  int32_t GetEventCount() const { return eventCount_; }
  const FloorInfectionEventRecord &GetEvent(int32_t i) const { return events_[i]; }
  int32_t GetSelected() const { return selected_; }
  int32_t GetRemaining() const { return remaining_; }
  int32_t GetPreview() const { return preview_; }
  int32_t GetSaveResult() const { return saveResult_; }
  bool IsAuto() const { return autoMode_; }
  bool IsCrushShown() const { return crushShown_; }
  bool IsSongGetShown() const { return songGetShown_; }
  // The three counters as last shown: budget, to the event, left over.
  void GetShownCounters(int32_t out[3]) const;
  CFloorInfectionPeace &GetPanelOf(int32_t event) { return panels_[event % kFloorInfectionPanels]; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  TL2D::CLayer *GetConnectLayer() const { return connectLayer_; }

 private:
  bool ScrollList(bool jump);
  void ComputeStepPoints(int32_t *toEvent, int32_t *leftover) const;
  void RefreshCounters();
  void ClearPanelPreviews();
  void ShowCounters(int32_t budget, int32_t toEvent, int32_t leftover);
  void AddPointsToSelected(int32_t n);
  bool IsSelectedOpen() const;
  bool AreAllComplete() const;
  int32_t FirstIncomplete() const;
  CFloorInfectionPeace &SelectedPanel() { return GetPanelOf(selected_ < 0 ? 0 : selected_); }
  void StepSaveWait(bool first);
  void StepCountUp(bool first);
  void StepSaveError(bool first);
  void ShowSongGet();
  void SetSongGetRate();
  void RequestStepJackets();

  CStateFuncHolder<CTotalResultFloorInfectionComponent> runner_;
  GraphicUtility::CLayerSet layers_;
  TL2D::CLayer *connectLayer_ = nullptr;
  CULKazariFont songTitle_, songArtist_;
  JacketHandle songJacket_;
  FloorInfectionEventRecord events_[kFloorInfectionMaxEvents + 1] = {};
  int32_t eventCount_ = 0;
  int32_t listX_ = 0, listY_ = 0;
  int32_t selected_ = 0;
  float scrollPos_ = 0;
  int32_t preview_ = 0;
  CFloorInfectionPeace panels_[kFloorInfectionPanels];
  int32_t barLoopFrame_ = 0, barLoopEndFrame_ = 0;
  int32_t remaining_ = 0;
  bool autoMode_ = false;
  int32_t saveResult_ = 0, savedPoints_ = 0;
  int32_t pendingSound_ = -1;
  int32_t shown_[3] = {};
  bool barStopped_ = false, settled_ = false, crushShown_ = false, songGetShown_ = false, created_ = false;
};

#endif
