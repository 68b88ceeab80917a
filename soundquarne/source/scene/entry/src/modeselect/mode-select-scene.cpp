// The mode select's life: choose a mode, pay for it, commit the paid play,
// then for the in-store matching mode match the shop's cabinets. Nothing
// is committed without a payment: a cancelled or refused payment goes back
// to the mode panels, and a countdown that ran out ends with result 1 and
// no play. The player's crew is built while the scene loads and comes on
// the screen once it has.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app-debug-trace.h"
#include "device-auto-start.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-mode-select.h"
#include "entry-payment.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-pcb-events.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "kzm-log.h"
#include "kzm-time.h"
#include "network-entry.h"
#include "network-pcb-event.h"
#include "network-system.h"
#include "ovm-serv.h"
#include "play-player-entry.h"
#include "play-scene.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"
#include "ui-sound-output.h"

namespace {

constexpr int32_t kModeSelectPriority = 35, kMatchingPriority = 45;
constexpr int32_t kSystemBank = 3, kMatchingVoice = 97, kMatchedVoice = 20, kCloseVoice = 93;
constexpr int32_t kTitlePackage = 8, kTitlePriority = 30;
constexpr int32_t kSelectSeconds = 60, kMatchingSeconds = 60, kEventSeconds = 99;
constexpr int32_t kAutoStartFrames = 30, kAutoStartArm = 5;
// The tick voice plays for a remaining count from kTickFrom to kTickTo, both ends included, and
// only when the player shortens the countdown by hand.
constexpr int32_t kTickVoice = 85, kTickFrom = 1, kTickTo = 11, kWelcomeVoice = 101;
constexpr int32_t kCompleteFrames = 61;
// kNoMode is the chosen mode when the panels end without a choice, and no payment is opened for
// it. kNoKind stays in playKind_ until Commit books a paid play.
constexpr int32_t kNoMode = 7, kNoKind = 5;
constexpr int32_t kLocalMatchingSeconds = 10, kJoinedVoice = 43;
const char kModeSelectModule[] = "CCardEntryModeSelectScene";
const char kRetryText[] = "ローカルマッチングに失敗。マッチングをリトライします。";
int32_t g_attaches = 0;

// Books one committed play. Without cabinet settings it returns at once, so neither the premium
// start nor the newcomer play is counted either. Commit calls it only after the consumption was
// paid.
void CountCommittedPlay(int32_t type) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (settings == nullptr) return;
  CabinetBookkeeping *book = settings->GetBookkeeping();
  const CabinetClockSettings &clock = *settings->GetClockSettings();
  if (IsGameEndSaved()) {
    book->BeginPlayAfterGameEnd(clock);
  } else {
    book->BeginFirstPlay(clock);
  }
  if (GetPaymentClass(type) == kPaymentClassService) GetVirtualCoinDay()->ConsumePremiumStart();
  if (IsFreeFirstPlayCredit()) book->CountNewcomerPlay();
}

// Shared by the first start and by each retry, so both use the same group, wait and entry.
// IsFirstPlay is asked only when a player has entered.
void StartShopMatching(CNetworkSystem *network, const MatchingPlayerEntry &own) {
  network->StartLocalMatching(own, GetMatchingGroupNumber(), kLocalMatchingSeconds, IsPlayerEntered() && IsFirstPlay());
}

// The scene's milestones go to the crash report's trace and to the log,
// where a cabinet's run is read from outside it.
__attribute__((format(printf, 1, 2))) void Milestone(const char *format, ...) {
  char text[kCrashTraceWidth];
  va_list args;
  va_start(args, format);
  // A text longer than the trace width is cut here, and the terminator still fits.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The finished text goes through "%s", so a percent sign in a member's name is printed and not
  // read as a format.
  CrashLogPrintf("%s: %s", kModeSelectModule, text);
  log_info(kModeSelectModule, "%s", text);
}

uint32_t NowSeconds() { return static_cast<uint32_t>(kzm_time_clock_get(1) / 1000); }

}  // namespace

CProcess *CreateCardEntryModeSelectScene() { return new CCardEntryModeSelectScene; }

CommittedPlayEvent GetCommittedPlayEvent(int32_t type) {
  static const CommittedPlayEvent kEvents[] = {{kPcbEventLightGame, 0},
                                               {kPcbEventStandardGame, 1},
                                               {kPcbEventBlasterGame, 2},
                                               {kPcbEventParadiseGame, 3}};
  // Two neighbouring types share one event: 1 and 2 give entry 0, 3 and 4 entry 1, 5 and 6 entry
  // 2, 7 and 8 entry 3. Type 5 gives (5 - 1) / 2 = 2, the blaster game. There is no range check
  // here, so a caller must pass 1 to 8, as Commit makes sure of.
  return kEvents[(type - 1) / 2];
}

