/*
 * Hands the blocker true only while free play is off, the installed gate, if any, agrees and the
 * shop is open, deciding again when the cabinet time changes or force is set.
 */
#include "ui-coin-blocker.h"

#include <climits>

#include "device-input.h"
#include "ui-cabinet-clock.h"
#include "ui-credit-footer.h"
#include "ui-shop-closing.h"

namespace {

bool (*g_playGate)() = nullptr;
int32_t g_lastSecond = INT_MIN;

bool MayAcceptCoins() {
  if (IsCreditFreePlay()) return false;
  return !g_playGate || g_playGate();
}

}  // namespace

void SetCoinPlayGate(bool (*play_allowed)()) { g_playGate = play_allowed; }

void UpdateCoinBlocker(bool force) {
  int32_t now = GetCabinetTime();
  if (!force && now == g_lastSecond) return;
  g_lastSecond = now;
  SetCoinBlocker(MayAcceptCoins() && IsShopOpen());
}
