// The refresh rhythm's state lives for the whole run of the program.
#include "attract/shop-refresh.h"

#include <cstdint>

#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "ovm-serv.h"

namespace {

constexpr int32_t kRefreshAttaches = 10;
enum Refresh : int32_t { kRefreshHiscore = 0, kRefreshCommon = 1, kRefreshDone = 2 };

int32_t g_refreshState = kRefreshDone;
// Starting at 0, the first attach counts to -1 and fetches the high scores, then sets 10. The next
// nine attaches count 9 to 1, and the tenth reaches 0 and fetches them again.
int32_t g_refreshCountdown = 0;

// Starts the common-data load over: the next step sends a fresh request.
void RestartCommonLoad() {
  CCommonGameData *common = GetCommonGameData();
  // A load still running is not restarted; the refresh waits for that one instead.
  if (common && common->UpdateLoad()) common->RestartLoad();
}

bool StepCommonLoad() {
  CCommonGameData *common = GetCommonGameData();
  // Without common data there is nothing to wait for, so the refresh can finish.
  return !common || common->UpdateLoad();
}

}  // namespace

void StartShopRefresh() {
  --g_refreshCountdown;
  if (g_refreshState != kRefreshDone) return;
  if (g_refreshCountdown > 0) {
    g_refreshState = kRefreshCommon;
    RestartCommonLoad();
  } else {
    g_refreshCountdown = kRefreshAttaches;
    g_refreshState = kRefreshHiscore;
    OvmServ::StartHiscore();
  }
}

void StepShopRefresh() {
  // At most one change per step, so a full refresh takes at least two steps.
  if (g_refreshState == kRefreshHiscore && OvmServ::GetHiscoreState() != 1) {
    RestartCommonLoad();
    g_refreshState = kRefreshCommon;
  } else if (g_refreshState == kRefreshCommon && StepCommonLoad()) {
    g_refreshState = kRefreshDone;
  }
}

bool IsShopRefreshDone() { return g_refreshState == kRefreshDone; }
