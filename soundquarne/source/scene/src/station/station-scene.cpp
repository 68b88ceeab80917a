// The station scene's life and states: attach loads the shop's packages,
// builds the menu frame, its countdown and the components, and opens the
// shutter; the states run the menu, the gacha select and, after a paid
// purchase, the card machine, the policy break select and, after a save
// that raised an entry's power, the policy break, counting the visits; the
// exit closes the shutter and returns to the main flow.
#include "app-debug-config.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-boot-check.h"
#include "gamedata-catalog.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-music-font.h"
#include "gamehelper-player.h"
#include "gamehelper-policy-break.h"
#include "kzm-log.h"
#include "scene-station.h"
#include "station/station-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"

namespace {

// Runs the station as a state machine over five components that are built once in OnAttach and
// reused on every visit. Each OnMove steps the current state first and then updates the
// components, while OnRender draws them in the same order. The menu's result picks a sub-screen or
// the exit, and each sub-screen ends in EndVisit, which counts the visit and chooses between the
// menu and the exit. The gacha select hands its kind and draw count to the card machine, so it
// stays unreleased across the shutter state between them.
constexpr char kStationModule[] = "CStationScene";
const int32_t kStationPackages[] = {56, 57, 75, 76, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249};
constexpr int32_t kStationFrameMode = 6, kStationFramePriority = 31, kStationBackground = 79;
constexpr int32_t kStationShutterClosed = 3;
constexpr int32_t kStationPolicyBreakPriority = 41, kStationBreakVoice = 6;
constexpr int32_t kDeveloperMask = 4, kDeveloperAllowance = 500;
// At 146 beats a minute one beat lasts about 411 ms.
constexpr double kBeatMs = 60000.0 / 146.0;
constexpr int32_t kBeatLampPattern = 5;
const GraphicUtility::LayerDefinition kTopFrame = {station::kShopPackage, "top_frame", 36, 1, false};

// The beat of the station music, kept across visits of the scene.
int32_t g_stationBeat = 0;

TLSoundLib2017::CtrlSound &StationSound() { return TLSoundLib2017::CtrlSound::Get(); }

// Fills the catalog only when its count is zero, so one that is already built is left as it is.
void BuildCatalogWhenEmpty() {
  CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
  if (catalog == nullptr || catalog->GetCount(0) > 0) return;
  catalog->Reset();
  BuildCatalog();
}

}  // namespace

CProcess *CreateStationScene() { return new CStationScene; }

CStationScene::~CStationScene() { Dispose(); }

bool CStationScene::OnAttach() {
  CBaseScene::OnAttach();
  // A package that fails to load is reported as a data error before anything below makes layers
  // from those packages.
  if (!GraphicUtility::LoadPackages(kStationPackages, static_cast<int32_t>(std::size(kStationPackages))))
    ShowHddDataError();
  MusicFontUtility::PreloadAllCharacters();
  BuildCatalogWhenEmpty();
  LoadStationTexts();
  states_.Init(this, &CStationScene::StateFuncMenu);
  UpdateAppealDrawStats();
  menu_ = std::make_unique<station::CStationMenu>(IsPlayerEntered() && CountPolicyBreakEntries() > 0);
  gacha_ = std::make_unique<station::CStationGacha>();
  select_ = std::make_unique<station::CStationGachaSelect>();
  policyBreak_ = std::make_unique<station::CStationPolicyBreak>();
  policyBreakSelect_ = std::make_unique<station::CStationPolicyBreakSelect>();
  menuFrame_ = CreateMenuFrame(kStationFrameMode, kStationFramePriority);
  if (menuFrame_ != nullptr) menuFrame_->Open();
  station::PrepareStationCountdown(menuFrame_);
  CMenuBG2::Open(kStationBackground);
  StationSound().StopAll();
  GraphicUtility::CreateLayerFromDef(&topFrame_, &kTopFrame);
  if (topFrame_ != nullptr) topFrame_->SetScale(station::kShopScale);
  log_info(kStationModule, "station opened (%s)", IsPlayerEntered() ? "card player" : "guest");
  // One step runs while the shutter has not yet been told to open, so the menu state has created
  // and started its menu before the screen is revealed.
  OnMove(false, 0);
  CShutter::GetInstance()->Open(true, false);
  return true;
}

// Runs from both OnDetach and the destructor, so it must bear a second call: the reset pointers
// and the nulled topFrame_ make that call do nothing. The components go first because the menu and
// the gacha select were given topFrame_ as a raw pointer.
void CStationScene::Dispose() {
  policyBreak_.reset();
  policyBreakSelect_.reset();
  select_.reset();
  gacha_.reset();
  menu_.reset();
  if (topFrame_ != nullptr) topFrame_->Destroy();
  topFrame_ = nullptr;
}

