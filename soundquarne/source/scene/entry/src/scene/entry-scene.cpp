// The master's life: the load thread loads the entry's packages, the
// main thread sets the work up over the next frames, the loaded step
// calls the join sub-scene, and each child's return chooses the next.
// While a child runs the master neither moves nor draws; the child drives
// the work itself. Every choice is logged as the flows log theirs,
// "<finished> returned <result> -> <next>", since the crash trace keeps
// only the latest lines.
#include "entry-scene.h"

#include "app-debug-trace.h"
#include "app-frame-draw-record.h"
#include "app-frame-timing.h"
#include "app-menu-bg2.h"
#include "app-sequence.h"
#include "app-shutter.h"
#include "device-card-unit.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-play-mode.h"
#include "kzm-log.h"
#include "network-entry.h"
#include "tlsound-ctrl.h"
#include "ui-music-unlock-window.h"
#include "ui-credit-footer.h"

namespace {

constexpr int32_t kShutterPriority = 23;
constexpr int kLoopBank = 8, kLoopVoice = 0, kEntrySoundBank = 3;
constexpr float kLoopGain = 127, kLoopVolume = 1;
constexpr int32_t kHeadphoneLevel = 1;
constexpr int32_t kNoChild = -1;
constexpr int64_t kSetupShareMs = 2;
const char kEntryModule[] = "CardEntry";

int32_t g_attaches = 0;

void ResetBoardOutputs() {
  CJRMADevice *board = GetJRMADevice();
  if (board == nullptr) return;
  board->SetAllButtonLamps(false);
  board->SetAllLedColor(0, 0, 0);
}

}  // namespace

CProcess *CreateCardEntryScene() { return new CCardEntryScene; }

bool CCardEntryScene::OnAttachScene(intptr_t) {
  CrashLogPrintf("CCardEntryScene::OnAttach %d", g_attaches++);
  SetCreditOption(kCreditModeCredits);
  CShutter::GetInstance()->SetPriority(kShutterPriority);
  return true;
}

// The frame's background movie and the player data's unlock window are
// made by their components on the main thread: the movie's file and first
// frame and the window's packages are made ready here, beside the entry's
// packages.
void CCardEntryScene::LoadInThread() {
  work_.LoadResources();
  CMusicUnlockWindow::LoadPackages();
  CMenuBG2::PrepareMovie();
}

// The work's components are built on the main thread, beside a frame's
// drawing: the setup goes in shares, the step that passes a share ending
// that frame's.
bool CCardEntryScene::PrepareLoaded() {
  const int64_t end = GetPerformanceCounter() + GetPerformanceFrequency() * kSetupShareMs / 1000;
  while (!work_.SetupStep())
    if (GetPerformanceCounter() >= end) return false;
  return true;
}

void CCardEntryScene::OnLoaded() {
  GetCardEntryServices().reset_requests();
  SetPlayMode(kEntryNoPlayMode);
  SetPlayStyle(kEntryNoPlayKind);
  SetGeneratorSelectedFlag(0);
  ResetBoardOutputs();
  work_.frame.DisableVolumeKeys();
  work_.frame.SetVisible(true);
  InitFrameDrawRecord();
  if (!GetCardEntryServices().game_end_saved()) {
    work_.frame.SetVolumeLevel(kHeadphoneLevel);
    TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
    sound.SetVoiceGain(kLoopBank, kLoopVoice, kLoopGain);
    sound.SetVoiceVolume(kLoopBank, kLoopVoice, kLoopVolume);
    sound.PlayVoice(kLoopBank, kLoopVoice, true);
  }
  CShutter::GetInstance()->Open(true, false);
  ScreenFade_Init(&sceneFade_, kEntryFadePriority);
  log_info(kEntryModule, "%d returned 0 -> %d", (int)kNoChild, (int)currentChild_);
  CallProcess(currentChild_, reinterpret_cast<intptr_t>(&work_), false, false);
}

void CCardEntryScene::MoveMain(bool) {
  if (!testModeRequested) work_.Update();
}

void CCardEntryScene::OnRender() {
  if (!testModeRequested) work_.Draw();
}

void CCardEntryScene::OnChildReturned(intptr_t data) {
  const int32_t finished = currentChild_;
  currentChild_ = NextCardEntrySubScene(&work_, finished, data, &outPlayMode_, &outPlayKind_, &sceneFade_);
  log_info(kEntryModule, "%d returned %ld -> %d", (int)finished, (long)data, (int)currentChild_);
  if (currentChild_ != kCardEntryChainEnd) {
    CallProcess(currentChild_, reinterpret_cast<intptr_t>(&work_), false, false);
    return;
  }
  SetPlayMode(outPlayMode_);
  SetPlayStyle(outPlayKind_);
  FinishScene(work_.entryResult ? 1 : 0);
}

void CCardEntryScene::OnDetachScene() {
  WaitCardMngExit();
  work_.Term();
  if (CCardUnitDevice *reader = GetCardUnitDevice()) reader->ResetCardRead();
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.FadeOutBank(kEntrySoundBank);
  sound.FadeOutBank(kLoopBank);
  CrashLogPrintf("CCardEntryScene::OnDetach");
}
