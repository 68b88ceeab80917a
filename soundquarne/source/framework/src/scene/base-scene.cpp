// CBaseScene: the six-phase move.
#include "app-dispatcher.h"
#include "app-frame-draw-record.h"
#include "app-process-table.h"
#include "app-scene.h"
#include "device-input.h"

bool CBaseScene::OnAttach(intptr_t) { return OnAttach(); }

bool CBaseScene::OnAttach() {
  phase_ = 0;
  next_phase_ = -1;
  frame_count_ = 0;
  ScreenFade_Init(&fade_, kSceneFadePriority);
  LoadScenePackageStage(kSceneAttachPackageStage);
  return true;
}

void CBaseScene::OnDetach() { OnDetach(false); }

void CBaseScene::OnDetach(bool release_all) {
  SetTestButtonReturn(true);
  if (release_all) ReleaseScenePackageStage(kSceneReleasePackageStage);
}

// Even phases last one frame and step on by themselves; odd ones stay until next_phase_ names
// another. From phase 0, MoveIn runs once, the phase becomes 1, and MoveIn goes on running there
// until a change is asked for.
void CBaseScene::OnMove(bool, intptr_t) {
  if (phase_ <= 1)
    MoveIn();
  else if (phase_ <= 3)
    MoveMain();
  else
    MoveOut();
  if (next_phase_ >= 0 && next_phase_ < kScenePhaseCount)
    phase_ = next_phase_;
  else if (phase_ % 2 == 0)
    ++phase_;
  // Also drops a request out of range. One made in MoveAlways comes after this line, so it counts
  // at the end of the next frame's phase move.
  next_phase_ = -1;
  MoveAlways();
  ++frame_count_;
  ScreenFade_Update(&fade_);
  if (IsButtonPressed(kInputTest) && IsTestButtonReturnEnabled()) {
    testModeRequested = true;
    ReturnToProcess(kTestModeProcessId);
  }
}

void CBaseScene::OnRender() {
  FrameDrawRecord *record = GetFrameDrawRecord();
  CDispatcher *dispatcher = GetDispatcher();
  record->frame = dispatcher ? dispatcher->GetFrame() : 0;
  record->renders++;
  record->last_process_id = GetId();
}
