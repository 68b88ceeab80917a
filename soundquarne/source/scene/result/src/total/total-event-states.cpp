// The total result's event windows in its chain: the packet and block
// bonuses one window each, the ranking, point and ticket windows, the
// packet and block infection panel, and the floor infection with its
// timer.
#include <string>

#include "device-buttons.h"
#include "device-input.h"
#include "gamehelper-player.h"
#include "result-floor-infection.h"
#include "result-goods-windows.h"
#include "result-packet-block-bonus.h"
#include "result-ranking-window.h"
#include "result-stamp-event.h"
#include "total-result-panel.h"
#include "total-result-scene.h"
#include "total/total-common.h"
#include "ui-infection-panel.h"
#include "ui-menu-frame.h"

namespace {

constexpr int32_t kFloorInfectionPriority = 54, kEventWindowPriority = 60;
// The total result shows the panel's second look.
constexpr int32_t kTotalInfectionPanelKind = 1;
constexpr int32_t kBonusFirstWait = 60, kBonusStandFrames = 30, kBonusAfterCountFrames = 90;
constexpr int32_t kFloorInfectionMinSeconds = 10;

// The shown event bonus: the window keeps its image list, not a copy.
BonusListEntry g_shownEventBonus;

bool IsBonusHurried() { return IsStartHeld() || IsBothFxHeld(); }

template <class Window>
Window *MakeEventWindow(int32_t priority) {
  Window *window = new Window;
  if (window->Create(priority)) return window;
  delete window;
  return nullptr;
}

}  // namespace

using Scene = CTotalResultScene;

void CTotalResultScene::CreateEventWindows() {
  floorInfection_ = MakeEventWindow<CTotalResultFloorInfectionComponent>(kFloorInfectionPriority);
  packetBlockBonus_ = MakeEventWindow<CTotalResultPacketBlockBonusComponent>(kEventWindowPriority);
  CMenuComponentBase *specialBonus = CreateSpecialBonus();
  pbInfection_ = new CPBInfectionPanel;
  if (!pbInfection_->Create(kTotalInfectionPanelKind, kEventWindowPriority)) {
    delete pbInfection_;
    pbInfection_ = nullptr;
  }
  vpGetWindow_ = MakeEventWindow<CTotalResultVpGetWindow>(kEventWindowPriority);
  ticketGetWindow_ = MakeEventWindow<CTotalResultTicketGetWindow>(kEventWindowPriority);
  ranking_ = MakeEventWindow<CTotalResultSomethingRanking>(kEventWindowPriority);
  for (CMenuComponentBase *window : std::initializer_list<CMenuComponentBase *>{
           floorInfection_, packetBlockBonus_, specialBonus, pbInfection_, vpGetWindow_, ticketGetWindow_, ranking_})
    RegisterComponent(window, true);
}

// ---- Event bonuses: the skill bonus (-1), each bonus entry, the first play ----

// Index -1 is a skill course cleared for the first time, then each bonus
// entry the player did not hold yet, then the first play of the day.
bool CTotalResultScene::ShowEventBonus(int32_t index) {
  int32_t count = CountBonusListEntries();
  if (index < 0) {
    std::string text;
    int32_t packets = 0, blocks = 0;
    if (!GetSkillAnalyzerCongratulation(&text, &packets, &blocks)) return false;
    packetBlockBonus_->ShowBonus(kBonusSkill, packets, blocks, text.c_str(), nullptr);
    return true;
  }
  if (index >= 0 && index < count) {
    if (!GetBonusListEntry(index, &g_shownEventBonus) || !MarkEventItemObtained(g_shownEventBonus.id)) return false;
    packetBlockBonus_->ShowBonus(kBonusEvent, g_shownEventBonus.value1, g_shownEventBonus.value2,
                                 g_shownEventBonus.text.c_str(), g_shownEventBonus.image.c_str());
    return true;
  }
  int32_t packets = 0, blocks = 0;
  if (index != count || !GetEventBonusEntry(&packets, &blocks)) return false;
  packetBlockBonus_->ShowBonus(kBonusDaily, packets, blocks, nullptr, nullptr);
  return true;
}

