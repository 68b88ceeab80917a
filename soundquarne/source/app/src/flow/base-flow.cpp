// CBaseFlow: one child at a time, called without keep flags, so the flow
// itself neither moves nor draws while a child runs. Every choice is
// logged as "<flow>: <finished> returned <result> -> <next>".
#include "app-flow.h"
#include "kzm-log.h"

namespace {

const char kFlowModule[] = "Flow";

}  // namespace

bool CBaseFlow::OnAttach(intptr_t) {
  Advance(kNoProcess, 0);
  return true;
}

void CBaseFlow::OnMove(bool returned, intptr_t data) {
  if (returned) Advance(current_, data);
}

void CBaseFlow::Advance(int32_t finished, intptr_t result) {
  next_data_ = 0;
  int32_t next = GetNextProcessId(finished, result);
  log_info(kFlowModule, "%d: %d returned %ld -> %d", (int)GetId(), (int)finished, (long)result,
           (int)next);
  Start(next);
}

// A child that cannot be made (the sequence logs why) gives way to the
// fallback once; a flow whose fallback cannot be made either stays idle.
void CBaseFlow::Start(int32_t next) {
  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    if (next == kFlowReturn) {
      ReturnProcess(next_data_);
      return;
    }
    OnChildChange(next);
    current_ = next;
    if (CallProcess(next, next_data_, false, false)) return;
    int32_t fallback = GetFallbackProcessId();
    if (fallback == next) break;
    next = fallback;
    next_data_ = 0;
  }
  log_warning(kFlowModule, "%d: no process to call; the flow waits", (int)GetId());
}
