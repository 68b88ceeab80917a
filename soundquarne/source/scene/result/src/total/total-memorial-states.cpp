// The memorial offer of the total result: the explanations a player sees
// once, the keypad's 9 (total memorial) and 3 (skill certificate) while
// the menu timer runs, and the purchase in between. START, the timer or
// the auto-start skip ends the offer; the timer running out during a
// purchase cancels it first. Each card is offered once a play.
#include "device-auto-start.h"
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-stage-result.h"
#include "gamehelper-crews.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "app-numbers.h"
#include "result-memorial-print.h"
#include "tl2d-package-loader.h"
#include "total-result-scene.h"
#include "total/total-common.h"
#include "ui-menu-frame.h"

namespace {

// The pictures count frames within a sub-step and the auto skip counts frames within the whole
// state, so the two are compared against different counters.
constexpr int32_t kMemorialAutoSkipFrames = 60, kMemorialPicturesAt = 20, kMemorialGuidePriority = 67;
// Both numbers serve twice: GetPlayerMainParam reads them, and SetPlayerMainParamFlag marks them
// once the explanation has opened.
constexpr int32_t kSkillInfoSeen = 31, kTotalInfoSeen = 32;
constexpr int32_t kTotalMemorialKey = 9, kSkillMemorialKey = 3;
constexpr int32_t kMemorialStartVoice = 73, kMemorialSelectSeconds = 5, kMemorialPurchaseSeconds = 20;
constexpr int32_t kMemorialCoursePassed = 100;
// MemorialDesign draws its index with RandomInt(5), so the length of this list and that 5 must
// change together.
const int32_t kMemorialDesigns[] = {1, 2, 3, 4, 5};

// The button lamps follow the buttons; with blinking, START blinks too
// while the player may still choose a card.
void SetMemorialLamps(bool blinking) {
  if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(1, blinking ? 1 : 0);
}

// Needs a result with at least one stage, played as a skill course, at a rate of 100 or more: 99
// gives no certificate, 100 does.
bool IsMemorialCoursePassed() {
  const CStageResultGameData *stages = GetStageResultGameData();
  return stages && stages->GetStageCount() > 0 && stages->IsSkillCoursePlay() &&
         GetCourseRatePercent() >= kMemorialCoursePassed;
}

MemorialPrintController *MakeMemorial() {
  auto *memorial = new MemorialPrintController;
  memorial->Create(0);
  // The answer is dropped here; the call is made with refresh on, while the checks during set-up
  // and selection pass it as off.
  memorial->IsAvailable(false, true);
  return memorial;
}

// The player's crew's picture, or one of the five at random.
int32_t MemorialDesign() {
  const int32_t design = GetCrewPackageIndex(GetPlayerCrewId());
  return design != 0 ? design : kMemorialDesigns[RandomInt(5)];
}

}  // namespace

using Scene = CTotalResultScene;

// Must run before StateFuncMemorialSetup, since the memorial states use memorialGuide_ without a
// null check.
void CTotalResultScene::CreateMemorialGuide() {
  memorialGuide_ = new MemorialPrintGuide;
  memorialGuide_->Create(kMemorialGuidePriority);
  RegisterComponent(memorialGuide_, true);
}

// Without a passed course memorialSkill_ is not made, and the states rely on their null checks to
// pass over it. Each call makes and registers new controllers, so set-up calls it on its first
// frame only.
void CTotalResultScene::CreateMemorials() {
  if (IsMemorialCoursePassed()) {
    memorialSkill_ = MakeMemorial();
    RegisterComponent(memorialSkill_, true);
  }
  memorialTotal_ = MakeMemorial();
  RegisterComponent(memorialTotal_, true);
}

bool CTotalResultScene::IsMemorialOk(MemorialPrintController *memorial, bool offered, bool requireIdle,
                                     bool refresh) const {
  // The null test has to come first, and the controller is asked, or refreshed, only while the
  // card is offered and the event is on.
  return memorial && offered && IsEventActive("TOTAL_MEMORIAL_ENABLE") && memorial->IsAvailable(requireIdle, refresh);
}

// One explanation sub-step: shown once per player, the pictures set after
// it began, the next sub-step once the guide is idle again.
void CTotalResultScene::ShowMemorialInfo(bool show, int32_t param, bool total, bool totalOk, bool skillOk) {
  // With show false nothing opens, and an idle guide passes the sub-step on at frame 1, before the
  // pictures' frame 20. Only frame 0 reads show, so the caller may work it out anew each frame
  // even after the seen flag is set.
  const int32_t frames = states_.GetFramesInStep();
  if (frames == 0 && show) {
    SetPlayerMainParamFlag(param);
    if (total) memorialGuide_->ShowTotalInfo();
    else memorialGuide_->ShowSkillInfo();
  }
  if (frames == kMemorialPicturesAt) memorialGuide_->SetPictures(total && totalOk, skillOk, kMemorialGuidePriority);
  if (frames >= 1 && memorialGuide_->IsIdle()) states_.SetStep(states_.GetStep() + 1);
}