void CStationScene::OnDetach() {
  StationSound().StopAll();
  Dispose();
  // The menu background and the menu frame stay for the scene that follows.
  CBaseScene::OnDetach(false);
}

void CStationScene::OnMove(bool returned, intptr_t data) {
  FollowBeat();
  GrantDeveloperCurrency();
  // The state steps before the components update, so a component started in this frame also gets
  // its first update in this frame.
  states_.Step();
  if (menu_) menu_->Update();
  if (gacha_) gacha_->Update();
  if (select_) select_->Update();
  if (policyBreak_) policyBreak_->Update();
  if (policyBreakSelect_) policyBreakSelect_->Update();
  if (menuFrame_ != nullptr) menuFrame_->Update();
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Update();
  CBaseScene::OnMove(returned, data);
}

void CStationScene::OnRender() {
  if (menu_) menu_->Draw();
  if (gacha_) gacha_->Draw();
  if (select_) select_->Draw();
  if (policyBreak_) policyBreak_->Draw();
  if (policyBreakSelect_) policyBreakSelect_->Draw();
  if (menuFrame_ != nullptr) menuFrame_->Draw();
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Draw();
  CBaseScene::OnRender();
}

void CStationScene::FollowBeat() {
  // The added 0.1 ms keeps a position just short of a beat from being counted as the beat before:
  // 821.9 ms becomes 822.0, which divided by 410.96 gives beat 2 instead of 1.
  const double position = StationSound().GetVoicePositionMs(station::kMusicBank, station::kMusicVoice) + 0.1;
  const int32_t beat = static_cast<int32_t>(position / kBeatMs);
  // The lamp flag is true only in the frame where the beat number changes, which includes the jump
  // back when the music restarts.
  if (CJRMADevice *io = GetJRMADevice()) io->SetLampPatternEx(kBeatLampPattern, beat != g_stationBeat);
  g_stationBeat = beat;
}

// A developer's allowance; without the developer configuration the mask
// reads 0x80000000 and this never acts.
void CStationScene::GrantDeveloperCurrency() {
  if (!IsDebugFlag(kDeveloperMask) || !IsKeyHeld(kKeyBlank)) return;
  AddPlayerBlocks(kDeveloperAllowance, false);
  AddPlayerPackets(kDeveloperAllowance, false);
  if (menu_) menu_->RefreshBalance();
}

void CStationScene::StateFuncMenu() {
  if (states_.IsFirstFrame()) {
    menu_->Create(0);
    menu_->Start(menuFrame_, topFrame_);
    // Coming back from a sub-screen that left the music playing must not restart it. After the
    // policy break, which fades this voice out, the menu starts it again once it has stopped.
    if (!StationSound().IsVoicePlaying(station::kMusicBank, station::kMusicVoice)) {
      StationSound().SetVoiceGain(station::kMusicBank, station::kMusicVoice, 1.0f);
      StationSound().PlayVoice(station::kMusicBank, station::kMusicVoice, true);
    }
  }
  if (!menu_->IsDone()) return;
  const int32_t choice = menu_->GetResult();
  log_info(kStationModule, "menu entry %d chosen", (int)choice);
  // Any result other than the two sub-screen entries leaves the station. The result is read before
  // the menu is released below.
  if (choice == kStationCardEntry) states_.SetNextState(&CStationScene::StateFuncGachaSelect);
  else if (choice == kStationPolicyBreakEntry) states_.SetNextState(&CStationScene::StateFuncPolicyBreakSelect);
  else states_.SetNextState(&CStationScene::StateFuncExit);
  menu_->Release();
}

void CStationScene::StateFuncGachaSelect() {
  if (states_.IsFirstFrame()) {
    select_->Setup(topFrame_, 0);
    select_->Start(menuFrame_);
    log_info(kStationModule, "gacha select started");
  }
  if (!select_->IsFinished()) return;
  const int32_t kind = select_->GetSelectedGenerator();
  log_info(kStationModule, "gacha select finished with generator %d, %d draws", (int)kind,
           (int)select_->GetDrawCount());
  // A kind of -1 means there is nothing to draw, so the card machine is skipped, but the visit
  // still counts in EndVisit.
  if (kind != -1) states_.SetNextState(&CStationScene::StateFuncGachaShutter);
  else EndVisit(nullptr, select_.get());
  // The draw reads the kind and the count; the select is released then.
  if (kind == -1) select_->Release();
}

// Requests the close once, then waits, doing nothing until the shutter reports closed. Only then
// does it reopen and hand over, so the change from select to card machine happens out of sight.
void CStationScene::StateFuncGachaShutter() {
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) shutter->Close(true, false, 0);
  if (shutter->GetState() != kStationShutterClosed) return;
  shutter->Open(true, false);
  states_.SetNextState(&CStationScene::StateFuncGacha);
}