// Sub-steps 2 to 6: the window stands, its amounts are granted and
// counted, it stands again and closes.
void CTotalResultScene::StepEventBonusWindow() {
  bool first = states_.GetFramesInStep() == 0;
  int32_t frames = states_.GetFramesInStep();
  switch (states_.GetStep()) {
    case 2:
      if (frames >= kBonusStandFrames || IsBonusHurried()) states_.SetStep(3);
      return;
    case 3:
      if (first) {
        AddPlayerPackets(packetBlockBonus_->GetPackets(), false);
        AddPlayerBlocks(packetBlockBonus_->GetBlocks(), false);
        log_info(total::kModule, "event bonus %d: %d packets, %d blocks", eventBonusIndex_,
                 packetBlockBonus_->GetPackets(), packetBlockBonus_->GetBlocks());
        mainPanel_->StartCountUp();
        packetBlockBonus_->SetUpShown(true);
      } else if (mainPanel_->IsIdle()) {
        packetBlockBonus_->SetUpShown(false);
        states_.SetStep(4);
      }
      return;
    case 4:
      if (frames >= kBonusAfterCountFrames || IsBonusHurried()) states_.SetStep(5);
      return;
    case 5:
      if (first) packetBlockBonus_->Close();
      else if (packetBlockBonus_->IsIdle()) states_.SetStep(6);
      return;
    default:
      ++eventBonusIndex_;
      states_.SetStep(0);
      return;
  }
}

void Scene::StateFuncEventBonus() {
  Trace("StateFuncEventBonus");
  if (states_.IsFirstFrame()) eventBonusIndex_ = -1;
  bool first = states_.GetFramesInStep() == 0;
  switch (states_.GetStep()) {
    case 0:
      if (eventBonusIndex_ != 0 || states_.GetFramesInStep() >= kBonusFirstWait || IsStartHeld()) states_.SetStep(1);
      return;
    case 1:
      if (!first) {
        if (packetBlockBonus_->IsShown()) states_.SetStep(2);
        return;
      }
      if (eventBonusIndex_ > CountBonusListEntries() || !packetBlockBonus_) {
        states_.SetNextState(&Scene::StateFuncTrackLiberation);
        return;
      }
      if (!ShowEventBonus(eventBonusIndex_)) ++eventBonusIndex_, states_.SetStep(1);
      return;
    default:
      return StepEventBonusWindow();
  }
}

// ---- The ranking, point and ticket windows and the infection panel: each opens and is waited for ----

void Scene::StateFuncRankingWindow() {
  Trace("StateFuncRankingWindow");
  if (ranking_ && states_.IsFirstFrame()) ranking_->Open();
  else if (!ranking_ || ranking_->IsClosed()) states_.SetNextState(&Scene::StateFuncVpGetWindow);
}

void Scene::StateFuncVpGetWindow() {
  Trace("StateFuncVpGetWindow");
  if (vpGetWindow_ && states_.IsFirstFrame()) vpGetWindow_->Open();
  else if (!vpGetWindow_ || vpGetWindow_->IsClosed()) states_.SetNextState(&Scene::StateFuncTicketGetWindow);
}

void Scene::StateFuncTicketGetWindow() {
  Trace("StateFuncTicketGetWindow");
  if (ticketGetWindow_ && states_.IsFirstFrame()) ticketGetWindow_->Open();
  else if (!ticketGetWindow_ || ticketGetWindow_->IsClosed()) states_.SetNextState(&Scene::StateFuncPBInfection);
}

// The panel rolls the counters the game server's answers gave, stands
// until START or its time and plays out; with no blocks after the play
// it stays idle.
void Scene::StateFuncPBInfection() {
  Trace("StateFuncPBInfection");
  if (pbInfection_ && states_.IsFirstFrame()) pbInfection_->Start();
  else if (!pbInfection_ || pbInfection_->IsIdle()) states_.SetNextState(&Scene::StateFuncFloorInfection);
}

// ---- The floor infection: the timer runs while the player chooses ----

void Scene::StateFuncFloorInfection() {
  Trace("StateFuncFloorInfection");
  if (states_.IsFirstFrame()) {
    states_.SetReturnState(&Scene::StateFuncAfterFloorInfection);
    if (!floorInfection_ || floorInfection_->LoadEvents() <= 0) {
      states_.GoToStoredState();
      return;
    }
    if (menuFrame_ && menuFrame_->GetRemaining() < kFloorInfectionMinSeconds)
      menuFrame_->SetRemaining(kFloorInfectionMinSeconds);
    floorInfection_->Start();
    return;
  }
  switch (states_.GetStep()) {
    case 0:
      if (!floorInfection_->IsSelecting()) return;
      if (menuFrame_) menuFrame_->StartTimer();
      states_.SetStep(1);
      return;
    case 1:
      if (floorInfection_->IsIdle()) states_.SetStep(2);
      else if (menuFrame_ && menuFrame_->IsTimeUp()) floorInfection_->SetAuto();
      return;
    default:
      if (menuFrame_) menuFrame_->FreezeTimer();
      states_.GoToStoredState();
      return;
  }
}
