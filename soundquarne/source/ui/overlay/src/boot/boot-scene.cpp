// The boot waits for the device boot thread; the TEST button belongs to
// the backup dialogue while it runs, so the scene base's test return is off.
#include "ui-boot-scene.h"

#include "app-debug-config.h"
#include "device-boot-rows.h"
#include "device-boot.h"
#include "device-buttons.h"
#include "device-input.h"
#include "device-mirtintr.h"
#include "device-table.h"
#include "gamedata-boot-check.h"
#include "gamedata-cabinet-setting.h"
#include "gamehelper-cabinet.h"
#include "kzm-log.h"
#include "ui-error-status.h"
#include "ui-print.h"
#include "wbq.h"

namespace {

constexpr int32_t kPlayerStateError = 5;
constexpr int32_t kFailedRowValue = 3;
constexpr int32_t kDeveloperTestKey = 'T';
constexpr int32_t kRowFont = 1;
constexpr int32_t kRowsX = 100, kRowsY = 200, kRowStep = 48;
constexpr int32_t kStateTextX = 400;
constexpr int32_t kDotFrames = 15;

// The row the boot failed on: the first error row whose result is 3 (a
// partner board that stayed silent shows an error but did not fail).
bool FindFailedRow(int32_t *row_out) {
  for (int32_t row = 0; row < kBootRowCount; ++row) {
    BootCheckRow row_data = GetBootRow(row);
    if (row_data.state != kBootError || row_data.value != kFailedRowValue) continue;
    *row_out = row;
    return true;
  }
  return false;
}

void RaiseCreditLibraryError(CErrorStatus *status) {
  wbq_error error = {};
  wbq_get_last_error(&error);
  error.name[sizeof error.name - 1] = '\0';
  status->SetStatusByName(error.name, error.number);
  wbq_init_error();
}

}  // namespace

bool CBootScene::OnAttach() {
  CBaseScene::OnAttach();
  SetTestButtonReturn(false);
  ResetBootRows();
  states_.Init(this, &CBootScene::StateBooting);
  if (!StartDeviceBoot()) {
    log_misc("BOOT", "the device boot did not start");
    states_.SetNextState(&CBootScene::StateError);
  }
  return true;
}

void CBootScene::OnMove(bool returned, intptr_t data) {
  CBaseScene::OnMove(returned, data);
  if (!leaving_) states_.Step();
}

void CBootScene::StateBooting() {
  if (IsWaitingForBackupChoice()) RunBackupDialogue();
  JoinDeviceBoot();
  if (IsDeviceBootActive()) return;
  if (IsDeviceBootFailed()) {
    states_.SetNextState(&CBootScene::StateError);
    return;
  }
  LeaveForMainFlow(false);
}

// The backup data are initialised once the operator lets go of TEST;
// SERVICE while TEST is still held keeps them.
void CBootScene::RunBackupDialogue() {
  if (IsButtonHeld(kInputTest)) {
    if (IsButtonPressed(kInputService)) SetBackupInitChoice(0);
    return;
  }
  CCabinetSettingGameData::RestoreAllFactorySettings(GetSoftRegion());
  SetBackupInitChoice(1);
}

void CBootScene::StateError() {
  if (states_.IsFirstFrame()) RaiseBootError();
  CErrorStatus *status = GetErrorStatus();
  bool test = IsButtonPressed(kInputTest) || IsDebugKeyTriggered(kDeveloperTestKey);
  if (test && status->GetFirstHint() == kHintTest) {
    LeaveForMainFlow(true);
    return;
  }
  int32_t second = status->GetSecondHint();
  if (IsButtonPressed(kInputService) && (second == kHintOffline || second == kHintStandby))
    LeaveForMainFlow(false);
}

void CBootScene::RaiseBootError() {
  int32_t row = 0;
  if (!FindFailedRow(&row)) return;
  CErrorStatus *status = GetErrorStatus();
  MirtINTRDevice *partner = GetMirtINTRDevice();
  switch (row) {
    case kBootRowPartner:
      status->RaiseNetworkDeviceError(partner ? partner->GetLinkError() : 0);
      break;
    case kBootRowIoBoard:
      status->RaisePwioError();
      break;
    case kBootRowBackup:
      status->RaiseBackupDataError();
      break;
    default:
      RaiseCreditLibraryError(status);
      break;
  }
  if (partner) partner->RefreshPlayerState(kPlayerStateError, 0);
}

void CBootScene::LeaveForMainFlow(bool test_mode) {
  testModeRequested = test_mode;
  pleaseWait_ = true;
  leaving_ = ChangeProcess(kMainFlowProcessId, 0);
}

void CBootScene::OnRender() {
  CBaseScene::OnRender();
  if (pleaseWait_) {
    PrintTextEx(540, 960, {1, 1, 1, 1}, kRowFont, 5, "PLEASE WAIT FOR A WHILE...");
    return;
  }
  DrawRows();
  if (IsShowingError()) GetErrorStatus()->Draw();
}

// Each row: label, ":", the state in its colour (with running dots while
// checking) and the row's text.
void CBootScene::DrawRows() {
  static const char kDots[] = "...";
  int32_t dots = (GetFrameCount() / kDotFrames) % 4;
  for (int32_t row = 0; row < kBootRowCount; ++row) {
    BootCheckRow row_data = GetBootRow(row);
    BootRowColour colour = GetBootRowStateColour(row_data.state);
    int32_t y = kRowsY + row * kRowStep;
    PrintTextFont(kRowsX, y, {1, 1, 1, 1}, kRowFont, "%s", GetBootRowLabel(row_data.label));
    PrintTextFont(kStateTextX - 20, y, {1, 1, 1, 1}, kRowFont, ":");
    PrintTextFont(kStateTextX, y, {colour.red, colour.green, colour.blue, colour.alpha}, kRowFont,
                  "%s%s %s", GetBootRowStateText(row_data.state),
                  row_data.state == kBootChecking ? kDots + 3 - dots : "", row_data.text);
  }
}

CProcess *CreateBootScene() { return new CBootScene; }