void Scene::StateFuncMemorialSetup() {
  Trace("StateFuncMemorialSetup");
  // The controllers must exist before the availability checks below, which treat a null one as no
  // offer.
  if (states_.IsFirstFrame()) CreateMemorials();
  const bool totalOk = IsMemorialOk(memorialTotal_, totalMemorialOffered_, false, false);
  const bool skillOk = IsMemorialOk(memorialSkill_, skillMemorialOffered_, false, false);
  const bool showSkill = skillOk && GetPlayerMainParam(kSkillInfoSeen) == 0;
  const bool showTotal = totalOk && GetPlayerMainParam(kTotalInfoSeen) == 0;
  if (states_.IsFirstFrame() && (showSkill || showTotal))
    GraphicUtility::LoadPackage(kMemorialInfoPackage, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
  switch (states_.GetStep()) {
    case 0:
      states_.SetStep(1);
      return;
    case 1:
      ShowMemorialInfo(showSkill, kSkillInfoSeen, false, totalOk, skillOk);
      return;
    case 2:
      ShowMemorialInfo(showTotal, kTotalInfoSeen, true, totalOk, skillOk);
      return;
    default:
      // Set again here because a sub-step that showed nothing can end before it reaches its
      // picture frame.
      memorialGuide_->SetPictures(totalOk, skillOk, kMemorialGuidePriority);
      states_.SetNextState(&Scene::StateFuncMemorialSelect);
      return;
  }
}

void Scene::StateFuncMemorialSelect() {
  Trace("StateFuncMemorialSelect");
  const bool anyOk = IsMemorialOk(memorialTotal_, true, true, false) || IsMemorialOk(memorialSkill_, true, true, false);
  if (states_.IsFirstFrame()) SetMemorialLamps(false);
  if (states_.IsFirstFrame() && menuFrame_) {
    menuFrame_->ShowButton(1);
    // Only raises a short timer: 3 seconds left become 5, while 12 stay 12. It comes before the
    // time-up test below, which reads the same timer.
    if (anyOk && menuFrame_->GetRemaining() < kMemorialSelectSeconds) menuFrame_->SetRemaining(kMemorialSelectSeconds);
    menuFrame_->StartTimer();
  }
  SetMemorialLamps(true);
  bool timeUp = menuFrame_ && menuFrame_->IsTimeUp();
  bool autoSkip = GetAutoStart() >= 2 && states_.GetFramesInState() > kMemorialAutoSkipFrames;
  // Tested before the keypad, so START pressed in the same frame as a card's key ends the offer
  // and buys nothing.
  if (IsButtonPressed(kInputStart) || timeUp || autoSkip) {
    SetMemorialLamps(false);
    if (menuFrame_) {
      menuFrame_->SetButtonOut(1);
      menuFrame_->SetRemaining(0);
    }
    states_.SetNextState(&Scene::StateFuncGeneratorPrint);
    return;
  }
  if (!StartMemorialPurchase()) return;
  total::Sound().PlayVoice(total::kSystemBank, kMemorialStartVoice, false);
  // Only a purchase from step 0 sets the timer to 20 seconds; after StateFuncMemorialPrint returns
  // here with 1, a second purchase runs on the time left.
  if (states_.GetStep() == 0 && menuFrame_) menuFrame_->SetRemaining(kMemorialPurchaseSeconds);
  states_.SetNextState(&Scene::StateFuncMemorialPrint);
}

// The total memorial is tested first, so with 9 and 3 pressed together only it starts and the
// certificate stays on offer. The flag drops as the purchase starts, so a cancelled one is not
// offered again.
bool CTotalResultScene::StartMemorialPurchase() {
  if (IsMemorialOk(memorialTotal_, totalMemorialOffered_, true, false) && IsKeyPressed(kTotalMemorialKey)) {
    memorialTotal_->StartTotalMemorial(MemorialDesign());
    totalMemorialOffered_ = false;
    return true;
  }
  if (IsMemorialOk(memorialSkill_, skillMemorialOffered_, true, false) && IsKeyPressed(kSkillMemorialKey)) {
    memorialSkill_->StartSkillCertificate(MemorialDesign());
    skillMemorialOffered_ = false;
    return true;
  }
  return false;
}

void Scene::StateFuncMemorialPrint() {
  Trace("StateFuncMemorialPrint");
  if (menuFrame_ && menuFrame_->IsTimeUp()) {
    if (memorialTotal_) memorialTotal_->RequestCancel();
    if (memorialSkill_) memorialSkill_->RequestCancel();
  }
  // A cancel is only a request, so the state stays until both controllers report idle.
  if ((memorialTotal_ && !memorialTotal_->IsIdle()) || (memorialSkill_ && !memorialSkill_->IsIdle())) return;
  // Refreshes availability now that the purchase is over; the card just tried loses its picture
  // through its cleared offer flag.
  memorialGuide_->SetPictures(IsMemorialOk(memorialTotal_, totalMemorialOffered_, false, true),
                              IsMemorialOk(memorialSkill_, skillMemorialOffered_, false, true), kMemorialGuidePriority);
  states_.SetNextState(&Scene::StateFuncMemorialSelect, 1);
}
