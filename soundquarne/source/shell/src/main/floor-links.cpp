#include "floor-links.h"

#include <SDL.h>

#include "app-flow.h"
#include "app-main.h"
#include "app-sequence.h"
#include "device-boot-rows.h"
#include "device-card-printer.h"
#include "device-game-queries.h"
#include "device-jrma.h"
#include "device-knob-steps.h"
#include "device-monitor.h"
#include "device-partner-requests.h"
#include "devtest-mouse.h"
#include "device-table.h"
#include "gamedata-boot-check.h"
#include "gamedata-game-rules.h"
#include "gamedata-setting-devices.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-crews.h"
#include "gamehelper-events.h"
#include "gamehelper-music.h"
#include "genmusic-registry.h"
#include "media-character-model.h"
#include "memorial-payment-links.h"
#include "musicselect-dimension-list.h"
#include "musicselect-matching-targets.h"
#include "play-field.h"
#include "partner-board-requests.h"
#include "play-pads.h"
#include "printed-card-links.h"
#include "request-links.h"
#include "testmenu-base.h"
#include "texture-source-links.h"
#include "testmenu-data-checks.h"
#include "scene-story-scripts.h"
#include "tl2d-package-loader.h"
#include "tl2d-render-texture.h"
#include "tlsound-ctrl.h"
#include "window-mouse.h"

namespace {

// The shell's mouse with the client area it is measured in: the window's,
// or the back buffer's without a window.
TeldaneTest::TestMouse ReadShellMouse() {
  int width = TeldaneTest::kTestMouseScreenWidth, height = TeldaneTest::kTestMouseScreenHeight;
  if (SDL_Window *window = GetMainWindow()) SDL_GetWindowSize(window, &width, &height);
  TeldaneTest::TestMouse mouse = {false, 0, 0, width, height};
  GetShellMouse(&mouse.x, &mouse.y, &mouse.leftDown);
  return mouse;
}

int32_t SpecialLocationKind() { return GetSpecialLocationKind(); }
bool LocalBootstrap() { return IsLocalBootstrap(); }

const DeviceGameQueries kGameHelperQueries = {
    IsGameEndSaved, IsEventActive, SpecialLocationKind, GetPartnerSoftVersionMajor,
    GetPartnerSoftVersionMinor};

void SetMonitorLevels(int32_t brightness, int32_t contrast) {
  CMonitorDevice *monitor = GetMonitorDevice();
  if (!monitor) return;
  monitor->SetBrightness(brightness);
  monitor->SetContrast(contrast);
}

void SetPrinterInUse(bool in_use) {
  CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
  printer->SetPrinterEnabled(in_use);
  printer->RequestStatusPoll();
}

// The boot thread's rows are the game data's boot check rows.
const DeviceBootRowWriters kBootRowWriters = {SetBootRowState, SetBootRowValue};

// The amplifier's outputs are the I/O board's volume channels.
void SetAmplifierVolume(int32_t sound, int32_t woofer, int32_t third) {
  CJRMADevice *board = GetJRMADevice();
  if (board) board->SetVolume(sound, woofer, third);
}

const SettingDeviceOps kSettingDevices = {SetMonitorLevels, SetAmplifierVolume, SetPrinterInUse};

// The scenes' knob functions read the play engine's knob-step pads.
int32_t KnobPadSteps(int32_t knob, int32_t kind) {
  cPadTickVol *pad = GetKnobPad(knob, kind);
  return pad ? pad->GetSteps() : 0;
}

bool IsAppInGame() { return GetApp() && GetApp()->IsInGame(); }

// The play background's and the test menus' clear colour is the application's.
void SetAppClearColor(D3DCOLOR color) {
  if (GetApp()) GetApp()->SetClearColor(color);
}

void SetAppInGame(bool in_game) {
  if (GetApp()) GetApp()->SetInGame(in_game);
}

TestMenuDataChecks *CreateTestMenuDataChecks(const char *root) {
  return CreateShellDataChecks(root, nullptr);
}

const TestMenuShellOps kTestMenuShellOps = {SetAppClearColor, CreateTestMenuDataChecks};

void ReadStoryScripts() { GetStoryScriptTable(); }

// The crews' own voices play once on the game's sound control, which
// says whether its bank had the voice.
bool PlayCrewVoice(int32_t bank, int32_t index) { return TLSoundLib2017::CtrlSound::Get().PlayVoice(bank, index, false); }

const CrewVoiceHooks kCrewVoices = {PlayCrewVoice};

}  // namespace

void InstallFloorLinks() {
  // The stage count of a credit, the chart availability and the other rule
  // questions the game data asks are the game helpers' to answer.
  InstallGameHelperRules();
  SetKnobStepReader(KnobPadSteps);
  SetInputInGameQuery(IsAppInGame);
  SetMainFlowInGameSetter(SetAppInGame);
  SetMainFlowStoryScriptReader(ReadStoryScripts);
  SetPlayClearColorHook(SetAppClearColor);
  SetCrewVoiceHooks(&kCrewVoices);
  SetDeviceGameQueries(&kGameHelperQueries);
  SetDeviceBootRowWriters(&kBootRowWriters);
  SetDevicePartnerRequests(PartnerBoard_DeviceRequests());
  SetSettingDeviceOps(&kSettingDevices);
  InstallPrintedCardLinks();
  InstallMemorialPaymentLinks();
  InstallRequestLinks();
  InstallTextureSourceLinks();
  SetMatchingTargetTest(IsListedMatchingTarget);
  TeldaneTest::SetTestMouseReader(ReadShellMouse);
  SetOmegaPanelGrid(GetDimensionPageCell);
  SetTestMenuShellOps(&kTestMenuShellOps);
  SetGeneratedMusicAvailableQuery(IsVavodovevoZizeruzuAvailable);
  // Models loaded in region K lose their chest sway.
  SetCharacterModelRegionQuery(IsSoftRegionK);
  // Scene packages belong to the scene attached last.
  GraphicUtility::SetAttachedSceneIdFunction(GetAttachedSequenceId);
  TL2D::OffscreenTarget_SetLocalBootstrapQuery(LocalBootstrap);
}
