// The play screen and its work. The screen builds the work and its play
// frame once the chart and the play's graphics have loaded, steps the work
// each frame until the play frame reports the end, and draws the frame.
// The music starts with the play clock.
#include "app-debug-config.h"
#include "app-debug-trace.h"
#include "app-numbers.h"
#include "device-input.h"
#include "gamedata-music-records.h"
#include "kzm-log.h"
#include "play-auto-play.h"
#include "play-clock.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-matching.h"
#include "play-objects.h"
#include "play-scene.h"
#include "play-work.h"
#include "tlsound-ctrl.h"

namespace {

const char kScreenModule[] = "APP";

// The auxiliary auto-play toggles between none and all: first within 9000
// frames, then every 600 to 4199.
constexpr int32_t kAuxFirstToggleSpread = 9000, kAuxToggleBase = 600, kAuxToggleSpread = 3600;
int32_t g_auxToggleCountdown = 0;

// Developer commands (debug flag 4): the keypad key pressed after three
// presses of key 10.
constexpr uint32_t kDebugCommandFlag = 4;
constexpr int32_t kCommandLeadKey = 10, kCommandLeadPresses = 3;
enum { kCommandClearedEnd = 1, kCommandAutoPlay = 4, kCommandEnd = 9, kCommandVoice = 11 };
constexpr int32_t kCommandVoiceIndex = 42;
int32_t g_commandLeadPresses = 0;

// The developer auto-start ends plays on its countdowns, which outlive the
// plays: mode 3 every 60 frames, mode 2 while two or more are matched.
enum { kAutoStartMatched = 2, kAutoStartAlways = 3 };
constexpr int32_t kAutoStartAlwaysFrames = 60, kAutoStartMatchedBase = 30, kAutoStartMatchedSpread = 3600;
int32_t g_autoStartCountdowns[2] = {kAutoStartAlwaysFrames, 1800};

void ToggleAutoPlayAll() { ToggleAutoPlayBits({.allKey = true}); }

void StepAuxiliaryAutoPlay() {
  if (!GetInputAuxValue() || GetGameSceneWork()->demoMode || g_auxToggleCountdown == 0) return;
  if (--g_auxToggleCountdown != 0) return;
  ToggleAutoPlayAll();
  g_auxToggleCountdown = kAuxToggleBase + RandomInt(kAuxToggleSpread);
}

// The command's code once the lead presses are in, else -1.
int32_t ReadDeveloperCommand() {
  int32_t key = GetPressedKey(false);
  if (key == kNoKey) return -1;
  if (g_commandLeadPresses < kCommandLeadPresses) {
    g_commandLeadPresses = key == kCommandLeadKey ? g_commandLeadPresses + 1 : 0;
    return -1;
  }
  g_commandLeadPresses = 0;
  return key;
}

// True when the command ends the play.
bool RunDeveloperCommand() {
  switch (ReadDeveloperCommand()) {
    case kCommandClearedEnd: GetGameSceneWork()->ForceClearedEnd(); return true;
    case kCommandAutoPlay: ToggleAutoPlayAll(); return false;
    case kCommandEnd: return true;
    case kCommandVoice:
      if (IsPlayerEntered()) TLSoundLib2017::CtrlSound::Get().PlayVoice(TLSoundLib2017::kSystemBank, kCommandVoiceIndex, false);
      return false;
    default: return false;
  }
}

// True when a countdown ran out; it starts again.
bool StepAutoStartCountdown(int32_t *countdown, int32_t restart) {
  if (*countdown > 0) {
    --*countdown;
    return false;
  }
  *countdown = restart;
  return true;
}

bool IsAutoStartEnd() {
  switch (GetAutoStartMode()) {
    case kAutoStartAlways: return StepAutoStartCountdown(&g_autoStartCountdowns[0], kAutoStartAlwaysFrames);
    case kAutoStartMatched:
      return GetMatchingSucceedNum() >= 2 &&
             StepAutoStartCountdown(&g_autoStartCountdowns[1],
                                    kAutoStartMatchedBase + RandomInt(kAutoStartMatchedSpread));
    default: return false;
  }
}

}  // namespace

void StartPlayMusicWithClock(bool *started) {
  if (*started || !GetGameSceneWork()->clockRunning) return;
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.PlayBankVoices(TLSoundLib2017::kMusicBank, 0, false);
  sound.SoloBank2Voice(0);
  *started = true;
  // Input scripts of a whole play count their frames from this line.
  log_info(kScreenModule, "the play's music starts");
}

cGSWork::~cGSWork() {
  delete game;
  game = nullptr;
  state = kNone;
}

int32_t cGSWork::Step() {
  if (finished) return 1;
  bool over = game->Update();
  StartPlayMusicWithClock(&musicStarted);
  if (IsDebugFlag(kDebugCommandFlag) && RunDeveloperCommand()) over = true;
  if (IsAutoStartEnd()) return 2;
  return over ? 1 : 0;
}

void cGSWork::DrawGame() {
  if (!game) return;
  game->Draw();
  if (cPlayHud *hud = game->GetHud()) hud->Draw();
}

void cGameScreen::ArmAuxiliaryAutoPlay() {
  if (!GetInputAuxValue()) return;
  SetAutoPlayAll(true);
  g_auxToggleCountdown = RandomInt(kAuxFirstToggleSpread);
}

cGameScreen::~cGameScreen() { Release(); }

bool cGameScreen::Load() { return LoadPlayPackages(); }

bool cGameScreen::IsLoaded() { return ArePlayPackagesKnown() && GetGameSceneWork()->IsLoaded(); }

bool cGameScreen::Unload() { return ReleasePlayPackages(); }

bool cGameScreen::Init(const void *) {
  interrupted = false;
  log_info(kScreenModule, "cGameScreen::Init() in");
  if (!IsLoaded()) return false;
  work = new cGSWork;
  g_commandLeadPresses = 0;
  // The crash report shows a play frame that failed while it was built.
  DebugTrace("gsi:init");
  work->game = new cSGame2(new cPlayHud(GetGameSceneWork()));
  work->state = cGSWork::kCreated;
  ArmAuxiliaryAutoPlay();
  return true;
}

bool cGameScreen::Release() {
  delete work;
  work = nullptr;
  return true;
}

// Without a work (Init refused) the play is over at once.
// Once this cabinet's play has ended, the screen waits for the matched
// play to complete.
int32_t cGameScreen::Update() {
  if (!work) return 1;
  StepAuxiliaryAutoPlay();
  int32_t complete = StepPlayMatching();
  SetLastMessageF("gsn%c%d", complete ? 'T' : 'F', work->state);
  if (work->state == cGSWork::kCreated) work->state = cGSWork::kRunning;
  if (work->state != cGSWork::kRunning && work->state != cGSWork::kFinishing) return complete;
  int32_t step = work->Step();
  if (step == 0) return 0;
  FinishPlayMatching();
  work->state = cGSWork::kEnded;
  if (step == 2) interrupted = true;
  return 0;
}

void cGameScreen::Draw() {
  if (work) work->DrawGame();
}

void cGameScreen::Finish() {
  if (!work) return;
  work->Finish();
  work->state = cGSWork::kFinishing;
}
