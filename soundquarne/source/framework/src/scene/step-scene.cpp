// CStepScene: a step begins in the frame after the one before it ends; a
// call, return or change is a mail, so its effect shows after the frame.
#include "app-step-scene.h"
#include "kzm-log.h"

namespace {

const char kStepSceneModule[] = "StepScene";

}  // namespace

CProcess *MakeStepScene() { return new CStepScene; }

bool CStepScene::OnAttach(intptr_t data) {
  // Only the pointer is kept, so the step list must outlive the scene.
  list_ = reinterpret_cast<const SceneStepList *>(data);
  // No step has begun yet; the first MoveMain raises this to 0.
  index_ = -1;
  return CBaseScene::OnAttach();
}

// The return is noted before the base move, so the MoveMain that runs inside it sees the call step
// as done and begins the next step in the same frame.
void CStepScene::OnMove(bool returned, intptr_t data) {
  if (returned && waiting_for_child_) {
    log_info(kStepSceneModule, "%s: step %d: returned %ld", GetInfo()->name, index_, (long)data);
    child_returned_ = true;
  }
  CBaseScene::OnMove(returned, data);
}

void CStepScene::MoveMain() {
  if (finished_) return;
  if (index_ >= 0 && !StepDone()) return;
  ++index_;
  // A null list ends the scene's steps at once, just as running past the last step does.
  if (!list_ || index_ >= list_->count) {
    log_info(kStepSceneModule, "%s: step %d: done", GetInfo()->name, index_);
    finished_ = true;
    return;
  }
  BeginStep();
}

void CStepScene::BeginStep() {
  const SceneStep &step = list_->steps[index_];
  const char *name = GetInfo()->name;
  // Cleared for each step, so that an earlier child's return cannot end a later call.
  waiting_for_child_ = child_returned_ = false;
  switch (step.kind) {
    case kStepWait:
      log_info(kStepSceneModule, "%s: step %d: wait %ld", name, index_, (long)step.a);
      frames_left_ = (int32_t)step.a;
      break;
    case kStepFade:
      log_info(kStepSceneModule, "%s: step %d: fade %ld over %ld", name, index_, (long)step.a,
               (long)step.b);
      ScreenFade_Start(GetFade(), (int32_t)step.a, (int32_t)step.b);
      break;
    case kStepCall:
      log_info(kStepSceneModule, "%s: step %d: call %ld", name, index_, (long)step.a);
      // The scene is still drawn under the child but does not move, so no step advances until the
      // return. A refused call leaves the flag false and StepDone lets the next step begin.
      waiting_for_child_ = CallProcess((int32_t)step.a, step.b, true, false);
      if (!waiting_for_child_)
        log_info(kStepSceneModule, "%s: step %d: call refused", name, index_);
      break;
    case kStepReturn:
      log_info(kStepSceneModule, "%s: step %d: return %ld", name, index_, (long)step.a);
      ReturnProcess(step.a);
      finished_ = true;
      break;
    case kStepChange:
      log_info(kStepSceneModule, "%s: step %d: change %ld", name, index_, (long)step.a);
      if (!ChangeProcess((int32_t)step.a, step.b))
        log_info(kStepSceneModule, "%s: step %d: change refused", name, index_);
      else
        finished_ = true;
      break;
  }
}

// Counts a wait down as it asks, so it must run once a frame, and only with a valid index_. A wait
// of 3 begins with 3 left, falls to 2, 1 and 0 in the next three frames, and the next step begins
// in the third; a wait of 0 or 1 lasts until the next frame.
bool CStepScene::StepDone() {
  const SceneStep &step = list_->steps[index_];
  switch (step.kind) {
    case kStepWait:
      return --frames_left_ <= 0;
    case kStepFade:
      return ScreenFade_IsDone(GetFade());
    case kStepCall:
      return !waiting_for_child_ || child_returned_;
    default:
      return true;
  }
}
