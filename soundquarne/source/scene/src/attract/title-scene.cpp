// CTitleSceneQuarne: the title animation and its music, the coin prompt
// turning into the start prompt once the credit covers a play; START or a
// card hands over to card entry (INT_MAX), 1921 frames without a start
// time out (0), the shop's closing returns 7. Either knob sweeps a filter
// over the title music. The buttons chase while a play can start, the
// lamps run faster the longer the prompt waits. A developer cabinet
// starts by itself: the auto start by its mode, and with the play's
// auto-play on, coins thrown in and START pressed for it.
#include <climits>

#include "app-debug-config.h"
#include "app-scene.h"
#include "app-shutter.h"
#include "app-state-func.h"
#include "attract/attract-input.h"
#include "attract/title-event-icons.h"
#include "attract/title-knob-filter.h"
#include "attract/title-rules.h"
#include "attract/title-sound.h"
#include "device-card-printer.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "kzm-log.h"
#include "play-auto-play.h"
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
constexpr int32_t kInsertCoinLoop = 115;
constexpr int32_t kAutoCoinFrame = 60, kAutoStartFrames = 239;
constexpr int32_t kCoinLampPattern = 14, kStartLampPattern = 12;
constexpr int32_t kChaseLamps = 2;
// Written unsigned and cast, because the value with its top bit set does not fit a signed 32-bit
// literal.
const int32_t kTitleLayerEffect = static_cast<int32_t>(0x80000001u);
enum Layer : int32_t { kTitle = 0, kPrompt = 1, kBackdrop = 2, kMark = 3, kIcons = 4, kLayerCount = 5 };

// Counts attaches across all scene objects, for the log alone.
int32_t g_titleAttaches = 0;

TLSoundLib2017::CtrlSound &TitleSound() { return TLSoundLib2017::CtrlSound::Get(); }

bool IsTitleAutoPlay() { return GetAutoPlayMask() != 0; }

void ThrowTitleAutoCoin() { wbq_credit_coin_throw(1, 1); }

// Without cabinet settings the volume is 0, which silences the title theme when StateFuncStart
// passes it on.
float TitleAttractVolume() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings ? settings->GetSoundSettings()->AttractVolumeFloat() : 0.0f;
}

// The corner line's printer part, as the cabinet shows it.
std::string TitlePrinterText(int32_t error, int32_t count) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return "";
  return MakeTitlePrinterText(settings->IsCardPrinterInUse(), settings->GetPrinterSettings()->showRemaining, error,
                              count);
}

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
  void ReadPrinter();

  CStateFuncHolder<CTitleSceneQuarne> states_;
  GraphicUtility::CLayerSet layers_;
  TitleKnobFilter knobs_;
  TitleEventIcons eventIcons_;
  bool creditReady_ = false;
  // Last frame's creditReady_; the two differ just in the frame in which the credit changes, and
  // that makes the prompt switch.
  bool creditReadyBefore_ = false;
  bool returned_ = false;
  int32_t printerCount_ = 0;
  int32_t printerError_ = 0;
};

// A layer that does not exist is skipped, so callers need not check for it.
void CTitleSceneQuarne::Goto(int32_t index, const char *label) {
  if (TL2D::CLayer *layer = Layer(index)) {
    layer->SetFrameLabel(label, true, true);
    layer->Play(true);
  }
}

// The first result wins. The closing check in OnMove and the start and time-out states can ask
// again on later frames, and ReturnProcess must not run twice.
void CTitleSceneQuarne::Return(intptr_t result) {
  if (returned_) return;
  returned_ = true;
  ReturnProcess(result);
}

// Returns false when the packages do not load or the layer set cannot be allocated; the sound, the
// states and the shutter are then not started. The old sound is stopped first, since
// StartTitleSound further down starts the title's voices anew.
bool CTitleSceneQuarne::OnAttach() {
  log_info(kTitleModule, "CTitleSceneQuarne::OnAttach %d", g_titleAttaches++);
  CBaseScene::OnAttach();
  ApplyTitleAutoStart(GetAutoStartMode());
  TitleSound().StopAll();
  ReadPrinter();
  creditReady_ = creditReadyBefore_ = false;
  // The 4 is the length of kTitlePackages and has to change with it.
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
  // The layers are halted at first. The backdrop is started below, the title by StateFuncTitleIn,
  // and the prompt and icons by StateFuncInsertCoin once the title has come in.
  for (int32_t i = 0; i < kLayerCount; ++i)
    if (TL2D::CLayer *layer = Layer(i)) layer->Stop(false);
  for (int32_t i : {kTitle, kIcons})
    if (TL2D::CLayer *layer = Layer(i)) layer->SetEffectKind(kTitleLayerEffect);
  // Needs the icons layer, so it comes after the layers are created.
  eventIcons_.Create(Layer(kIcons), ReadTitleEventConditions());
  if (TL2D::CLayer *backdrop = Layer(kBackdrop)) {
    backdrop->SetPlaySpeed(1.0f);
    backdrop->Play(true);
  }
  StartTitleSound();
  knobs_.Reset();
  RestartCardReading();
  states_.Init(this, &CTitleSceneQuarne::StateFuncTitleIn);
  CShutter::GetInstance()->Open(true, false);
  return true;
}