bool CCardEntryModeSelectScene::OnAttachScene(intptr_t data) {
  CrashLogPrintf("CCardEntryModeSelectScene::OnAttach %d", g_attaches++);
  chosenMode_ = kNoMode;
  playKind_ = kNoKind;
  paid_ = false;
  consumed_ = 0;
  work_ = reinterpret_cast<CCardEntryWork *>(data);
  // Without the entry's work nothing has been created yet, which is why OnDetachScene tests both
  // components before it releases them.
  if (work_ == nullptr) return false;
  state_.Init(this, &CCardEntryModeSelectScene::StateFuncSelectMode);
  GetVirtualCoinDay()->Update(NowSeconds());
  UpdateFreeFirstPlayFlag();
  modeSelect_ = std::make_unique<CModeSelectComponent>();
  modeSelect_->Create(kModeSelectPriority);
  matching_ = std::make_unique<CMatchingComponent>();
  matching_->Create(kMatchingPriority);
  const GraphicUtility::LayerDefinition title = {kTitlePackage, "top_title_modesel", 0, 0, true};
  titleLayers_.Create(&title, 1, kTitlePriority);
  title_ = titleLayers_.GetLayer(0);
  if (title_ != nullptr) {
    title_->SetFrameLabel("in", true, true);
    title_->SetVisible(true);
  }
  work_->frame.CloseTitle();
  // The countdown runs on the frame: a frame no earlier scene opened
  // would leave the player without one.
  if (!work_->frame.IsFrameOpened()) {
    work_->frame.Open();
    if (MenuFrame *frame = work_->frame.GetFrame()) frame->InitTimer(kSelectSeconds, true, true);
  }
  // The full time is set and held at once. It starts to run when StateFuncSelectMode reaches its
  // selecting step, so the panels' opening costs the player no time.
  work_->frame.StartTimer(kSelectSeconds);
  work_->frame.StopTimer();
  return true;
}

void CCardEntryModeSelectScene::LoadInThread() { work_->CreateCrew(); }

// While LoadInThread builds the crew only the shared work moves and is drawn. Input is read and
// the state machine stepped in MoveMain alone, so no mode can be chosen during the load.
void CCardEntryModeSelectScene::MoveLoading() {
  work_->Update();
  work_->Draw();
}

void CCardEntryModeSelectScene::OnLoaded() {
  work_->StartCrew();
  GetUiSoundOutput()->playVoice(kSystemBank, kWelcomeVoice, false);
}

// The input is read once before the step, so every state sees this frame's input. The components
// update after the step and so act in the same frame on what the state asked of them.
void CCardEntryModeSelectScene::MoveMain(bool) {
  ReadInput();
  state_.Step();
  work_->Update();
  modeSelect_->Update();
  matching_->Update();
}

void CCardEntryModeSelectScene::OnRender() {
  work_->Draw();
  modeSelect_->Draw();
  matching_->Draw();
}

void CCardEntryModeSelectScene::OnDetachScene() {
  titleLayers_.Release();
  // title_ only points into titleLayers_, so it must not outlive the release above.
  title_ = nullptr;
  if (modeSelect_ != nullptr) modeSelect_->Release();
  modeSelect_.reset();
  if (matching_ != nullptr) matching_->Release();
  matching_.reset();
  CrashLogPrintf("CCardEntryModeSelectScene::OnDetach");
}

void CCardEntryModeSelectScene::ReadInput() { input_ = work_->ReadInput(); }

