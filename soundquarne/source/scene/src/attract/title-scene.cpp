// CTitleSceneQuarne: the title animation and its music, the coin prompt
// turning into the start prompt once the credit covers a play; START or a
// card hands over to card entry (INT_MAX), 1921 frames without a start
// time out (0), the shop's closing returns 7. Either knob sweeps a filter
// over the title music.
#include <climits>

#include "app-debug-config.h"
#include "app-scene.h"
#include "app-shutter.h"
#include "app-state-func.h"
#include "attract/attract-input.h"
#include "attract/title-event-icons.h"
#include "attract/title-knob-filter.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-cabinet.h"
#include "kzm-log.h"
#include "scene-attract.h"
#include "tl2d-layer-set.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-coin-blocker.h"
#include "ui-network-info.h"
#include "ui-print.h"
#include "ui-shop-closing.h"
#include "wbq.h"

namespace {

const char kTitleModule[] = "CTitleSceneQuarne";
constexpr int32_t kTitlePackages[] = {26, 27, 28, 7};
constexpr int32_t kTimeoutFrames = 1921;
constexpr int32_t kInsertCoinLoop = 115;
constexpr int32_t kMusicBank = 6;
constexpr int32_t kSystemBank = 3;
enum Layer : int32_t { kTitle = 0, kPrompt = 1, kBackdrop = 2, kMark = 3, kIcons = 4, kLayerCount = 5 };

int32_t g_titleAttaches = 0;

TLSoundLib2017::CtrlSound &TitleSound() { return TLSoundLib2017::CtrlSound::Get(); }

class CTitleSceneQuarne : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach() override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void MoveIn() override { StartMain(); }
  void OnRender() override;

 private:
  void StateFuncTitleIn();
  void StateFuncInsertCoin();
  void StateFuncStart();
  void StateFuncTimeout();
  TL2D::CLayer *Layer(int32_t index) const { return layers_.GetLayer(index); }
  void Goto(int32_t index, const char *label);
  void Return(intptr_t result);
  void UpdateCredit();

  CStateFuncHolder<CTitleSceneQuarne> states_;
  GraphicUtility::CLayerSet layers_;
  TitleKnobFilter knobs_;
  TitleEventIcons eventIcons_;
  bool creditReady_ = false;
  bool creditReadyBefore_ = false;
  bool returned_ = false;
};

void CTitleSceneQuarne::Goto(int32_t index, const char *label) {
  if (TL2D::CLayer *layer = Layer(index)) {
    layer->SetFrameLabel(label, true, true);
    layer->Play(true);
  }
}

void CTitleSceneQuarne::Return(intptr_t result) {
  if (returned_) return;
  returned_ = true;
  ReturnProcess(result);
}

bool CTitleSceneQuarne::OnAttach() {
  log_info(kTitleModule, "CTitleSceneQuarne::OnAttach %d", g_titleAttaches++);
  CBaseScene::OnAttach();
  TitleSound().StopAll();
  creditReady_ = creditReadyBefore_ = false;
  if (!GraphicUtility::LoadPackages(kTitlePackages, 4)) {
    ShowAttractDataError();
    return false;
  }
  if (!layers_.Allocate(kLayerCount)) return false;
  layers_.CreateLayerAt(kTitle, 26, IsSoftRegionC() ? "title_mirt" : "title", 76, 1, false);
  layers_.CreateLayerAt(kPrompt, 26, "title_insert_coin", 70, 1, false);
  layers_.CreateLayerAt(kBackdrop, 7, "_4bg", 77, 0, false);
  layers_.CreateLayerAt(kMark, 26, "orv_u_mark", 60, 1, false);
  layers_.CreateLayerAt(kIcons, 28, "title_icon", 75, 1, false);
  for (int32_t i = 0; i < kLayerCount; ++i)
    if (TL2D::CLayer *layer = Layer(i)) layer->Stop(false);
  eventIcons_.Create(Layer(kIcons), ReadTitleEventConditions());
  if (TL2D::CLayer *backdrop = Layer(kBackdrop)) {
    backdrop->SetPlaySpeed(1.0f);
    backdrop->Play(true);
  }
  TitleSound().PlayVoice(kMusicBank, 0, false);
  TitleSound().PlayVoice(kSystemBank, 0, false);
  knobs_.Reset();
  states_.Init(this, &CTitleSceneQuarne::StateFuncTitleIn);
  CShutter::GetInstance()->Open(true, false);
  return true;
}