// Called at attach alone, so the corner line shows the same error and paper count for the whole
// scene.
void CTitleSceneQuarne::ReadPrinter() {
  CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
  printer->RequestStatusPoll();
  // Error 0 stands for no error, which makes MakeTitlePrinterText print the paper count instead.
  printerError_ = printer->HasError() ? printer->GetErrorCode() : 0;
  printerCount_ = printer->GetPaperRemain();
}

// Runs ahead of states_.Step in OnMove, so StateFuncInsertCoin sees a change of the credit in the
// frame it happens. The old value has to be saved before the new one is worked out.
void CTitleSceneQuarne::UpdateCredit() {
  creditReadyBefore_ = creditReady_;
  if (IsTitleAutoPlay() && states_.GetFramesInState() == kAutoCoinFrame) ThrowTitleAutoCoin();
  const bool covered = CreditShortfall() == 0 || IsFreePlayOrEventMode();
  // The old value goes back in, so a ready credit stays ready even if the partner board later
  // stops play. Whoever starts the game must therefore check IsPartnerPlayAllowed again, as
  // StateFuncInsertCoin does.
  creditReady_ = IsTitleCreditReady(creditReady_, covered, IsTitleAutoPlay(), IsPartnerPlayAllowed());
  if (CJRMADevice *io = GetJRMADevice(); io && creditReady_) io->UpdateButtonLamps(kChaseLamps, 0);
}

// The credit comes first, then the state, then the card and the shop closing. As the closing check
// follows the state, its standby label replaces whatever label the state chose in the same frame.
void CTitleSceneQuarne::OnMove(bool returned, intptr_t data) {
  CBaseScene::OnMove(returned, data);
  UpdateCoinBlocker(false);
  const int32_t filter =
      knobs_.Step(GetKnobMovement(0) != 0, GetKnobPosition(0) / 8, GetKnobMovement(1) != 0, GetKnobPosition(1) / 8);
  TitleSound().SetBankFilter(kTitleMusicBank, (float)filter);
  UpdateCredit();
  TL2D::CLayer *prompt = Layer(kPrompt);
  // One frame before the label coin_end the prompt jumps to in_but, so it does not run on into the
  // frames behind that label.
  if (prompt && prompt->IsAtLabelWithOffset("coin_end", -1)) Goto(kPrompt, "in_but");
  // The states wait for phase 2, while the filter, the credit and the closing check already run
  // before it.
  if (GetPhase() >= 2) states_.Step();
  // A touched card starts from the title animation, the prompt or even the time-out, and unlike
  // START it does not ask for a ready credit. The IsState test keeps the start state from being
  // entered again, which would repeat its first frame and close the shutter once more.
  if (!states_.IsState(&CTitleSceneQuarne::StateFuncStart) && IsPartnerPlayAllowed() && IsAttractCardTouched())
    states_.SetNextState(&CTitleSceneQuarne::StateFuncStart);
  CShopClosingWatch *watch = GetShopClosingWatch();
  int32_t closing = watch ? watch->GetState() : 0;
  // States 2 and 3 both hold the prompt at loop_standby, set anew each frame; 3 also ends the
  // scene.
  if (closing == 2 || closing == 3) Goto(kPrompt, "loop_standby");
  if (closing == 3) Return(kAttractReturnShopClosing);
  // Closes the prompt's loop: 115 frames after the label insert_coin it goes back to that label.
  if (prompt && prompt->IsAtLabelWithOffset("insert_coin", kInsertCoinLoop)) Goto(kPrompt, "insert_coin");
}

// The first frame just starts the animation, so the playhead is tested from the next frame on. A
// missing title layer moves straight on to the prompt instead of waiting for a label that cannot
// come.
void CTitleSceneQuarne::StateFuncTitleIn() {
  TL2D::CLayer *title = Layer(kTitle);
  if (states_.IsFirstFrame()) {
    Goto(kTitle, "title_in");
    return;
  }
  if (!title || title->IsPastLabel("title_loop")) states_.SetNextState(&CTitleSceneQuarne::StateFuncInsertCoin);
}

