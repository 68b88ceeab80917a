// The play screen and its work. The screen builds the work and its play
// frame once the chart and the play's graphics have loaded, steps the work
// each frame until the play frame reports the end, and draws the frame.
// The music starts with the play clock.
#include "app-debug-trace.h"
#include "kzm-log.h"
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
  return over ? 1 : 0;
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
  work->game = new cSGame2(new cPlayHud(GetGameSceneWork()));
  work->state = cGSWork::kCreated;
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
  if (work && work->game) work->game->Draw();
}

void cGameScreen::Finish() {
  if (!work) return;
  work->Finish();
  work->state = cGSWork::kFinishing;
}
