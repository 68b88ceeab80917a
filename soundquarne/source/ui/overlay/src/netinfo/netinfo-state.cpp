// The network information's module state: the phase the main flow set,
// the partner's two answers, the notice layers and their packages. The
// process moves it once a frame; scenes read the answers at any time.
#include "netinfo/netinfo-state.h"

#include "app-dispatcher.h"
#include "gamehelper-extend.h"
#include "netinfo/netinfo-internal.h"
#include "network-pcb-event.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "ui-network-info.h"

namespace ui_overlay {

namespace {

constexpr int32_t kNoticePackage = 69;
const int32_t kNoticePackageIds[2] = {kNoticePackage, 70};
constexpr int32_t kNoticeBasePriority = 20;
constexpr int32_t kTickerRecordKind = 6;

// ShowNotice passes a notice's number straight to GetLayer, so the rows must stand in the order of
// the notice numbers.
const GraphicUtility::LayerDefinition kNoticeLayers[kNoticeCount] = {
    {kNoticePackage, "error", 0, 0, false},
    {kNoticePackage, "online_yoko", 1, 0, false},
    {kNoticePackage, "close", 2, 0, false},
    {kNoticePackage, "eco", 5, 0, false},
    {kNoticePackage, "head_phopn_error", 5, 0, false},
    {kNoticePackage, "gene", 5, 0, false},
};

GraphicUtility::CLayerSet g_noticeLayers;
TL2D::PackageSlot *g_noticePackages[2] = {};

}  // namespace

NetworkInfoModule g_netinfo;

// StartNetworkInformation ends with this, so a state set before the start is lost; the ticker
// reset also creates the text line that a later reload fills.
void ResetNetworkInfo() {
  g_netinfo.state = kNetworkInfoReset;
  g_netinfo.playAllowed = g_netinfo.serverConnected = g_netinfo.playAllowedOverride = false;
  g_netinfo.ecoCounter = 0;
  for (bool &shown : g_netinfo.shown) shown = false;
  ResetNetworkTicker();
}

void ShowNotice(int32_t notice, bool shown, const char *clip, const char *texture) {
  // Recorded before the layer is looked up, so IsNetworkNoticeShown answers even when no layer
  // exists. The index is not checked here: callers pass 0 to kNoticeCount - 1.
  g_netinfo.shown[notice] = shown;
  TL2D::CLayer *layer = g_noticeLayers.GetLayer(notice);
  if (layer == nullptr) return;
  if (texture != nullptr) layer->SetTextureOfPath(clip, texture);
  layer->SetVisible(shown);
}

}  // namespace ui_overlay

using ui_overlay::g_netinfo;

// Each call reloads the ticker, even for an unchanged state. In the attract loop a record with the
// same text keeps scrolling where it is; any other state empties the ticker.
void SetNetworkInfoState(int32_t state) {
  g_netinfo.state = state;
  ui_overlay::ReloadNetworkTicker(FindExtendEntryByKey(ui_overlay::kTickerRecordKind, 0),
                                  state == kNetworkInfoAttractLoop);
}

int32_t GetNetworkInfoState() { return g_netinfo.state; }
// The process refreshes this and the server answer in each Move; at stages kShopClosingNow to
// kShopClosed it then forces both to false, whatever the partner board says.
bool IsPartnerPlayAllowed() { return g_netinfo.playAllowed; }
bool IsPartnerServerConnected() { return g_netinfo.serverConnected; }
bool IsPlayAllowedOverride() { return g_netinfo.playAllowedOverride; }
bool IsEcoDimmingActive() { return g_netinfo.ecoActive; }

bool IsNetworkNoticeShown(int32_t notice) {
  return notice >= 0 && notice < kNoticeCount && g_netinfo.shown[notice];
}

void NoteUpdaterReady(int32_t value) {
  // Only the change to ready sends the event, as the process calls this each frame: 0, ready,
  // ready, 0, ready sends two.
  if (g_netinfo.updaterSeen != kUpdaterReadyNote && value == kUpdaterReadyNote)
    SendPcbEvent(kPcbEventUpdateReady);
  g_netinfo.updaterSeen = value;
}

CProcess *MakeNetworkInformation() { return new CNetworkInformation; }

void StartNetworkInformation(CDispatcher *dispatcher) {
  using namespace ui_overlay;
  dispatcher->PostCreate(kNetworkInformationProcessId, 0);
  // The layers take their clips from these packages, so the loading comes first.
  for (int32_t i = 0; i < 2; ++i)
    g_noticePackages[i] = GraphicUtility::LoadPackage(kNoticePackageIds[i],
                                                      GraphicUtility::kStageFromTable, false, 0);
  if (g_noticeLayers.Create(kNoticeLayers, kNoticeCount, kNoticeBasePriority)) {
    g_noticeLayers.CenterAll();
    for (int32_t notice = 0; notice < kNoticeCount; ++notice) {
      TL2D::CLayer *layer = g_noticeLayers.GetLayer(notice);
      if (layer == nullptr) continue;
      layer->SetPosition(0, 0);
      layer->SetPlaySpeed(1.0f);
    }
    g_noticeLayers.SetVisibleAll(false);
  }
  ResetNetworkInfo();
}

void StopNetworkInformation(CDispatcher *dispatcher) {
  using namespace ui_overlay;
  if (dispatcher->Find(kNetworkInformationProcessId))
    dispatcher->PostDispose(kNetworkInformationProcessId);
  // The layers go before the packages they draw from; a null slot is skipped, so a second stop
  // releases no package twice.
  g_noticeLayers.Release();
  for (int32_t i = 0; i < 2; ++i) {
    if (g_noticePackages[i] != nullptr) GraphicUtility::ReleasePackage(kNoticePackageIds[i], false);
    g_noticePackages[i] = nullptr;
  }
}