// Waits with the coin prompt until GetTitleInsertCoinNext gives a start or the time-out; kStay
// keeps the state for another frame.
void CTitleSceneQuarne::StateFuncInsertCoin() {
  const int32_t frames = states_.GetFramesInState();
  // A credit already there on the first frame gives in_but. One that becomes ready later, say at
  // frame 300, gives push_coin once, and the frames after it get null and leave the prompt
  // playing.
  if (const char *label = GetTitlePromptLabel(states_.IsFirstFrame(), creditReady_, creditReadyBefore_))
    Goto(kPrompt, label);
  if (states_.IsFirstFrame())
    for (int32_t i : {kPrompt, kIcons})
      if (TL2D::CLayer *layer = Layer(i)) {
        layer->SetPlaySpeed(1.0f);
        layer->Play(true);
        layer->SetVisible(true);
      }
  if (IsTitleAutoPlay() && frames == kAutoCoinFrame) ThrowTitleAutoCoin();
  if (CJRMADevice *io = GetJRMADevice()) io->PlayLampPattern(kCoinLampPattern, false, GetTitleCoinLampSpeed(frames));
  // First true at frame 240 of this state, 180 frames after the coin of frame 60, and it stays
  // true until the state changes.
  const bool autoStart = IsTitleAutoPlay() && frames > kAutoStartFrames;
  const bool start = IsStartPressed() || autoStart;
  // The time-out takes the frame count of the scene, not of this state, so the title animation
  // uses up part of the 1921 frames. The lamp speed above counts from this state and so stays
  // below its top value at the time-out.
  switch (GetTitleInsertCoinNext(creditReady_, IsPartnerPlayAllowed(), start, GetFrameCount())) {
    case TitleNext::kStart:
      Goto(kPrompt, "push_but");
      states_.SetNextState(&CTitleSceneQuarne::StateFuncStart);
      break;
    case TitleNext::kTimeout:
      states_.SetNextState(&CTitleSceneQuarne::StateFuncTimeout);
      break;
    case TitleNext::kStay:
      break;
  }
}

// Entered from the prompt or by a card. The first frame starts the fade and the shutter, and later
// frames wait until the shutter is closed, so that the scene does not change in view of the
// player.
void CTitleSceneQuarne::StateFuncStart() {
  CShutter *shutter = CShutter::GetInstance();
  if (CJRMADevice *io = GetJRMADevice()) io->SetLampPattern(kStartLampPattern);
  if (states_.IsFirstFrame()) {
    SetTitleStartVolumes(TitleAttractVolume());
    SetAuxVolumeLevel(1);
    Goto(kIcons, "out");
    TitleSound().FadeOutBank(kTitleMusicBank);
    shutter->Close(true, false, 0);
    log_info(kTitleModule, "start: card entry follows");
    // Leaving here means the shutter's state is first read one frame after it was told to close.
    return;
  }
  if (shutter->GetState() != kShutterClosed) return;
  ResetDeviceOutputs();
  Return(INT_MAX);
}

// The same way out as StateFuncStart, without the decision voice and the volume change, and with 0
// as the result.
void CTitleSceneQuarne::StateFuncTimeout() {
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) {
    TitleSound().FadeOutBank(kTitleMusicBank);
    shutter->Close(true, false, 0);
    return;
  }
  if (shutter->GetState() != kShutterClosed) return;
  ResetDeviceOutputs();
  Return(0);
}

// The credit library's software information and the printer's state at
// the top-left corner, red on a developer cabinet.
void CTitleSceneQuarne::OnRender() {
  CBaseScene::OnRender();
  eventIcons_.Draw();
  char info[22] = {};
  wbq_soft_info_get(1, info, sizeof info);
  // The last byte is forced to zero, so a text that fills the buffer is cut at 21 characters
  // rather than read past its end.
  info[sizeof info - 1] = '\0';
  bool developer = GetDebugConfig().debug_mask != kDebugMaskWithoutConfig;
  PrintColor colour = developer ? PrintColor{1, 0, 0, 1} : PrintColor{1, 1, 1, 1};
  PrintTextExPriority(10, 10, colour, 1, 0, 30, "%s%s", info, TitlePrinterText(printerError_, printerCount_).c_str());
}

// The icons were created on a layer of layers_, so they are released before the set. The music's
// filter goes too, because the bank would otherwise keep the last knob position.
void CTitleSceneQuarne::OnDetach() {
  EndTitleSound();
  eventIcons_.Release();
  layers_.Release();
  TitleSound().FadeOutBank(kTitleMusicBank);
  CBaseScene::OnDetach(false);
  log_info(kTitleModule, "CTitleSceneQuarne::OnDetach");
}

}  // namespace


CProcess *CreateTitleScene() { return new CTitleSceneQuarne; }
