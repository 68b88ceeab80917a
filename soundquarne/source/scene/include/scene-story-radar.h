// CStoryRadarComponent: the current story stage's progress as a sheet of
// up to five stamps, one per reward step, then the rewards of the step
// just reached, one window after the other. Its owner gives it the music
// unlock window, calls Create, Refresh and Open, then Update and Draw each
// frame until it is inactive again. Main thread only.
#ifndef SCENE_STORY_RADAR_H
#define SCENE_STORY_RADAR_H

#include <cstdint>
#include <memory>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamehelper-appeal-frame.h"
#include "scene-crew-get-window.h"
#include "scene-story-radar-model.h"
#include "tl2d-layer-set.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"
#include "ui-universal-window.h"

class CAppealCardGetWindow;
class CStoryComponent;
class CTotalResultUnlockWindow;

// What the story data tells the radar about the current stage.
struct StoryRadarProgress {
  int32_t stage = 0;
  int32_t mission_index = 0;
  int32_t halvings = 0;
  int32_t pending_chat = 0;
  char definition[kStoryRadarDefinitionSize] = "";
};
StoryRadarProgress ReadStoryRadarProgress();

class CStoryRadarComponent : public CMenuComponentBase {
 public:
  enum { kPackage = 107 };
  explicit CStoryRadarComponent(CTotalResultUnlockWindow *unlock);
  ~CStoryRadarComponent() override;

  // False without package 107.
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  // False for stage 0; the sheet is built once the component is created.
  bool Refresh() { return Refresh(ReadStoryRadarProgress()); }
  bool Refresh(const StoryRadarProgress &progress);
  void Open();
  void Skip() { skip_ = true; }
  int32_t TakeBlocks(bool all) { return totals_.TakeBlocks(all); }
  int32_t TakePackets(bool all) { return totals_.TakePackets(all); }

  const StoryRadarSheet &GetSheet() const { return sheet_; }
  int32_t GetMissionIndex() const { return mission_index_; }
  int32_t GetCurrentSlot() const { return sheet_.current_slot; }
  TL2D::CLayer *GetSheetLayer() const { return layers_.GetLayer(0); }
  TL2D::CLayer *GetNextLayer() const { return layers_.GetLayer(1); }
  const CULKazariFont &GetSlotText(int32_t slot) const { return slot_texts_[slot]; }
  const CULKazariFont &GetExplanation() const { return explanation_; }
  const CAppealCardGetWindow *GetCardWindow() const { return card_window_.get(); }
  const CStoryComponent *GetDrama() const { return drama_.get(); }
  const CCrewGetWindow &GetCrewWindow() const { return crew_window_; }
  const CUniversalWindow &GetTicketWindow() const { return ticket_window_; }
  bool IsState(void (CStoryRadarComponent::*state)()) const { return state_.IsState(state); }

  void StateFuncIdle() {}
  void StateFuncIntro();
  void StateFuncWait();
  void StateFuncReward();
  void StateFuncCurrency();
  void StateFuncCard();
  void StateFuncMusic();
  void StateFuncCrew();
  void StateFuncTicket();
  void StateFuncNextStep();
  void StateFuncClose();

 private:
  void BuildRadar();
  void SetupTexts();
  void ShowStep(int32_t slot);
  void ShowBonus(int32_t slot, const char *stamp);
  void StampAlpha(float alpha);
  void NextHandout();
  void OpenUnlock(int32_t music, const bool difficulties[5]);
  const StoryMissionReward &Current() const { return sheet_.slots[sheet_.current_slot]; }
  const char *StampClip(int32_t slot) const { return StoryRadarStampClip(slot, sheet_.step_count); }

  CStateFuncHolder<CStoryRadarComponent> state_;
  bool created_ = false, skip_ = false;
  GraphicUtility::CLayerSet layers_;
  StoryRadarProgress progress_;
  StoryRadarSheet sheet_{};
  int32_t mission_index_ = 0;
  CULKazariFont title_, mission_, explanation_;
  CULKazariFont slot_texts_[kStoryRadarSlots];
  ThreadedTextureLoader::TextureAndInfo slot_cards_[kStoryRadarSlots];
  CStoryRadarTotals totals_;
  FontSetHandle fonts_;
  int32_t sound_ = -1;
  StoryRadarHandout handouts_[kStoryRadarMaxHandouts] = {};
  int32_t handout_count_ = 0, handout_ = 0;
  int32_t ticket_count_ = 0;
  std::unique_ptr<CAppealCardGetWindow> card_window_;
  CTotalResultUnlockWindow *unlock_;
  std::unique_ptr<CStoryComponent> drama_;
  CCrewGetWindow crew_window_;
  CUniversalWindow ticket_window_;
};

#endif
