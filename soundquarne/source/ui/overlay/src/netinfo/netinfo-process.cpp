// The network information's frame: every watched source sets its notice,
// then the main flow's phase hides what it does not allow.
#include "device-input.h"
#include "netinfo/netinfo-internal.h"
#include "netinfo/netinfo-state.h"
#include "ui-network-info.h"
#include "ui-shop-closing.h"
#include "wbq.h"

namespace ui_overlay {

namespace {

// Answers of the credit library's start-up poll that mean "start again".
bool InitWantsRestart(int r) { return r == 2 || r == 3 || r == 5; }

void WatchCreditLibrary() {
  if (InitWantsRestart(wbq_init_wait(nullptr))) wbq_init(0);
  // The boot scene has shown a start-up error already; it is only cleared.
  wbq_init_error();
}

void WatchPartner() {
  GetNetworkInfoSources().read_partner(&g_netinfo.playAllowed, &g_netinfo.serverConnected);
  if (g_netinfo.playAllowed && g_netinfo.serverConnected)
    ShowNotice(kNoticeNetworkError, false);
  else
    ShowNotice(kNoticeNetworkError, true, "error_usr",
               g_netinfo.playAllowed ? "network_error_03" : "network_error");
}

void WatchUpdater() {
  bool ready = GetNetworkInfoSources().updater_state() == kUpdaterReadyForInstall;
  if (ready) ShowNotice(kNoticeUpdateReady, true);
  NoteUpdaterReady(ready ? kUpdaterReadyNote : 0);
}

// Within ten minutes of the closing, no new play may start.
void WatchShopClosing() {
  static const char *const kTextures[] = {nullptr, "notice_01", "notice_02", "notice_03"};
  int32_t stage = GetShopClosingWatch()->GetState();
  if (stage == ShopClosingUtilitySpace::kShopOpen) {
    ShowNotice(kNoticeShopClosing, false);
  } else if (stage >= ShopClosingUtilitySpace::kShopClosingSoon &&
             stage <= ShopClosingUtilitySpace::kShopClosed) {
    ShowNotice(kNoticeShopClosing, true, "close_usr", kTextures[stage]);
    if (stage >= ShopClosingUtilitySpace::kShopClosingNow)
      g_netinfo.playAllowed = g_netinfo.serverConnected = false;
  }
}

bool EcoConditionHolds() {
  if (!GetNetworkInfoSources().eco_time()) return false;
  if (g_netinfo.state != kNetworkInfoAttract && g_netinfo.state != kNetworkInfoAttractLoop)
    return false;
  int shortfall = 0;
  wbq_credit_confirm(1, 1, &shortfall);
  return shortfall != 0;
}

void WatchEco() {
  if (EcoConditionHolds()) {
    if (g_netinfo.ecoCounter <= kEcoDelayFrames) ++g_netinfo.ecoCounter;
    if (g_netinfo.ecoCounter > kEcoDelayFrames && !g_netinfo.ecoActive) {
      GetNetworkInfoSources().set_eco_outputs(true);
      g_netinfo.ecoActive = true;
    }
  } else {
    g_netinfo.ecoCounter = 0;
    if (g_netinfo.ecoActive) GetNetworkInfoSources().set_eco_outputs(false);
    g_netinfo.ecoActive = false;
  }
  ShowNotice(kNoticeEco, g_netinfo.ecoCounter > kEcoDelayFrames);
}

bool NoticeAllowedInState(int32_t state, int32_t notice) {
  switch (state) {
    case kNetworkInfoAttract:
      return notice == kNoticeUpdateReady;
    case kNetworkInfoSession:
      return notice == kNoticeHeadphone;
    case kNetworkInfoShopClosing:
      return notice == kNoticeShopClosing;
    case kNetworkInfoAttractLoop:
      return true;
    default:
      return false;
  }
}

// The frame's steps in their order; the phase has the last word.
void MoveNetworkInformation() {
  WatchCreditLibrary();
  WatchPartner();
  WatchUpdater();
  WatchShopClosing();
  ShowNotice(kNoticeHeadphone, IsButtonHeld(kInputRecorder));
  WatchEco();
  ShowNotice(kNoticeGene, false);
  AdvanceNetworkTicker();
  if (g_netinfo.state == kNetworkInfoAttractLoop) AdvanceNetworkTicker();
  for (int32_t notice = 0; notice < kNoticeCount; ++notice)
    if (!NoticeAllowedInState(g_netinfo.state, notice)) ShowNotice(notice, false);
}

}  // namespace

}  // namespace ui_overlay

void CNetworkInformation::Move() { ui_overlay::MoveNetworkInformation(); }

void CNetworkInformation::Render() {
  if (ui_overlay::g_netinfo.state == kNetworkInfoAttractLoop) ui_overlay::RenderNetworkTicker();
}
