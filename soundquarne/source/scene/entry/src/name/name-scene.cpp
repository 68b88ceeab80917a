// The name entry's steps: the window runs under the entry's 90-second
// countdown (its end confirms), the confirmed name goes into the profile
// and to the game server's New request, and the answer ends the scene
// with 0, or through the error window with 1.
#include <cstdio>

#include "app-debug-trace.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-component.h"
#include "entry-name-entry.h"
#include "entry-work.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "ovm-serv.h"

namespace {

constexpr int32_t kNameEntrySeconds = 90;
constexpr uint32_t kNameLampMask = 97;
constexpr int32_t kNameLampBlink = 1;
constexpr int32_t kNameWaitAfterFrames = 60, kNameRequestTimeoutFrames = 3600;
constexpr int32_t kNameSuccessFrames = 5, kNameErrorShownFrames = 239;
constexpr int32_t kNameOpenVoice = 89, kNameBuzzerVoice = 3, kNameErrorVoice = 90, kNameErrorCloseVoice = 94;
constexpr int32_t kNameRequestDone = 0, kNameRequestRunning = 1;
constexpr int32_t kNameCopySize = 12;

int32_t g_nameEntryAttaches = 0;

// Does nothing on a machine without the board, so callers need no test of their own.
void BlinkLamps(uint32_t mask) {
  if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(kNameLampBlink, mask);
}

}  // namespace

using CardEntryComponent::PlaySystemSound;

CProcess *CreateNameEntryScene() { return new CNameEntryScene; }

CNameEntryScene::~CNameEntryScene() { Release(); }

bool CNameEntryScene::OnAttach(intptr_t data) {
  CrashLogPrintf("CNameEntryScene::OnAttach %d", g_nameEntryAttaches++);
  CBaseScene::OnAttach(data);
  work_ = reinterpret_cast<CCardEntryWork *>(data);
  if (work_ != nullptr) work_->frame.Open();
  window_ = new CNameEntryWindow;
  window_->Attach();
  state_.Init(this, &CNameEntryScene::StateEntry);
  // Steps the scene once during the attach, so the window already has its name and intro before
  // the first regular update.
  MoveAlways();
  return true;
}

void CNameEntryScene::OnDetach(bool release_all) {
  Release();
  CBaseScene::OnDetach(release_all);
}

// Called by both OnDetach and the destructor. The scene owns window_, and clearing the pointer
// makes the second call do nothing.
void CNameEntryScene::Release() {
  if (window_ == nullptr) return;
  delete window_;
  window_ = nullptr;
  CrashLogPrintf("CNameEntryScene::OnDetach");
}

void CNameEntryScene::MoveAlways() {
  if (work_ != nullptr) work_->Update();
  state_.Step();
}

void CNameEntryScene::OnRender() {
  CBaseScene::OnRender();
  if (work_ != nullptr) work_->Draw();
}

void CNameEntryScene::StateEntry() {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  if (state_.IsFirstFrame()) {
    // The name has to be in the buffer before the intro runs, because StateIntro picks the
    // starting position by whether there is any text.
    window_->SetName(profile != nullptr ? profile->name : nullptr);
    window_->StartIntro();
    if (work_ != nullptr) work_->frame.StartTimer(kNameEntrySeconds);
    PlaySystemSound(kNameOpenVoice);
  }
  // Repeated each frame once the countdown is over. Confirm ignores calls outside the input, so a
  // countdown that ends during the intro takes effect when the input begins.
  if (work_ != nullptr && work_->frame.IsTimerLooping()) window_->Confirm();
  bool input = window_->IsInInput();
  if (work_ != nullptr) work_->frame.SetGuide(input, false, input, input, false, false);
  BlinkLamps(input ? kNameLampMask : 0);
  // Feed steps and draws the window, so it is called every frame, also while the intro and the
  // outro run.
  window_->Feed(IsStartPressed(), IsEitherFxPressed(), GetKnobDelta(kKnobEither, 0, false));
  // Attach leaves the window in StateDone, so its end is not judged in the frame that starts the
  // intro.
  if (state_.IsFirstFrame() || !window_->IsDone()) return;
  if (work_ != nullptr) work_->frame.StartTimer(0);
  state_.SetNextState(&CNameEntryScene::StateSave);
}

// The name stays in the profile whatever the server answers.
void CNameEntryScene::StateSave() {
  if (state_.GetStep() == 0) {
    char name[kNameCopySize] = {};
    window_->CopyName(name, sizeof name);
    if (PlayerInfoData *profile = GetPlayerInfoRecord())
      std::snprintf(profile->name, sizeof profile->name, "%.8s", name);
    log_info("NameEntry", "name \"%s\" to the game server", name);
    if (!OvmServ::StartNew(name)) {
      state_.SetNextState(&CNameEntryScene::StateError);
      return;
    }
    state_.SetStep(1);
    return;
  }
  int32_t request = OvmServ::GetNewState();
  // Tested before the time limit, so an answer that arrives in the very last frame still counts as
  // a success.
  if (request == kNameRequestDone) {
    state_.SetNextState(&CNameEntryScene::StateSuccess);
  } else if (request != kNameRequestRunning || state_.GetFramesInStep() >= kNameRequestTimeoutFrames) {
    // The test for exactly frame 60 opens the wait card once, and only for a request that is still
    // running by then.
    state_.SetNextState(&CNameEntryScene::StateError);
  } else if (state_.GetFramesInStep() == kNameWaitAfterFrames && work_ != nullptr) {
    work_->waitCard.Open();
  }
}

void CNameEntryScene::StateSuccess() {
  // Holds the scene a few frames before it returns. returned_ keeps ReturnProcess to a single
  // call, should the state be stepped again afterwards.
  if (state_.GetFramesInState() <= kNameSuccessFrames || returned_) return;
  returned_ = true;
  ReturnProcess(0);
}

void CNameEntryScene::StateError() {
  if (state_.IsFirstFrame()) {
    PlaySystemSound(kNameBuzzerVoice);
    if (work_ != nullptr) work_->error.ShowSprite("error_01");
    PlaySystemSound(kNameErrorVoice);
    return;
  }
  // The error window closes by itself after its time or earlier on the start button. IsOpen keeps
  // a press from closing it, and playing the voice, when it is not open.
  bool shown = work_ != nullptr && work_->error.IsOpen();
  if (shown && (state_.GetFramesInState() > kNameErrorShownFrames || IsStartPressed())) {
    work_->error.Close();
    PlaySystemSound(kNameErrorCloseVoice);
  }
  // The scene returns only when the window has finished closing. Without work_ there is no window
  // to wait for, so it returns on the state's second frame.
  if ((work_ == nullptr || work_->error.IsClosed()) && !returned_) {
    returned_ = true;
    ReturnProcess(1);
  }
}