void CStationScene::StateFuncGacha() {
  if (states_.IsFirstFrame()) {
    gacha_->Create(0);
    // Kind and count are copied out before the select is released, and both are set before Start.
    gacha_->SetGenerator(select_->GetSelectedGenerator());
    gacha_->SetDrawCount(select_->GetDrawCount());
    select_->Release();
    gacha_->Start(menuFrame_);
    log_info(kStationModule, "card machine started");
  }
  if (!gacha_->IsFinished()) return;
  log_info(kStationModule, "card machine finished");
  // Both components are passed so that EndVisit can reset them when the menu comes next; on the
  // way to the exit they are not reset.
  EndVisit(gacha_.get(), select_.get());
  gacha_->Release();
}

void CStationScene::StateFuncPolicyBreakSelect() {
  if (states_.IsFirstFrame()) {
    policyBreakSelect_->Create(kStationPolicyBreakPriority);
    policyBreakSelect_->Start(menuFrame_);
    log_info(kStationModule, "policy break select started");
  }
  if (!policyBreakSelect_->IsDone()) return;
  int32_t entry = -1, before = 0, after = 0;
  // The result must be taken before the Release at the end of this state. Only a true return leads
  // to the animation, which is given the entry and its two power values while they are at hand.
  const bool broke = policyBreakSelect_->GetResult(&entry, &before, &after);
  log_info(kStationModule, "policy break select finished with entry %d, power %d to %d", (int)entry, (int)before,
           (int)after);
  if (broke) {
    policyBreak_->Setup(entry, before, after);
    states_.SetNextState(&CStationScene::StateFuncPolicyBreak);
  } else {
    EndVisit(nullptr, nullptr);
  }
  policyBreakSelect_->Release();
}

void CStationScene::StateFuncPolicyBreak() {
  if (states_.IsFirstFrame()) {
    // An animation that cannot be made would never finish: the visit ends.
    if (!policyBreak_->Create(kStationPolicyBreakPriority)) {
      log_info(kStationModule, "policy break not shown");
      EndVisit(nullptr, nullptr);
      return;
    }
    if (topFrame_ != nullptr) topFrame_->SetFrameLabel("out", true, true);
    policyBreak_->Start(menuFrame_);
    StationSound().SetVoiceGain(station::kMusicBank, station::kMusicVoice, 1.0f);
    StationSound().FadeOutVoice(station::kMusicBank, station::kMusicVoice);
    StationSound().SetVoiceGain(station::kMusicBank, kStationBreakVoice, 1.0f);
    StationSound().SetVoiceVolume(station::kMusicBank, kStationBreakVoice, 1.0f);
    StationSound().PlayVoice(station::kMusicBank, kStationBreakVoice, true);
    log_info(kStationModule, "policy break started");
  }
  if (!policyBreak_->IsDone()) return;
  log_info(kStationModule, "policy break finished");
  EndVisit(nullptr, nullptr);
  policyBreak_->Release();
}

// Callers pass null for components that took no part in the visit. The visit just ended is counted
// before the test, so the one that reaches kStationVisitLimit is the last. Without a menu frame
// the remaining time counts as 0, which also leads to the exit.
void CStationScene::EndVisit(station::CStationGacha *gacha, station::CStationGachaSelect *select) {
  ++visits_;
  const int32_t remaining = menuFrame_ != nullptr ? menuFrame_->GetRemaining() : 0;
  if (!StationCanReturnToMenu(visits_, remaining)) {
    if (menuFrame_ != nullptr) {
      // The countdown is stopped and put to 0, so no time is left running or shown while the exit
      // state closes the shutter.
      menuFrame_->FreezeTimer();
      menuFrame_->SetTimer(0, false);
    }
    states_.SetNextState(&CStationScene::StateFuncExit);
    return;
  }
  menu_->Reset();
  if (gacha) gacha->Reset();
  if (select) select->Reset();
  menu_->RefreshBalance();
  states_.SetNextState(&CStationScene::StateFuncMenu);
}

void CStationScene::StateFuncExit() {
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) {
    if (menuFrame_ != nullptr)
      for (int32_t button : {0, 2, 3}) menuFrame_->SetButtonOut(button);
    shutter->Close(true, false, 0);
  }
  // The frame test keeps the scene from returning in the very frame that asked for the close, even
  // if the shutter already reads closed at that point.
  if (shutter->GetState() != kStationShutterClosed || states_.GetFramesInState() == 0) return;
  log_info(kStationModule, "station left");
  ReturnProcess(0);
}
