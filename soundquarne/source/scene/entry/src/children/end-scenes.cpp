// The two ends of the chain: the error end checks out an active e-money
// session and logs the player out once, whatever the card manager answers,
// then closes the frame; the end only closes the frame.
#include "app-debug-trace.h"
#include "entry-children.h"

CProcess *CreateCardEntryErrorEndScene() { return new CCardEntryErrorEndScene; }
CProcess *CreateCardEntryEndScene() { return new CCardEntryEndScene; }

bool CCardEntryErrorEndScene::OnAttach(intptr_t data) {
  if (!AttachTo(data, &CCardEntryErrorEndScene::StateFuncLogout)) return false;
  GetCardEntryChildServices().ovcoin_checkout();
  StepOnce();
  return true;
}

void CCardEntryErrorEndScene::StateFuncLogout() {
  const CardEntryChildServices &services = GetCardEntryChildServices();
  if (states_.IsFirstFrame() && services.logout() == kCardManagerRefused) {
    states_.SetNextState(&CCardEntryErrorEndScene::StateFuncClose);
    return;
  }
  if (states_.IsFirstFrame()) return;
  int32_t status = kCardManagerStatusPreset;
  if (services.logout_wait(&status) != kCardManagerBusy) states_.SetNextState(&CCardEntryErrorEndScene::StateFuncClose);
}

bool CCardEntryEndScene::OnAttach(intptr_t data) {
  CrashLogPrintf("CCardEntryEndScene::OnAttach");
  if (!AttachTo(data, &CCardEntryEndScene::StateFuncClose)) return false;
  StepOnce();
  return true;
}

void CCardEntryEndScene::OnDetach() {
  CrashLogPrintf("CCardEntryEndScene::OnDetach");
  CBaseScene::OnDetach();
}
