// The main flow's start-up and shut-down, the reset between players, the
// test mode's way in and out, and what the overlays show for each child.
#include "app-dispatcher.h"
#include "app-flow.h"
#include "device-input.h"
#include "device-table.h"
#include "flow/flow-ids.h"
#include "flow/flow-stand-ins.h"
#include "flow/main-flow-internal.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-policy-break.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-play-mode.h"
#include "media-camera.h"
#include "network-entry.h"
#include "online-updater-front.h"
#include "ovm-serv.h"
#include "partner-service.h"
#include "play-pads.h"
#include "tl2d-texture-managers.h"
#include "ui-credit-footer.h"
#include "ui-menu-frame.h"
#include "ui-network-info.h"
#include "network-pcb-event.h"
#include "ui-serial-number.h"
#include "ui-shop-closing.h"

namespace {

bool g_tutorial_requested = false;
int32_t g_first_scene = kNoProcess;
// ResetBetweenPlayers leaves this alone, so it holds for every player until it is set again.
bool g_station_after_entry = false;
bool g_test_mode_running = false;
// Both hooks stay null until installed and are called only while the main flow attaches, so they
// have to be installed before that.
void (*g_set_in_game)(bool) = nullptr;
void (*g_read_story_scripts)() = nullptr;

void StartOverlays(CDispatcher *dispatcher) {
  StartSerialNumberDisplay(dispatcher);
  dispatcher->PostCreate(kCreditFooterProcessId, 0);
  StartNetworkInformation(dispatcher);
}

int32_t ReadOnlineUpdaterState() {
  MirtOvOnlineUpdater::OnlineUpdaterStatus status;
  OnlineUpdater_GetStatus(&status);
  return status.state;
}

// The game data has to exist before it is reset or its settings are fetched. Without cabinet
// settings the monitor and sound steps are skipped.
void StartGameData() {
  CreateAllGameData();
  ResetPlayerGameData();
  LoadPresentDb();
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  ApplyPendingCoinFactorySettings(settings);
  if (settings) {
    settings->GetMonitorSettings()->Apply();
    settings->GetSoundSettings()->Apply();
  }
}

}  // namespace

bool IsMainFlowTutorialRequested() { return g_tutorial_requested; }

void SetMainFlowFirstScene(int32_t id) { g_first_scene = id; }

void SetMainFlowStationAfterEntry(bool on) { g_station_after_entry = on; }
bool IsMainFlowStationAfterEntry() { return g_station_after_entry; }

// Reading the id clears it, so a main flow attached later in the same run boots normally unless a
// scene is asked for again.
int32_t app_flow::TakeMainFlowFirstScene() {
  int32_t id = g_first_scene;
  g_first_scene = kNoProcess;
  return id;
}

void SetMainFlowTutorialRequested(bool requested) { g_tutorial_requested = requested; }

bool IsMainFlowInTestMode() { return g_test_mode_running; }

void SetMainFlowInGameSetter(void (*set_in_game)(bool in_game)) { g_set_in_game = set_in_game; }

void SetMainFlowStoryScriptReader(void (*read)()) { g_read_story_scripts = read; }

// The services must be up first: the base attach chooses and calls the first child at once, and
// the child change hooks already set the overlays' state.
bool CAppMainFlow::OnAttach(intptr_t data) {
  app_flow::StartMainFlowServices(GetDispatcher());
  return CBaseFlow::OnAttach(data);
}

void CAppMainFlow::OnDetach() { app_flow::StopMainFlowServices(GetDispatcher()); }

namespace app_flow {

// The updater is started before its state reader is handed to the network information, and the
// reader is in place before the overlays start. A null dispatcher skips only the overlays;
// everything else still starts.
void StartMainFlowServices(CDispatcher *dispatcher) {
  OvmServ::Init();
  CreateIODevices();
  PartnerService_Start();
  OnlineUpdater_Start();
  SetNetworkInfoUpdaterState(ReadOnlineUpdaterState);
  if (dispatcher) StartOverlays(dispatcher);
  StartGameData();
  GetShopClosingWatch()->Activate();
  ConfigureShopClosingWatch();
  // A second main flow of the run keeps the atlases of the first.
  ThreadedTextureLoader::GenerateTextureManagerAtlases();
  if (g_read_story_scripts) g_read_story_scripts();
  InputReset();
  // The camera's image properties at their defaults, once per attach.
  PlayVideoApp::CameraProcAmpController().ApplyAll();
  if (g_set_in_game) g_set_in_game(true);
}

// Goes roughly backwards through the start-up. The state reader is taken away before the updater
// stops, so the network information no longer asks a stopped updater.
void StopMainFlowServices(CDispatcher *dispatcher) {
  if (dispatcher) {
    if (dispatcher->Find(kCreditFooterProcessId)) dispatcher->PostDispose(kCreditFooterProcessId);
    StopNetworkInformation(dispatcher);
    StopSerialNumberDisplay(dispatcher);
  }
  DestroyAllGameData();
  SetNetworkInfoUpdaterState(nullptr);
  OnlineUpdater_Stop();
  PartnerService_Stop();
  OvmServ::Shutdown();
}

// Runs on the way back to the attract loop and also on entering the test mode, which therefore
// drops the current player. The game-end mark must go to 0 here: the main flow reads it after the
// total result, and a mark left over would send the next player to a continue instead of the
// attract loop.
void ResetBetweenPlayers() {
  ResetPlayerGameData();
  ClearGameCount();
  SetGameEndSaved(0);
  ClearMenuFrameFlag();
  SetCreditOption(kCreditModeNone);
  SetNetworkInfoState(kNetworkInfoReset);
  g_tutorial_requested = false;
}

void ResetForNextCredit() {
  if (CStageResultGameData *stages = GetStageResultGameData()) stages->Reset();
}

// Runs before each child is called, a fallback child included. The serial number mode is set every
// time, but the credit option and network state change only for the two ids named here and
// otherwise stay: going from 21 to 8, the caution still shows the session state set for the card
// entry.
void ApplyChildChangeHooks(int32_t next) {
  SetSerialDisplayMode(next == kTitleDemoFlowId ? kSerialDisplayAttract : kSerialDisplayOff);
  if (next == kTitleDemoFlowId || next == kCardEntrySceneId) SetCreditOption(kCreditModeCredits);
  if (next == kTitleDemoFlowId) {
    SetNetworkInfoState(kNetworkInfoAttract);
    OnlineUpdater_Enable();
  }
  if (next == kCardEntrySceneId) {
    SetNetworkInfoState(kNetworkInfoSession);
    SetOvcoinDeclined(0);
  }
}

// Runs before process 3 is called, so the running flag is already true when the test mode starts.
void EnterTestModeServices() {
  if (AreIODevicesCreated()) EnterTestModeIODevices();
  ResetDeviceOutputs();
  SendPcbEvent(kPcbEventTestMode);
  g_test_mode_running = true;
}

// Called as soon as 3 returns, before the main flow looks at a new test request; a request made by
// then leaves the test mode first and enters it again.
void LeaveTestModeServices() {
  if (AreIODevicesCreated()) LeaveTestModeIODevices();
  SendPcbEvent(kPcbEventGameMode);
  g_test_mode_running = false;
}

}  // namespace app_flow
