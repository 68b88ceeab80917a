// The my room (process 41), the hub between the mode select and the music
// select: a row of up to six panels (play, crew select, appeal-card
// select, live station shop) under a gliding cursor, the player's crew,
// and for a card's first play the tutorial question. The card entry's
// master calls it with its work object and chooses what follows; the
// scene leaves in the work whether the tutorial was asked for. Main thread
// only, but for LoadInThread.
#ifndef SCENE_MYROOM_H
#define SCENE_MYROOM_H

#include <cstdint>
#include <memory>
#include <vector>

#include "app-pjo-scene.h"
#include "app-state-func.h"
#include "entry-work.h"
#include "scene-myroom-activities.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

enum MyRoomPanelKind : int32_t { kPanelPlay = 0, kPanelCrew = 1, kPanelAppealCard = 2, kPanelShop = 4 };
enum MyRoomPanelState : int32_t { kPanelSelectable = 0, kPanelSoldOut = 4, kPanelUnavailable = 5 };
constexpr int32_t kMyRoomSlots = 6;
constexpr int32_t kMyRoomProcessId = 41;

// The explanation under the cursor for a panel kind; "" for any other.
const char *GetMyRoomPanelText(int32_t kind);
// Play, crew and appeal card, and the shop while the festival runs one.
std::vector<int32_t> BuildMyRoomPanelKinds(bool shopOpen);
// The panel the cursor reaches from `cursor` by `step`, wrapping and
// passing over panels that cannot be chosen; panel 0 always can.
int32_t StepMyRoomCursor(int32_t cursor, int32_t step, const int32_t *states, int32_t count);
// The shop panel's days, "MM.DD～MM.DD" in local time, the end day being
// the last whole day before `end`.
void FormatShopDays(uint32_t start, uint32_t end, char *out, size_t size);

class CMyRoomScene : public CPJOBaseScene {
 public:
  ~CMyRoomScene() override = default;
  void OnDetach() override { Dispose(false); }
  void OnRender() override;
  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  void MoveLoading() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnDetachScene() override;

  int32_t GetPanelCount() const { return panelCount_; }
  int32_t GetCursor() const { return cursor_; }
  int32_t GetPanelState(int32_t slot) const { return panelStates_[slot]; }
  int32_t GetAnswer() const { return answer_; }
  const char *GetExplanation() const { return explanation_.GetText(); }
  const char *GetNotAvailableText(int32_t slot) const { return notAvailable_[slot].GetText(); }
  const char *GetEventDaysText() const { return eventDays_.GetText(); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  bool HasEnded() const { return end_; }
  bool IsInMenu() const { return states_.IsState(&CMyRoomScene::StateFuncSelect); }
  bool IsAsking() const { return states_.IsState(&CMyRoomScene::StateFuncTutorialConfirm); }
  bool IsInAppealCardSelect() const { return states_.IsState(&CMyRoomScene::StateFuncAppealCard); }
  // Null when its packages could not be requested.
  const CCharacterSelectComponent *GetCrewSelect() const { return crewSelect_.get(); }
  const CLiveStationComponent *GetLiveStation() const { return liveStation_.get(); }

 private:
  void Update();
  void BuildPanelList();
  void PreparePlayer();
  void BuildScreen();
  void SetupSlot(int32_t slot);
  void SetupTexts();
  void AttachCrew();
  void ComputePanelStates();
  void MoveCursor(int32_t step);
  void SetCursor(int32_t cursor);
  void FollowCursor();
  bool PanelPosition(float *x, float *y) const;
  void PlaceCursorAtPanel();
  void UpdatePanelHighlight();
  void ShowMenuGuide();
  void PlayOutAnimations();
  void SetCrewParameter(int32_t value);

  void StateFuncSetup();
  void StateFuncSelect();
  void StateFuncDecide();
  void StateFuncAppealCard();
  void StateFuncCrewSelect();
  void StateFuncLiveStation();
  void StateFuncTutorialConfirm();
  void StateFuncEnd();
  void StepQuestion();
  void DecideQuestion();

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<CMyRoomScene> states_;
  GraphicUtility::CLayerSet layers_;
  GraphicUtility::CLayerSet titleLayers_;
  std::vector<int32_t> panels_;
  int32_t panelCount_ = 0;
  int32_t cursor_ = 0;
  int32_t panelStates_[kMyRoomSlots] = {};
  float cursorX_ = 0, cursorY_ = 0;
  bool moving_ = false;
  bool end_ = false;
  int32_t answer_ = 0;
  bool firstVisitToday_ = false;
  CULKazariFontMcOff explanation_, question_, eventDays_;
  CULKazariFontMcOff notAvailable_[kMyRoomSlots];
  std::unique_ptr<CAppealCardSelect> appealCard_;
  std::unique_ptr<CCharacterSelectComponent> crewSelect_;
  std::unique_ptr<CLiveStationComponent> liveStation_;
};

CProcess *CreateMyRoomScene();

// What the card entry's authentication scene installs as its last states:
// each ends that scene with its value for the master's choice.
template <class Scene>
void CardEntryAuthReturn0(Scene *scene) {
  scene->FinishScene(0);
}
template <class Scene>
void CardEntryAuthReturn1(Scene *scene) {
  scene->FinishScene(1);
}
// The log-in status pair has settled: no log-in ran, or it ran and ended.
bool IsLoginPairSettled(const int32_t pair[2]);

#endif
