// The crew select's component: starts the view, passes the knobs to it,
// decides on START, both FX or the countdown, and writes the choice.
#include "app-debug-trace.h"
#include "crew/crew-local.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-work.h"
#include "gamedata-battle.h"
#include "gamedata-manager.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "scene-crew-select.h"
#include "tl2d-package-loader.h"

namespace crewselect {

// Runs the crew select as a chain of states: idle after Create, then, once started, start, select,
// decide and idle again. The start state makes the view and the decide state drops it, so view_ is
// null outside that span. Decide only plays the voices and changes state; the choice is written
// when the view has gone idle. The component and its view share the work passed to Create without
// owning it, so it must outlive both.
constexpr int32_t kCsDecideVoice = 100;
constexpr int32_t kCsDecideRandomVoice = 7;
constexpr int32_t kCsLampBlinkMode = 1;
constexpr int32_t kCsOwnBattleRecord = 1;

void SetCrewSelectLamps(uint32_t mask) {
  if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(kCsLampBlinkMode, mask);
}

// A selection starts from the player's own record leading the party and
// crew 0's in the other slots; a slot whose record is missing keeps its
// binding.
void ResetBattleParty() {
  CBattleMemberGameData *battle = GetBattleMemberGameData();
  if (battle == nullptr) return;
  battle->SetPartySlot(0, 0, kCsOwnBattleRecord, 0);
  for (int32_t slot = 1; slot < kBattlePartySlots; ++slot) battle->SetPartySlot(0, slot, 0, 0);
}

}  // namespace crewselect

using namespace crewselect;

std::unique_ptr<CCharacterSelectComponent> CCharacterSelectComponent::Create(CCardEntryWork *work) {
  if (work == nullptr) return nullptr;
  const int32_t packages[] = {kCrewSelectPackage, kCrewSelectLanguagePackage, kCrewIconPackage, kCrewStatusPackage,
                              kCrewTitlePackage};
  if (!GraphicUtility::LoadPackages(packages, 5)) return nullptr;
  std::unique_ptr<CCharacterSelectComponent> component(new CCharacterSelectComponent);
  component->work_ = work;
  component->states_.Init(component.get(), &CCharacterSelectComponent::StateFuncIdle);
  return component;
}

CCharacterSelectComponent::~CCharacterSelectComponent() = default;

void CCharacterSelectComponent::Update() {
  states_.Step();
  // Comes after the step, so a view made by it is updated in the same frame; the test covers a
  // view the step has just dropped.
  if (view_ != nullptr) view_->Update();
}

void CCharacterSelectComponent::Draw() {
  if (IsDone() || view_ == nullptr) return;
  view_->Draw();
}

void CCharacterSelectComponent::StateFuncStart() {
  if (states_.IsFirstFrame()) {
    DebugTrace("CS.Start");
    view_ = std::make_unique<CCharacterSelect>(work_);
    // Create has to come before Setup, since building the screen reads the crew list and styles
    // that it fills.
    view_->Create();
    view_->Restart();
    view_->Setup();
    ResetBattleParty();
    view_->RefreshCrewGuide();
    return;
  }
  if (view_->IsIdle()) states_.SetNextState(&CCharacterSelectComponent::StateFuncSelect);
}

void CCharacterSelectComponent::StateFuncSelect() {
  if (states_.IsFirstFrame()) DebugTrace("CS.Select");
  // A missing view counts as busy, which keeps Decide from using it.
  const bool busy = view_ == nullptr || view_->IsSubPanelOpen();
  if (!busy && (IsStartPressed() || IsFxPairPressed()) && view_->CanDecide()) {
    Decide();
  } else if (work_->frame.IsTimerLooping()) {
    // The timer skips CanDecide, so running out decides even while a crew change is pending; an
    // open sub panel still holds it back.
    if (!busy) Decide();
  } else {
    SetCrewSelectLamps(1);
    if (view_ == nullptr) return;
    if (const int32_t right = GetKnobDelta(1, 1, false)) view_->OnKnob(right, 1);
    if (const int32_t left = GetKnobDelta(0, 1, false)) view_->OnKnob(left, 0);
  }
}

// The navigator's decision reaction has no character to play in this
// build (the work holds no crew component).
void CCharacterSelectComponent::Decide() {
  PlayCrewRandomVoice(kCsDecideRandomVoice, 1, view_->GetSelectedCrew());
  PlayCrewSelectVoice(kCsDecideVoice);
  states_.SetNextState(&CCharacterSelectComponent::StateFuncDecide);
}

void CCharacterSelectComponent::StateFuncDecide() {
  if (states_.IsFirstFrame()) {
    DebugTrace("CS.Decide");
    SetCrewSelectLamps(0);
    view_->Setup();
    return;
  }
  if (view_ == nullptr || !view_->IsIdle()) return;
  // Read before view_.reset(), which destroys the crew list.
  const int32_t crew = view_->GetSelectedCrew();
  if (view_->GetCrewCount() > 1) SetPlayerCrewId(crew);
  // The head of the party is not given crew 0 itself: crew 5 leads as 5, crew 0 as record 1.
  if (CBattleMemberGameData *battle = GetBattleMemberGameData())
    battle->SetPartySlot(0, 0, crew != 0 ? crew : kCsOwnBattleRecord, 0);
  view_.reset();
  DebugTrace("CS.Decided %d", crew);
  states_.SetNextState(&CCharacterSelectComponent::StateFuncIdle);
}