void CTitleSceneQuarne::UpdateCredit() {
  creditReadyBefore_ = creditReady_;
  bool covered = CreditShortfall() == 0 || IsFreePlayOrEventMode();
  if (covered && IsPartnerPlayAllowed()) creditReady_ = true;
}

void CTitleSceneQuarne::OnMove(bool returned, intptr_t data) {
  CBaseScene::OnMove(returned, data);
  UpdateCoinBlocker(false);
  TitleSound().SetBankFilter(kMusicBank, (float)knobs_.Step(GetKnobMovement(0) != 0, GetKnobPosition(0) / 8,
                                                       GetKnobMovement(1) != 0, GetKnobPosition(1) / 8));
  UpdateCredit();
  TL2D::CLayer *prompt = Layer(kPrompt);
  if (prompt && prompt->IsAtLabelWithOffset("coin_end", -1)) Goto(kPrompt, "in_but");
  if (GetPhase() >= 2) states_.Step();
  if (!states_.IsState(&CTitleSceneQuarne::StateFuncStart) && IsPartnerPlayAllowed() && IsAttractCardTouched())
    states_.SetNextState(&CTitleSceneQuarne::StateFuncStart);
  CShopClosingWatch *watch = GetShopClosingWatch();
  int32_t closing = watch ? watch->GetState() : 0;
  if (closing == 2 || closing == 3) Goto(kPrompt, "loop_standby");
  if (closing == 3) Return(kAttractReturnShopClosing);
  if (prompt && prompt->IsAtLabelWithOffset("insert_coin", kInsertCoinLoop)) Goto(kPrompt, "insert_coin");
}

void CTitleSceneQuarne::StateFuncTitleIn() {
  TL2D::CLayer *title = Layer(kTitle);
  if (states_.IsFirstFrame()) {
    Goto(kTitle, "title_in");
    return;
  }
  if (!title || title->IsPastLabel("title_loop")) states_.SetNextState(&CTitleSceneQuarne::StateFuncInsertCoin);
}

void CTitleSceneQuarne::StateFuncInsertCoin() {
  if (states_.IsFirstFrame()) {
    Goto(kPrompt, creditReady_ ? "in_but" : "in_insert_coin");
    if (TL2D::CLayer *icons = Layer(kIcons)) icons->Play(true);
  } else if (creditReady_ != creditReadyBefore_) {
    Goto(kPrompt, creditReady_ ? "push_coin" : "in_insert_coin");
  }
  if (creditReady_ && IsPartnerPlayAllowed() && IsStartPressed()) {
    Goto(kPrompt, "push_but");
    states_.SetNextState(&CTitleSceneQuarne::StateFuncStart);
  }
  if (GetFrameCount() >= kTimeoutFrames) states_.SetNextState(&CTitleSceneQuarne::StateFuncTimeout);
}

void CTitleSceneQuarne::StateFuncStart() {
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) {
    TitleSound().PlayVoice(kSystemBank, 1, false);
    TitleSound().SetMasterVolume(1.0f);
    SetAuxVolumeLevel(1);
    Goto(kIcons, "out");
    TitleSound().FadeOutBank(kMusicBank);
    shutter->Close(true, false, 0);
    log_info(kTitleModule, "start: card entry follows");
    return;
  }
  if (shutter->GetState() != kShutterClosed) return;
  ResetDeviceOutputs();
  Return(INT_MAX);
}

void CTitleSceneQuarne::StateFuncTimeout() {
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) {
    TitleSound().FadeOutBank(kMusicBank);
    shutter->Close(true, false, 0);
    return;
  }
  if (shutter->GetState() != kShutterClosed) return;
  ResetDeviceOutputs();
  Return(0);
}

// The credit library's software information at the top-left corner, red
// on a developer cabinet.
void CTitleSceneQuarne::OnRender() {
  CBaseScene::OnRender();
  eventIcons_.Draw();
  char info[22] = {};
  wbq_soft_info_get(1, info, sizeof info);
  info[sizeof info - 1] = '\0';
  bool developer = GetDebugConfig().debug_mask != kDebugMaskWithoutConfig;
  PrintColor colour = developer ? PrintColor{1, 0, 0, 1} : PrintColor{1, 1, 1, 1};
  PrintTextExPriority(10, 10, colour, 1, 0, 30, "%s", info);
}

void CTitleSceneQuarne::OnDetach() {
  eventIcons_.Release();
  layers_.Release();
  CBaseScene::OnDetach(false);
}

}  // namespace


CProcess *CreateTitleScene() { return new CTitleSceneQuarne; }
