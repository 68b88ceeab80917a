// The game over scene's life: construction chooses the entry; attach
// loads packages 4 and 5 (the scene fails without them), builds, queues
// the play-end request, ends the play in the cabinet's bookkeeping and
// opens the shutter; detach releases everything, writes the game end to
// the credit library's event log, sets the third amplifier channel back to
// the attract's level and turns the lamps and LEDs off.
// Nothing here waits on the play-end request: a server that refuses or
// never answers it costs the player and the cabinet nothing.
#include "app-debug-trace.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "device-card-unit.h"
#include "device-jrma.h"
#include "device-table.h"
#include "game-over-scene.h"
#include "gamedata-boot-check.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "gamehelper-reports.h"
#include "gameover/gameover-scene.h"
#include "kzm-log.h"
#include "network-report-counters.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"
#include "wbq.h"

namespace {

const int32_t kGameOverPackages[] = {4, 5};
constexpr int32_t kAttachVoice = 44;
// The attract loop's own level of the third amplifier channel.
constexpr int32_t kDetachAuxVolume = 1;
constexpr uint32_t kQrTextureUsage = 512;

int32_t g_gameOverAttaches = 0;

TLSoundLib2017::CtrlSound &FarewellSound() { return TLSoundLib2017::CtrlSound::Get(); }

bool IsPartnerEdition() {
  const CPlayerMirtInfo *partner = GetPlayerMirtInfo();
  return partner && partner->GetPlayerValue() != 0;
}

void EndPlayInBookkeeping() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return;
  CabinetBookkeeping *book = settings->GetBookkeeping();
  book->EndPlay(*settings->GetClockSettings());
  if (book->IsEnabled() && !book->Save(*settings->GetClockSettings()))
    log_warning(gameover::kModule, "the play time could not be saved");
}

}  // namespace

bool IsGameOverShutterWaitOver(bool shutterOpen, int32_t count) {
  return shutterOpen || count > kGameOverShutterWait;
}

bool IsGameOverShowOver(bool startPressed, int32_t count, bool partner) {
  return (startPressed && count > kGameOverStartAfter) || count > (partner ? kGameOverPartnerStay : kGameOverStay);
}

CProcess *CreateGameoverScene() { return new CGameoverScene; }

CGameoverScene::CGameoverScene()
    : qrTexture_(TL2D::CreateIxaTexture(gameover::kQrSide, gameover::kQrSide, kQrTextureUsage, D3DFMT_A8R8G8B8)),
      partner_(IsPartnerEdition()) {
  ChooseGameOverSetup(&setup_);
}

CGameoverScene::~CGameoverScene() { Release(); }

bool CGameoverScene::OnAttach() {
  CrashLogPrintf("CGameoverScene::OnAttach %d", g_gameOverAttaches++);
  CBaseScene::OnAttach();
  if (!GraphicUtility::LoadPackages(kGameOverPackages, 2)) {
    ShowHddDataError();
    return false;
  }
  Build();
  bool queued = SendPlayEndReport();
  log_info(gameover::kModule, "play-end request %s", queued ? "queued" : "not queued");
  EndPlayInBookkeeping();
  states_.Init(this, &CGameoverScene::StateFuncWaitShutter);
  if (CCardUnitDevice *card = GetCardUnitDevice()) card->StartRead(true);
  CShutter::GetInstance()->Open(true, false);
  FarewellSound().PlayVoice(gameover::kSystemBank, kAttachVoice, false);
  return true;
}

void CGameoverScene::Release() {
  ReleaseFontSet(&fontSet_);
  for (CULComposition &composition : compositions_) composition.Release();
  for (CULTexture &texture : textures_) texture.Release();
  if (base_) base_->Destroy();
  base_ = nullptr;
  layers_.Release();
  if (menuFrame_) {
    ClearMenuFrameFlag();
    DestroyMenuFrame();
    menuFrame_ = nullptr;
  }
  qrTexture_.reset();
}

void CGameoverScene::OnDetach() {
  Release();
  CMenuBG2::Destroy();
  wbq_eventlog_request_game_end();
  RaiseReportPlayEnd();
  FarewellSound().StopAll();
  SetAuxVolumeLevel(kDetachAuxVolume);
  if (CJRMADevice *io = GetJRMADevice()) {
    io->SetAllLedColor(0, 0, 0);
    io->SetAllButtonLamps(false);
  }
  if (CCardUnitDevice *card = GetCardUnitDevice()) card->ResetCardRead();
  // The scene's packages go with it; releasing every scene package here
  // would free the error banner's while an overlay still shows it.
  CBaseScene::OnDetach(false);
  CrashLogPrintf("CGameoverScene::OnDetach");
}

void CGameoverScene::OnMove(bool returned, intptr_t data) {
  states_.Step();
  CBaseScene::OnMove(returned, data);
  if (menuFrame_) menuFrame_->Update();
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Update();
}

void CGameoverScene::OnRender() {
  for (int32_t i = 0; i < kGameOverCharacters; ++i) {
    compositions_[i].Draw();
    compositions_[i].DrawTextures();
    textures_[2 * i].Draw();
    textures_[2 * i + 1].Draw();
    if (setup_.characters[i].balloon[0] == '\0') continue;
    balloons_[i].Refresh();
    balloons_[i].Draw();
  }
  CBaseScene::OnRender();
  if (menuFrame_) menuFrame_->Draw();
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Draw();
}
