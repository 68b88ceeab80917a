// The join: the card prompt waits for the partner's QR log-in (then its
// start-play) or a guest START, then for the common data, and prepares the
// per-player data on the background worker. Input counts only once the
// shutter is open. A countdown that runs out or a failed partner wait
// returns 1.
#include "app-debug-trace.h"
#include "app-shutter.h"
#include "device-card-unit.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-children.h"
#include "gamedata-cabinet-hooks.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-partner-player.h"
#include "gamedata-skill.h"
#include "gamedata-title-names.h"
#include "gamehelper-appeal.h"
#include "kzm-thread.h"
#include "kzmx-worker-pool.h"
#include "partner-board-requests.h"
#include "partner-service.h"

namespace {

// Runs the join as a chain of states: open the frame, wait for a player, wait for the common data,
// then run one background job. MoveChild polls the common data's load on every move and latches
// work_->commonLoaded, which both the card wait and the common-data wait read. The card wait picks
// its next state early, through LeaveWaiting, but enters it only when the prompt has closed.
// OnAttach starts the load and partner channel 1 that the later states wait for, and OnDetach
// waits for the background job.
constexpr int32_t kWaitCardSeconds = 60;
constexpr int32_t kCardPromptSound = 89, kConnectedSound = 2, kLeaveSound = 93, kWarningSound = 90;
constexpr int32_t kWarningAfterFrames = 119;
constexpr int32_t kCommonWarningAt = 120, kCommonWarningCloseAt = 1200, kCommonErrorAt = 1300;
constexpr uint32_t kPoolPollMs = 16;

// A partner log-in passes through the first five steps in order, and a guest's START jumps from
// kCardWaiting to kLeaving. The two warning steps are entered only when the common data is late.
enum WaitCardStep { kCardPromptOpening, kCardWaiting, kConnecting, kStartPlay, kLeaving, kWarning, kWarningClose };

bool ShutterOpen() { return CShutter::GetInstance()->GetState() == kShutterOpen; }

// On the worker: the reset of the music records only reads the common
// data's loaded flag there.
void PreparePlayerData() {
  // The record and skill objects may be absent, and then their reset is skipped while the rest
  // still runs.
  if (CMusicRecordGameData *records = GetMusicRecordGameData()) records->Reset();
  ApplyAppealCardUnlockEvents();
  if (CSkillAnalyzerGameData *skill = GetSkillAnalyzerGameData()) skill->Reset();
  AkaName_Reload();
}

}  // namespace

CProcess *CreateCardEntryJoinScene() { return new CCardEntryJoinScene; }

bool CCardEntryJoinScene::OnAttach(intptr_t data) {
  CrashLogPrintf("CCardEntryJoinScene::OnAttach");
  if (!AttachTo(data, &CCardEntryJoinScene::StateFuncOpen)) return false;
  // MoveChild only ever sets this flag, so it has to be cleared before the load restarts; a
  // leftover true would let the waits pass before the new data is in.
  work_->commonLoaded = false;
  GetCommonGameData()->RestartLoad();
  // The result is not looked at here. WaitForCommonData later holds the join only while channel 1
  // is in flight.
  GetCardEntryChildServices().start_partner_request(1, 0);
  StepOnce();
  return true;
}

// Blocks, looking every 16 ms, until the background pool is idle, so PreparePlayerData is not
// still changing the player's data after the join has gone.
void CCardEntryJoinScene::OnDetach() {
  CrashLogPrintf("CCardEntryJoinScene::OnDetach");
  while (!KzmX::GetBackgroundJobPool().IsIdle()) kzm_thread_delay(kPoolPollMs);
  CBaseScene::OnDetach();
}

void CCardEntryJoinScene::MoveChild() {
  // Polled before the states run, so a load that finishes in this frame is seen by them in the
  // same frame.
  if (GetCommonGameData()->UpdateLoad()) work_->commonLoaded = true;
  ReadTappedCard();
  CCardEntryChild::MoveChild();
}

