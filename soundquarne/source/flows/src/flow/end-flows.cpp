// The two fixed chains: the end of a play (total result, card out, game
// over, then back to the caller with 0) and the test mode (the test menu,
// then back).
#include "app-flow.h"
#include "flow/flow-ids.h"

CProcess *CreateTotalResultFlow() { return new CTotalResultFlow; }

CProcess *CreateTestModeFlow() { return new CTestModeFlow; }

int32_t CTotalResultFlow::GetNextProcessId(int32_t finished, intptr_t) {
  switch (finished) {
    case kNoProcess:
      return kTotalResultSceneId;
    case kTotalResultSceneId:
      return kCardOutSceneId;
    case kCardOutSceneId:
      return kGameOverSceneId;
    default:
      return kFlowReturn;
  }
}

int32_t CTestModeFlow::GetNextProcessId(int32_t finished, intptr_t) {
  return finished == kNoProcess ? kTestMenuSceneId : kFlowReturn;
}