void CCardEntryModeSelectScene::StateFuncSelectMode() {
  // Set on every pass because a cancelled payment leaves successor_ pointing back to this very
  // state. Without it the next choice would skip the payment.
  successor_ = &CCardEntryModeSelectScene::StateFuncPay;
  const bool first = state_.GetFramesInStep() == 0;
  switch (state_.GetStep()) {
    case 0:
      // Opening and testing fall in different frames: step 1 is reached only once the panels
      // report that they take a selection.
      if (first) modeSelect_->Open();
      else if (modeSelect_->IsSelecting()) state_.SetStep(1);
      break;
    case 1:
      if (first) {
        work_->frame.ResumeTimer();
        Milestone("modes up");
      }
      if (!modeSelect_->IsSelecting()) {
        state_.SetStep(2);
        break;
      }
      // Each press takes one second off the countdown. With 12 seconds left the new value is 11
      // and the tick sounds; with 13 it is 12 and stays silent, as does the step from 1 to 0.
      if (input_.btPressed) {
        const int32_t left = work_->frame.GetRemainingSeconds();
        work_->frame.StepDownTimer();
        if (left - 1 >= kTickFrom && left - 1 <= kTickTo) GetUiSoundOutput()->playVoice(kSystemBank, kTickVoice, false);
      }
      SetAutoStartCountdown(kAutoStartFrames, false);
      // The end of the countdown is handed to the panels as an input, so they decide what is
      // chosen then, and this state just waits until they stop selecting.
      modeSelect_->SetInput(input_.direction, input_.start, work_->frame.IsTimerLooping());
      work_->frame.SetGuide(true, false, true, true, false, false);
      if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(1, 1);
      break;
    default:
      if (first) {
        chosenMode_ = modeSelect_->GetChosenPlayMode();
        Milestone("mode %d chosen", chosenMode_);
        // The payment window is opened on the chosen panel's layer while the panels are still
        // finishing. StateFuncPay then only follows the flow's progress.
        if (chosenMode_ != kNoMode)
          work_->coinConsume.OpenPaymentSelect(modeSelect_->GetPanelLayer(modeSelect_->GetCursor()), chosenMode_, 0);
        work_->frame.SetGuide(false, false, false, false, false, false);
        work_->frame.StopTimer();
      }
      if (modeSelect_->IsDone()) state_.SetNextState(successor_);
      break;
  }
}

// Follows the payment flow. Step 0 prepares, 1 waits for a window or for an idle flow, 4 waits for
// the window to end, 5 reads the result, 6 sends the panels out after a countdown that ran out,
// and 7 leaves through successor_.
void CCardEntryModeSelectScene::StateFuncPay() {
  CoinConsumeFlow &flow = work_->coinConsume;
  const bool first = state_.GetFramesInStep() == 0;
  if (state_.IsFirstFrame()) successor_ = &CCardEntryModeSelectScene::StateFuncMarkPaid;
  switch (state_.GetStep()) {
    case 0:
      if (IsOvcoinDeclined() != 0) {
        state_.SetNextState(successor_);
      } else if (first) {
        work_->frame.ResumeTimer();
        taken_ = 0;
        // With no mode chosen no payment was opened, so the steps that wait for the flow are
        // skipped and step 5 finds no kind.
        if (chosenMode_ != kNoMode) ArmAutoStart(kAutoStartArm);
        else state_.SetStep(5);
      } else {
        state_.SetStep(1);
      }
      break;
    case 1:
      SetAutoStartCountdown(kAutoStartFrames, false);
      if (flow.WasKindChosen()) work_->frame.StopTimer();
      if (flow.IsWindowUp()) state_.SetStep(4);
      else if (flow.IsIdle()) state_.SetStep(5);
      break;
    case 4:
      if (flow.IsIdle()) {
        work_->frame.StopTimer();
        state_.SetStep(5);
      }
      break;
    case 5:
      // taken_ keeps the kind beyond this state, since step 7 clears it in the flow. Zero means
      // that nothing was paid.
      taken_ = flow.GetChosenKind();
      if (taken_ != 0) {
        state_.SetStep(7);
        break;
      }
      modeSelect_->GoBack();
      // With time left the successor becomes the mode panels again. After the countdown's end it
      // stays StateFuncMarkPaid: taken_ is 0, paid_ stays false, nothing is consumed and EndScene
      // returns 1.
      if (work_->frame.IsTimerLooping()) {
        state_.SetStep(6);
      } else {
        successor_ = &CCardEntryModeSelectScene::StateFuncSelectMode;
        state_.SetStep(7);
      }
      break;
    case 6:
      // The panels get ten frames for GoBack before they are sent out, and the state leaves one
      // frame later.
      if (state_.GetFramesInStep() == 10) modeSelect_->SendOut();
      if (state_.GetFramesInStep() > 10) state_.SetStep(7);
      break;
    default:
      // Cleared on the way out, or a second pass through the payment would read the kind of the
      // first.
      flow.ClearChosenKind();
      state_.SetNextState(successor_);
      break;
  }
}

void CCardEntryModeSelectScene::StateFuncMarkPaid() {
  if (state_.GetFramesInState() != 1) return;
  // Only a taken kind marks the scene as paid. StateFuncCommit needs both this flag and a kind
  // from 1 to 8 before it consumes anything.
  if (taken_ != 0) paid_ = true;
  state_.SetNextState(&CCardEntryModeSelectScene::StateFuncCommit);
}

