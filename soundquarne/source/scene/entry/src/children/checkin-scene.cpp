// The check-in: the payment flow checks the tapped card in with the
// e-money service under the PIN the player gave; whatever it answers, the
// child returns 0 once the flow has shown it.
#include "app-debug-trace.h"
#include "device-input.h"
#include "entry-children.h"

CProcess *CreateCardEntryCheckinScene() { return new CCardEntryCheckinScene; }

bool CCardEntryCheckinScene::OnAttach(intptr_t data) {
  CrashLogPrintf("CCardEntryCheckinScene::OnAttach");
  if (!AttachTo(data, &CCardEntryCheckinScene::StateFuncCheckin)) return false;
  if (!work_->frame.IsFrameOpened()) work_->frame.Open();
  StepOnce();
  return true;
}

void CCardEntryCheckinScene::OnDetach() {
  CrashLogPrintf("CCardEntryCheckinScene::OnDetach");
  CBaseScene::OnDetach();
}

void CCardEntryCheckinScene::StateFuncCheckin() {
  CoinConsumeFlow &flow = work_->coinConsume;
  if (states_.IsFirstFrame()) {
    flow.StartCheckin(GetCardId(), GetCardType(), work_->pin.GetDigits());
  } else if (flow.HasResult()) {
    flow.ClearResult();
    ReturnOk();
  }
}