void CCardEntryJoinScene::StateFuncOpen() {
  work_->frame.Open();
  work_->frame.SetBaseLabel("in");
  states_.SetNextState(&CCardEntryJoinScene::StateFuncWaitCard);
}

// Stores where to go and moves to kLeaving, which closes down the prompt before the stored state
// is entered. The caller must also start the prompt's closing, or kLeaving waits without end.
void CCardEntryJoinScene::LeaveWaiting(State continuation) {
  Continue(continuation);
  SetStep(kLeaving);
}

// The reader reads from the join's first frame on and keeps the first card
// it reads until the entry ends, so the player's load carries the tapped card
// even after the card has left the reader's field (reading on would drop it
// at the next empty answer).
void CCardEntryJoinScene::ReadTappedCard() {
  CCardUnitDevice *reader = GetCardUnitDevice();
  // A reader that is missing or not yet enabled is tried again on the next move. The flag is set
  // only after the read has started, so it starts once per scene.
  if (reader == nullptr || readingCards_ || !reader->EnableCardUnit()) return;
  reader->StartReadOnce();
  readingCards_ = true;
}

// The order of the tests decides ties: a countdown that ends in the same frame as a finished QR
// read or a START counts as a failure.
void CCardEntryJoinScene::WaitForCard() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  BlinkLamps();
  // Until the shutter is open the lamps blink, but the read, the countdown and START are all left
  // unexamined.
  if (!ShutterOpen()) return;
  const int32_t read = services.poll_qr_read();
  if (work_->frame.IsTimerLooping() || read == kNetServFailed) {
    work_->frame.SetGuide(false, false, false, false, false, false);
    LeaveWaiting(&CCardEntryJoinScene::StateFuncReturnFailed);
  } else if (services.partner_connected() && read == kNetServDone) {
    // The start-play wait is started here because kStartPlay only polls it. The return skips the
    // Close below, since the prompt stays up to show the connecting picture.
    SetStep(kConnecting);
    services.refresh_partner_player();
    services.start_play_wait();
    CardEntryComponent::PlaySystemSound(kConnectedSound);
    return;
  } else if (IsStartPressed()) {
    work_->frame.SetBaseLabel("out");
    // A guest takes the same way on as a partner player, but playerIdentified is not set.
    LeaveWaiting(&CCardEntryJoinScene::StateFuncCommonLoad);
  } else {
    return;
  }
  work_->waitCard.Close();
}

// The second half of the log-in. The message is filled by the last call of the condition, so it is
// read only in that branch; if that call fails, the wait goes on to the next frame.
void CCardEntryJoinScene::WaitForStartPlay() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  const int32_t played = services.poll_start_play();
  PartnerStartPlay message;
  if (work_->frame.IsTimerLooping() || played == kNetServFailed) {
    LeaveWaiting(&CCardEntryJoinScene::StateFuncReturnFailed);
  } else if (services.partner_connected() && played == kNetServDone && services.take_start_play(&message)) {
    work_->playerIdentified = true;
    GetPlayerMirtInfo()->FillFromStartPlay(message);
    LeaveWaiting(&CCardEntryJoinScene::StateFuncCommonLoad);
  } else {
    return;
  }
  work_->waitCard.CloseConnecting();
}