// taken_ is what the player chose to pay, consumed_ what was really paid. consumed_ becomes
// non-zero only when the flow finishes with kConsumePaid, and Commit goes by consumed_ alone.
void CCardEntryModeSelectScene::StateFuncCommit() {
  CoinConsumeFlow &flow = work_->coinConsume;
  switch (state_.GetStep()) {
    case 0:
      consumed_ = 0;
      if (!paid_ || taken_ < 1 || taken_ > 8) {
        state_.SetNextState(&CCardEntryModeSelectScene::StateFuncMatching);
        break;
      }
      flow.StartConsume(taken_);
      state_.SetStep(2);
      break;
    case 2:
      // The flow is not asked in the step's first frame, only from the next one on.
      if (state_.GetFramesInStep() == 0 || !flow.IsFinished()) break;
      if (flow.GetStatus() == kConsumePaid) consumed_ = taken_;
      state_.SetStep(5);
      break;
    case 5:
      Commit();
      state_.SetStep(6);
      break;
    default:
      // Both ways through Commit close the panels. This wait depends on that, because it ends only
      // when their closing animation has.
      if (modeSelect_->IsOutEnd()) state_.SetNextState(&CCardEntryModeSelectScene::StateFuncMatching);
      break;
  }
}

void CCardEntryModeSelectScene::Commit() {
  // A consumption that failed arrives here with 0: the checkout is ended, no play is counted, no
  // event is sent and playKind_ stays kNoKind.
  if (consumed_ < 1 || consumed_ > 8) {
    OvcoinCheckoutIfActive();
    modeSelect_->Close();
    return;
  }
  const bool queued = OvmServ::StartPlayStart();
  Milestone("play start %s", queued ? "queued" : "refused");
  CountCommittedPlay(consumed_);
  const CommittedPlayEvent event = GetCommittedPlayEvent(consumed_);
  // A light game on the free first credit sends two events, this one and then the ordinary light
  // game event below.
  if (event.event == kPcbEventLightGame && IsFreeFirstPlayCredit()) SendPcbEvent(kPcbEventFreeFirstGame);
  SendPcbEvent(event.event);
  playKind_ = event.playKind;
  Milestone("paid type %d, play kind %d", consumed_, playKind_);
  modeSelect_->Close();
}

// Only a paid matching mode passes through steps 1 to 4: countdown, matching, completion, closing.
// Any other outcome goes from step 0 to step 5. Both ways meet in step 8, which ends the scene.
void CCardEntryModeSelectScene::StateFuncMatching() {
  // The choice must be in the shared work before step 0 reads it in this same frame. An unpaid
  // scene leaves the work's mode and kind as they were.
  if (state_.IsFirstFrame() && IsPaid()) {
    work_->chosenMode = chosenMode_;
    work_->chosenKind = playKind_;
  }
  switch (state_.GetStep()) {
    case 0:
      if (IsPaid() && work_->chosenMode == kPlayModeMatching) {
        state_.SetStep(1);
        break;
      }
      if (title_ != nullptr) title_->SetFrameLabel("out", true, true);
      state_.SetStep(5);
      break;
    case 1:
      if (IsEventOperationMode()) work_->frame.StartTimer(kEventSeconds);
      work_->frame.StartTimer(kMatchingSeconds);
      state_.SetStep(2);
      break;
    case 2:
      if (state_.GetFramesInStep() == 0) {
        matching_->Open();
        StartLocalMatching();
        GetUiSoundOutput()->playVoice(kSystemBank, kMatchingVoice, true);
      }
      StepLocalMatching();
      break;
    case 3:
      if (state_.GetFramesInStep() == 0) matching_->ShowComplete();
      if (state_.GetFramesInStep() >= kCompleteFrames) {
        work_->frame.StartTimer(0);
        if (title_ != nullptr) title_->SetFrameLabel("out", true, true);
        state_.SetStep(4);
      }
      break;
    case 4:
    case 5:
      // Steps 4 and 5 close the same way, but the closing voice belongs to step 4, after a
      // matching that really ran.
      if (state_.GetFramesInStep() == 0) {
        matching_->Close();
        if (state_.GetStep() == 4) GetUiSoundOutput()->playVoice(kSystemBank, kCloseVoice, false);
      } else if (matching_->IsClosed()) {
        state_.SetStep(8);
      }
      break;
    default:
      if (state_.GetFramesInStep() == 0) EndScene();
      break;
  }
}

void CCardEntryModeSelectScene::StartLocalMatching() {
  PlayerEntryRecord own;
  BuildPlayerEntry(&own);
  // The entry is kept as a member because each retry sends it again. This copy and the one in
  // ShowJoinedMembers are each sized by their destination, so both byte arrays must have the same
  // length.
  std::memcpy(ownEntry_.bytes, own.bytes, sizeof ownEntry_.bytes);
  matching_->SetSlot(0, GetEntryName(own).c_str(), GetPlayerSkillLevel(), GetPlayerSkillNameId(), GetSkillMedal(2));
  if (CNetworkSystem *network = CNetworkSystem::GetInstance()) StartShopMatching(network, ownEntry_);
}

