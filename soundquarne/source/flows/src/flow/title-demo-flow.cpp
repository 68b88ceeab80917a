// CTitleDemoFlow: the attract rotation. The title (12) sits between the
// other scenes, the network check (42) after each of them; the scene shown
// before the title decides what follows it. A scene's non-zero result is
// the next id (INT_MAX: the flow returns it, card entry follows). While
// the demo chooser outlives a demo game, demo games follow one another.
#include "app-flow.h"
#include "flow/flow-ids.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-extend.h"
#include "play-demo-selector.h"
#include "ui-network-info.h"

namespace {

bool HasInformationPage() { return GetExtendType5Entry(0) != nullptr; }

bool IsDemoScene(int32_t id) { return id == kDemoGameSceneId || id == kDemoTutorialSceneId; }

// The chooser stays only while its mode is on, so the next demo game
// plays its selection; the tournament mode shows no demo.
bool RepeatsDemoGame(int32_t finished) {
  return finished == kDemoGameSceneId && HasDemoMusicSelector() && !IsVorsenMode();
}

}  // namespace

CProcess *CreateTitleDemoFlow() { return new CTitleDemoFlow; }

bool CTitleDemoFlow::OnAttach(intptr_t data) {
  SetNetworkInfoState(kNetworkInfoAttract);
  return CBaseFlow::OnAttach(data);
}

int32_t CTitleDemoFlow::GetNextProcessId(int32_t finished, intptr_t result) {
  if (finished == kNoProcess) return kNetworkCheckSceneId;
  if (result == kFlowReturn) {
    SetNextData(kFlowReturn);
    return kFlowReturn;
  }
  if (result != 0) return (int32_t)result;
  if (finished == kTitleSceneId) return ChooseAfterTitle();
  if (RepeatsDemoGame(finished)) return kDemoGameSceneId;
  if (finished != kNetworkCheckSceneId) return kNetworkCheckSceneId;
  if (!first_pass_) return kTitleSceneId;
  first_pass_ = false;
  return kWarningSceneId;
}

// In the tournament mode a demo's turn passes to the network check, and
// the rotation goes on as though the demo had run.
int32_t CTitleDemoFlow::ChooseAfterTitle() {
  int32_t next = kNetworkCheckSceneId;
  switch (shown_before_title_) {
    case kWarningSceneId:
      next = kDemoTutorialSceneId;
      break;
    case kDemoTutorialSceneId:
      next = kDemoGameSceneId;
      break;
    case kDemoGameSceneId:
      next = HasInformationPage() ? kInformationSceneId : kWarningSceneId;
      break;
    case kInformationSceneId:
      next = kWarningSceneId;
      break;
    default:
      break;
  }
  if (IsDemoScene(next) && IsVorsenMode()) {
    shown_before_title_ = next;
    return kNetworkCheckSceneId;
  }
  return next;
}

void CTitleDemoFlow::OnChildChange(int32_t next) {
  SetNetworkInfoState(next == kWarningSceneId ? kNetworkInfoAttract : kNetworkInfoAttractLoop);
  if (next != kTitleSceneId && next != kNetworkCheckSceneId) shown_before_title_ = next;
}