void CCardEntryJoinScene::StateFuncWaitCard() {
  CardEntryComponent::CCardEntryWaitCard &waitCard = work_->waitCard;
  switch (states_.GetStep()) {
    case kCardPromptOpening:
      if (IsEntryFrame()) {
        waitCard.Open();
        work_->frame.StartTimer(kWaitCardSeconds);
        CardEntryComponent::PlaySystemSound(kCardPromptSound);
      }
      if (waitCard.IsOpen()) {
        work_->frame.SetGuide(true, false, false, false, false, false);
        SetStep(kCardWaiting);
        // Started together with the step change, so WaitForCard does not poll a read that was
        // never begun.
        GetCardEntryChildServices().start_qr_read();
      }
      break;
    case kCardWaiting:
      WaitForCard();
      break;
    case kConnecting:
      if (IsEntryFrame()) {
        waitCard.StartConnecting();
        work_->frame.SetGuide(false, false, false, false, false, false);
        // A fresh 60 seconds, shared by the connecting picture and the start-play wait; only the
        // latter tests it.
        work_->frame.StartTimer(kWaitCardSeconds);
      }
      if (waitCard.IsConnecting()) SetStep(kStartPlay);
      break;
    case kStartPlay:
      WaitForStartPlay();
      break;
    case kLeaving:
      if (IsEntryFrame()) {
        work_->frame.SetGuide(false, false, false, false, false, false);
        work_->frame.StartTimer(0);
        CardEntryComponent::PlaySystemSound(kLeaveSound);
      }
      if (!waitCard.IsClosed()) break;
      // A failure leaves at once, as it needs no common data. Otherwise late data brings up the
      // warning from frame 120 of this step, the first above 119.
      if (states_.GetReturnState() == &CCardEntryJoinScene::StateFuncReturnFailed || work_->commonLoaded) {
        states_.ChangeToReturnState();
      } else if (states_.GetFramesInStep() > kWarningAfterFrames) {
        SetStep(kWarning);
      }
      break;
    case kWarning:
      if (IsEntryFrame()) work_->warning.Open();
      if (work_->commonLoaded) {
        SetStep(kWarningClose);
      } else if (states_.GetFramesInStep() >= kEntryRequestWaitFrames) {
        // Running out of patience here is no failure: the stored state is StateFuncCommonLoad,
        // which waits for the data again with its own frame counts.
        DebugTrace("WaitCard CmnLoad Skip");
        SetStep(kWarningClose);
      }
      break;
    case kWarningClose:
      if (IsEntryFrame()) work_->warning.Close();
      if (work_->warning.IsClosed()) states_.ChangeToReturnState();
      break;
    default:
      LeaveWaiting(&CCardEntryJoinScene::StateFuncReturnFailed);
      break;
  }
}

// Data that arrives at frame 60 goes on with no warning opened here; at frame 700 the warning
// opened at 120 is still up and step 1 closes it. Without data the warning closes at 1200 and the
// error follows at 1300. The marks are tested for equality, so the frame count must not skip any
// of them.
void CCardEntryJoinScene::WaitForCommonData() {
  const int32_t frames = states_.GetFramesInStep();
  if (work_->commonLoaded && GetCardEntryChildServices().partner_state(1) != kPartnerServiceInFlight) {
    SetStep(1);
  } else if (frames == kCommonWarningAt) {
    work_->warning.Open();
    CardEntryComponent::PlaySystemSound(kWarningSound);
  } else if (frames == kCommonWarningCloseAt) {
    work_->warning.Close();
  } else if (frames == kCommonErrorAt) {
    work_->error.SetSprite("error_01");
    states_.SetNextState(&CCardEntryJoinScene::StateFuncError);
  }
}

void CCardEntryJoinScene::PostPlayerJob() { KzmX::GetBackgroundJobPool().Post(PreparePlayerData); }

void CCardEntryJoinScene::StateFuncCommonLoad() {
  switch (states_.GetStep()) {
    case 0:
      WaitForCommonData();
      break;
    case 1:
      // Passes straight through when no warning is up; the sound is played only if there is one to
      // close.
      if (IsEntryFrame() && !work_->warning.IsClosed()) {
        work_->warning.Close();
        CardEntryComponent::PlaySystemSound(kWarningSound);
      }
      if (work_->warning.IsClosed()) SetStep(2);
      break;
    case 2:
      if (IsEntryFrame()) {
        // The pending count is first tested on the frame after the post, so an empty queue means
        // that the job was taken up, not that it was yet to be posted.
        PostPlayerJob();
      } else if (KzmX::GetBackgroundJobPool().GetPendingCount() == 0) {
        ReturnOk();
      }
      break;
    default:
      SetStep(0);
      break;
  }
}