// Runs once a frame in step 2 of StateFuncMatching, on the same state_. MatchAlone moves that to
// step 3, which ends these calls.
void CCardEntryModeSelectScene::StepLocalMatching() {
  const bool exitAsked = input_.start || work_->frame.IsTimerLooping();
  CNetworkSystem *network = CNetworkSystem::GetInstance();
  // Without the shop's network no cabinet can join: the matching ends
  // alone once the player or the countdown asks.
  if (network == nullptr) {
    if (exitAsked) MatchAlone();
    return;
  }
  // This only asks. Unless the matching is idle or has failed, the scene stays here until the
  // network itself reports alone or matched.
  if (exitAsked) network->RequestMatchingExit2();
  ShowJoinedMembers(network->GetLocalMatchingInfo());
  // The matching takes its first step in the network's own update, after
  // this frame's: until then its state reads idle.
  if (state_.GetFramesInStep() == 0) return;
  switch (network->GetActiveMatchingState()) {
    case kMatchIdle:
    case kMatchFailed:
      // A failed matching is tried again at once; only the exit the
      // countdown or the player asked ends it, alone.
      if (exitAsked) {
        MatchAlone();
        break;
      }
      log_info("CMatchingSelectScene", "%s", kRetryText);
      network->StopLocalMatching();
      // Slot 0 is the player's own and stays; the other slots are emptied so that no member of the
      // failed try remains on the screen.
      for (int32_t slot = 1; slot < kMatchingSlots; ++slot) matching_->SetSlot(slot, "", 0, 0, 0);
      StartShopMatching(network, ownEntry_);
      break;
    case kMatchAlone:
    case kMatchMatched:
      MatchAlone();
      break;
    default:
      break;
  }
}

// Spreads the network's positions over the screen slots from 1 on, leaving out the player's own.
// With own position 1, positions 0, 2 and 3 go to slots 1, 2 and 3.
void CCardEntryModeSelectScene::ShowJoinedMembers(const LocalMatchingInfo &info) {
  int32_t slot = 0;
  for (int32_t position = 0; position < kMatchingSlots; ++position) {
    if (position == info.GetOwnSlot()) continue;
    // Counted before the test for an empty position, so a member keeps the same slot even while an
    // earlier position is still free.
    ++slot;
    const MatchingPlayerEntry &joined = info.GetEntry(position);
    // A first byte of 0 marks an empty position. A slot whose age is not negative is already
    // shown; without that test the member would be set and announced again each frame.
    if (joined.bytes[0] == 0 || matching_->GetSlotAge(slot) >= 0) continue;
    PlayerEntryRecord entry;
    std::memcpy(entry.bytes, joined.bytes, sizeof entry.bytes);
    int32_t nameId = 0;
    const int32_t level = GetEntrySkillValue(entry, &nameId);
    matching_->SetSlot(slot, GetEntryName(entry).c_str(), level, nameId, GetEntrySkillAnalyzer(entry));
    Milestone("member %s in slot %d", matching_->GetName(slot), slot);
    GetUiSoundOutput()->playVoice(kSystemBank, kJoinedVoice, false);
  }
}

// The common end of the matching, reached for a full match as well as for a player left alone or a
// missing network. It silences the matching voice and hands over to the completion step.
void CCardEntryModeSelectScene::MatchAlone() {
  if (const CNetworkSystem *network = CNetworkSystem::GetInstance())
    Milestone("matching ends in state %d, %d in it", network->GetActiveMatchingState(),
              network->GetLocalMatchingInfo().GetMemberCount());
  TLSoundLib2017::CtrlSound::Get().StopVoice(kSystemBank, kMatchingVoice);
  GetUiSoundOutput()->playVoice(kSystemBank, kMatchedVoice, false);
  work_->frame.SetGuide(false, false, false, false, false, false);
  if (CJRMADevice *board = GetJRMADevice()) board->SetAllButtonLamps(false);
  state_.SetStep(3);
}

// Called in the first frame of the last step only, so the scene finishes once: with 0 for a paid
// play, otherwise with 1.
void CCardEntryModeSelectScene::EndScene() {
  work_->frame.SetBaseLabel("out");
  Milestone("returns %d", IsPaid() ? 0 : 1);
  FinishScene(IsPaid() ? 0 : 1);
}
