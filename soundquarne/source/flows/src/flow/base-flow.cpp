// CBaseFlow: one child at a time, called without keep flags, so the flow
// itself neither moves nor draws while a child runs. Every choice is
// logged as "<flow>: <finished> returned <result> -> <next>".
#include "app-flow.h"
#include "device-input.h"
#include "kzm-log.h"
#include "ui-error-status.h"

namespace {

const char kFlowModule[] = "Flow";

}  // namespace

bool CBaseFlow::OnAttach(intptr_t) {
  Advance(kNoProcess, 0);
  return true;
}

void CBaseFlow::OnMove(bool returned, intptr_t data) {
  if (returned)
    Advance(current_, data);
  else if (stalled_ != kNoProcess && IsButtonPressed(kInputTest))
    LeaveStallForTestMode();
}

void CBaseFlow::OnRender() {
  if (stalled_ != kNoProcess) GetErrorStatus()->Draw();
}

void CBaseFlow::Advance(int32_t finished, intptr_t result) {
  next_data_ = 0;
  int32_t next = GetNextProcessId(finished, result);
  log_info(kFlowModule, "%d: %d returned %ld -> %d", (int)GetId(), (int)finished, (long)result,
           (int)next);
  Start(next);
}

// A child that cannot be made (the sequence logs why) gives way to the
// fallback once. Without one that can be made, the cabinet cannot go on:
// the flow shows the error with the first child's id until TEST asks for
// the test mode.
void CBaseFlow::Start(int32_t next) {
  const int32_t asked = next;
  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    if (next == kFlowReturn) {
      ReturnProcess(next_data_);
      return;
    }
    OnChildChange(next);
    current_ = next;
    if (CallProcess(next, next_data_, false, false)) return;
    int32_t fallback = GetFallbackProcessId();
    if (fallback == kNoProcess || fallback == next) break;
    next = fallback;
    next_data_ = 0;
  }
  Stall(asked);
}

void CBaseFlow::Stall(int32_t process_id) {
  log_warning(kFlowModule, "%d: process %d cannot be created; the error is shown until TEST", (int)GetId(),
              (int)process_id);
  stalled_ = process_id;
  CErrorStatus *status = GetErrorStatus();
  status->RaiseProcessFault(process_id);
  status->SetVisible(true);
}

// As a scene's TEST press does: the main flow chooses the test mode itself,
// any other flow returns to it.
void CBaseFlow::LeaveStallForTestMode() {
  stalled_ = kNoProcess;
  testModeRequested = true;
  if (GetId() == kTestModeProcessId)
    Advance(current_, 0);
  else
    ReturnToProcess(kTestModeProcessId);
}
