// The play screen and its work. The play frame is built by the play
// screen's own step, which comes with the play scene; until then Init
// refuses, and there is never a work to step.
#include "play-frame.h"
#include "play-objects.h"

cGSWork::~cGSWork() {
  delete game;
  game = nullptr;
  state = kNone;
}

cGameScreen::~cGameScreen() { Release(); }

bool cGameScreen::Init(const void *) {
  interrupted = false;
  return false;
}

bool cGameScreen::Release() {
  delete work;
  work = nullptr;
  return true;
}

int32_t cGameScreen::Update() { return 0; }

void cGameScreen::Finish() {
  if (!work) return;
  work->Finish();
  work->state = cGSWork::kFinishing;
}
