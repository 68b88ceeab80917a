// The my room's life: attach with the card entry's work, the player's
// preparations on the load thread, the screen and the activities once
// loaded, then the states every frame until the end state hands the
// tutorial request to the work and returns to the master.
#include "app-debug-trace.h"
#include "device-card-unit.h"
#include "device-table.h"
#include "gamedata-akaname.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-player-items.h"
#include "gamehelper-appeal.h"
#include "gamehelper-crews.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "kzm-time.h"
#include "myroom/myroom-local.h"
#include "scene-myroom.h"

namespace myroom {

// Takes the scene from attach to its result. OnAttachScene receives the card entry's work and
// picks the panels, LoadInThread prepares the player, OnLoaded builds the screen and the
// activities, and MoveMain then steps the states until end_ is set. work_ is used in each of these
// stages but never deleted here. BuildScreen relies on the panel list from the attach, so that
// order has to stay.
constexpr int32_t kMyRoomPackage = 250, kYesNoPackage = 212, kTitlePackage = 8;
constexpr int32_t kGuestPackets = 2500, kGuestBlocks = 5000;
constexpr int32_t kDayBoundaryHours = 5;
constexpr int32_t kSceneLogValue = 274;

// The order fixes the layer numbers: 0 is the room, 1 the cursor and 2 the yes/no question.
// BuildScreen passes the count 3, which has to match this table.
const GraphicUtility::LayerDefinition kLayers[] = {
    {kMyRoomPackage, "my_room", 35, 1, true},
    {kMyRoomPackage, "cursor", 33, 1, true},
    {kYesNoPackage, "yes_no", 35, 1, false},
};
const GraphicUtility::LayerDefinition kTitleLayer = {kTitlePackage, "top_title_myroom", 30, 1, false};

}  // namespace myroom

using namespace myroom;

CProcess *CreateMyRoomScene() { return new CMyRoomScene; }

bool CMyRoomScene::OnAttachScene(intptr_t data) {
  work_ = reinterpret_cast<CCardEntryWork *>(data);
  // Refusing a null work here is what lets the later methods use work_ without testing it.
  if (work_ == nullptr) return false;
  if (CCardUnitDevice *reader = GetCardUnitDevice()) reader->ResetCardRead();
  BuildPanelList();
  return true;
}

void CMyRoomScene::BuildPanelList() {
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  panels_ = BuildMyRoomPanelKinds(festival != nullptr && festival->is_shop);
}

void CMyRoomScene::LoadInThread() {
  work_->CreateCrew();
  PreparePlayer();
}

// A guest is given packets and blocks at every visit; the two counters
// feed the cabinet's state report.
void CMyRoomScene::PreparePlayer() {
  if (PlayerInfoData *profile = GetPlayerInfoRecord()) profile->play_start = kzm_time_clock_get(1);
  // An entered player is only counted; the packets and blocks go to the guest branch.
  if (IsPlayerEntered()) {
    CountEnteredPlay();
  } else {
    AddPlayerPackets(kGuestPackets, false);
    AddPlayerBlocks(kGuestBlocks, false);
    CountGuestPlay();
  }
  if (CPlayerItemGameData *items = GetPlayerItemGameData()) items->GrantDefaultAppealCards();
  if (IsEventActive("ACHIEVEMENT_ENABLE"))
    if (const CAkaNameGameData *titles = GetAkaNameGameData()) titles->UnlockDefaultParts();
  RecordPlayDateParams();
  ApplyAppealCardUnlockEvents();
  GrantAppealCardsFromPrintedCards(nullptr, 0, true);
  GrantCrewsFromPrintedCards();
}

// Touches only work_, because the layers and the activities aren't created until OnLoaded.
void CMyRoomScene::MoveLoading() {
  work_->Update();
  work_->Draw();
}

void CMyRoomScene::OnLoaded() {
  BuildScreen();
  work_->frame.CloseTitle();
  titleLayers_.Create(&kTitleLayer, 1, 0);
  work_->frame.StartTimer(99);
  work_->frame.SetGuide(true, false, true, true, false, false);
  appealCard_ = std::make_unique<CAppealCardSelect>();
  appealCard_->Create(work_);
  crewSelect_ = CCharacterSelectComponent::Create(work_);
  // The crew select and the live station are tested for null wherever they are updated or drawn,
  // while the appeal card select is always made here.
  liveStation_ = CLiveStationComponent::Create(work_);
  firstVisitToday_ = IsNewDaySinceLastPlay(kDayBoundaryHours);
  states_.Init(this, &CMyRoomScene::StateFuncSetup);
  CrashLogPrintf("CMyRoomScene %d", kSceneLogValue);
}

// The states step before the activities update, so an activity that a state has just changed is
// updated in the same frame. end_ is tested last, after that frame's work is complete.
void CMyRoomScene::MoveMain(bool) {
  Update();
  states_.Step();
  appealCard_->Update();
  if (crewSelect_ != nullptr) crewSelect_->Update();
  if (liveStation_ != nullptr) liveStation_->Update();
  if (!end_) return;
  // Only answer 1 gives a true result; any other value, including no answer, gives false.
  work_->entryResult = answer_ == 1;
  FinishScene(0);
}

void CMyRoomScene::Update() {
  for (CULKazariFontMcOff *text : {&explanation_, &question_, &eventDays_}) text->Refresh();
  for (CULKazariFontMcOff &text : notAvailable_) text.Refresh();
  work_->Update();
}

void CMyRoomScene::OnRender() {
  for (CULKazariFontMcOff *text : {&explanation_, &question_, &eventDays_}) text->Draw();
  for (CULKazariFontMcOff &text : notAvailable_) text.Draw();
  work_->Draw();
  // appealCard_ is null until OnLoaded and again after the detach, so a draw outside that span
  // stops after the texts and the work.
  if (appealCard_ == nullptr) return;
  appealCard_->Draw();
  if (crewSelect_ != nullptr) crewSelect_->Draw();
  if (liveStation_ != nullptr) liveStation_->Draw();
}

// The activities go before the room's own layers. work_ is left as it is, since this scene didn't
// create it.
void CMyRoomScene::OnDetachScene() {
  titleLayers_.Release();
  appealCard_.reset();
  crewSelect_.reset();
  liveStation_.reset();
  panels_.clear();
  layers_.Release();
}

void CMyRoomScene::BuildScreen() {
  layers_.Create(kLayers, 3, 0);
  // The layers stay hidden after the build; this function makes none of them visible.
  layers_.SetVisibleAll(false);
  if (TL2D::CLayer *cursor = layers_.GetLayer(1)) {
    cursor->SetAlign(3, 3);
    cursor->SetLayerModeB(2);
  }
  // Zeroed here because SetupSlot adds one for each panel it sets up; a second build would
  // otherwise count on from the first.
  panelCount_ = 0;
  for (int32_t slot = 0; slot < kMyRoomSlots; ++slot) SetupSlot(slot);
  GraphicUtility::SetMovieClipVisible(layers_.GetLayer(0), "panel_00_usr", false);
  cursor_ = 0;
  // Reads the position of the clip at cursor_, so the cursor index has to be set first.
  PlaceCursorAtPanel();
  SetupTexts();
}
