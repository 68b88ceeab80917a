// The game over scene's four states: wait for the shutter (at most 65
// frames), show (the menu frame comes in, the crew's voice at count 120,
// START after count 60 or the stay's end leaves), fade out over 120 steps,
// return 0. Each state writes "GO.<state>" to the debug trace on its first
// frame.
#include "app-debug-trace.h"
#include "app-shutter.h"
#include "device-input.h"
#include "game-over-scene.h"
#include "gamehelper-crews.h"
#include "gameover/gameover-scene.h"
#include "kzm-log.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"

namespace {

constexpr int32_t kShowVoice = 76;
constexpr int32_t kCrewSituation = 9, kCrewHolding = 3, kPlayersCrew = -1;
constexpr int32_t kFadeKind = 1, kFadeSteps = 120;

}  // namespace

using Scene = CGameoverScene;

void Scene::StateFuncWaitShutter() {
  if (states_.IsFirstFrame()) DebugTrace("GO.StateFuncWaitShutter");
  bool open = CShutter::GetInstance()->GetState() == kShutterOpen;
  if (!IsGameOverShutterWaitOver(open, states_.GetFramesInState())) return;
  log_info(gameover::kModule, "shown at count %d", states_.GetFramesInState());
  if (TL2D::CLayer *backdrop = GetLayer(kBackdropLayer)) {
    backdrop->SetPlaySpeed(1.0f);
    backdrop->Play(true);
  }
  for (CULComposition &composition : compositions_) composition.Restart();
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.StopAll();
  sound.PlayVoice(gameover::kSystemBank, kShowVoice, false);
  states_.SetNextState(&Scene::StateFuncShow);
}

void Scene::StateFuncShow() {
  int32_t count = states_.GetFramesInState();
  if (count == 0) DebugTrace("GO.StateFuncShow");
  if (MenuFrame *frame = GetMenuFrame()) frame->Open();
  if (count == kGameOverCrewVoiceCount) {
    bool played = PlayCrewRandomVoice(kCrewSituation, kCrewHolding, kPlayersCrew);
    log_info(gameover::kModule, "crew voice asked for at count %d: %s", count, played ? "played" : "not held");
  }
  bool start = IsStartPressed();
  if (start) log_info(gameover::kModule, "START at count %d", count);
  if (!IsGameOverShowOver(start, count, partner_)) return;
  log_info(gameover::kModule, "the show ends at count %d", count);
  states_.SetNextState(&Scene::StateFuncFadeOut);
}

void Scene::StateFuncFadeOut() {
  if (states_.IsFirstFrame()) {
    DebugTrace("GO.StateFuncFadeOut");
    ScreenFade_Start(GetFade(), kFadeKind, kFadeSteps);
  }
  if (ScreenFade_IsDone(GetFade())) states_.SetNextState(&Scene::StateFuncReturn);
}

void Scene::StateFuncReturn() {
  if (!states_.IsFirstFrame()) return;
  DebugTrace("GO.StateFuncReturn");
  ReturnProcess(0);
}
