// CMainTestMenuScene: attach, the two states, the rows' flags and the
// hidden QC sequence. The rows are drawn by main-menu-render.cpp.
#include "main/main-menu.h"

#include "app-debug-config.h"
#include "app-debug-trace.h"
#include "app-sequence.h"
#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-setting-menu.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "kzm-log.h"
#include "ovm-serv.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "wbq.h"

namespace {

const char kMainMenuModule[] = "MainTestMenu";
int32_t g_attach_count;

constexpr int32_t kFillPriority = 30, kOutlinePriority = 31, kBoxRoom = 1024;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr int32_t kCoinModeFreePlay = 1;
constexpr int32_t kUpdateStateComplete = 3;

// The hidden QC sequence: five TEST presses with keys 4 and 9 held, each
// within 60 frames of the last, then all three held past 300 frames.
constexpr int32_t kQcKeyA = 4, kQcKeyB = 9;
constexpr int32_t kQcPresses = 5, kQcHoldStep = 5, kQcFlipStep = 6;
constexpr int32_t kQcPressGap = 60, kQcHoldFrames = 300;

MainMenuRow *FindRow(int32_t target) {
  for (MainMenuRow *row = GetMainMenuRows(); row->target != kMainMenuRowsEnd; ++row)
    if (row->target == target) return row;
  return nullptr;
}

void SetRowFlags(int32_t target, int32_t flags) {
  if (MainMenuRow *row = FindRow(target)) row->flags = flags;
}

bool IsFreePlay() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings && settings->GetCoinSettings()->freePlay == kCoinModeFreePlay;
}

void SetOperationMode(int32_t mode) {
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    settings->SetOperationMode(mode);
}

bool IsRowSkipped(const MainMenuRow &row) {
  return row.target == kMainMenuRowSpacer || (row.flags & (kMainRowHidden | kMainRowDisabled)) != 0;
}

}  // namespace

CProcess *CreateMainTestMenuScene() { return new CMainTestMenuScene; }

bool CMainTestMenuScene::OnAttach(intptr_t data) {
  DebugTrace("CMainTestMenuScene::OnAttach %d", g_attach_count);
  CrashLogPrintf("CMainTestMenuScene::OnAttach %d", g_attach_count);
  ++g_attach_count;
  CBaseTestMenuScene::OnAttach(data);
  const TestMenuShellOps *ops = GetTestMenuShellOps();
  if (ops && ops->set_clear_color) ops->set_clear_color(kOpaqueBlack);
  holder_.Init(this, &CMainTestMenuScene::StateFuncAbortEMoney);
  CountTestModeEntry();
  cursor_ = 0;
  row_count_ = 0;
  while (GetMainMenuRows()[row_count_].target != kMainMenuRowsEnd) ++row_count_;
  SetTestButtonReturn(false);
  SetMenuTexts();
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    settings->GetBookkeeping()->OnTestModeEntry(*settings->GetClockSettings());
  SetOperationMode(0);
  qc_row_on_ = GetApplicationConfig().GetInt("qc_mode") > 0;
  qc_step_ = 0;
  qc_frames_ = 0;
  progress_ = kNoUpdateProgress;
  leaving_ = false;
  RefreshRows(true);
  fill_.Create(kFillPriority, kBoxRoom);
  outline_.Create(kOutlinePriority, kBoxRoom);
  force_demo_loop_ = false;
  wbq_ov3_download_unlimit(1);
  return true;
}

void CMainTestMenuScene::OnDetach() {
  if (CMusicInfoGameData *music = GetMusicInfoGameData()) music->SetForceDemoLoop(force_demo_loop_);
  SetTestButtonReturn(true);
  wbq_ov3_download_unlimit(0);
  fill_.Destroy();
  outline_.Destroy();
  CrashLogPrintf("CMainTestMenuScene::OnDetach");
}

void CMainTestMenuScene::SetMenuTexts() {
  SetTitle("MAIN MENU");
  SetFooter(kFooterExecute);
}

void CMainTestMenuScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  if (IsButtonPressed(kInputSpare) || IsButtonPressed(kInputExButton1))
    force_demo_loop_ = !force_demo_loop_;
  if (returned) {
    // A child that ended through the scene base turned the TEST return on.
    SetTestButtonReturn(false);
    ClearTestMenuPressedKeys();
    SetMenuTexts();
    RefreshRows(true);
  }
  UpdateQcRow();
  holder_.Step();
}

void CMainTestMenuScene::RefreshRows(bool all) {
  if (all) {
    int32_t region_flags = IsSoftRegionJ() ? 0 : kMainRowHidden;
    SetRowFlags(62, region_flags);
    SetRowFlags(63, region_flags);
    SetRowFlags(kMainMenuEventMode, IsFreePlay() ? 0 : kMainRowDisabled);
    SetRowFlags(kMainMenuVorsenMode, IsEventActive("VORSEN_MODE") ? 0 : kMainRowHidden);
    int32_t parameter = 0;
    bool factory = GetEventParam("FACTORY", &parameter);
    SetRowFlags(kMainMenuRowFactorySpacer, factory ? kMainRowDisabled : kMainRowHidden);
    SetRowFlags(77, factory ? 0 : kMainRowHidden);
    UpdateQcRow();
  }
  SetRowFlags(kMainMenuGameMode, 0);
  int status[5] = {};
  if (wbq_get_pp_application_status(&status[0], &status[1], &status[2], &status[3], &status[4]) ==
          0 &&
      status[1] != 0) {
    float percent = progress_;
    if (wbq_ov3_get_online_update_status(&status[0], &status[1], &percent) == 0) {
      progress_ = status[1] == kUpdateStateComplete ? kUpdateComplete : percent;
    }
  }
  int32_t request = GetSettingsUpdateRequest();
  SetRowFlags(73, request != 0 ? 0 : kMainRowHidden);
  if (request != 0) {
    SetRowFlags(kMainMenuVorsenMode, kMainRowDisabled);
    SetRowFlags(kMainMenuGameMode, kMainRowDisabled);
    SetRowFlags(kMainMenuEventMode, kMainRowDisabled);
  }
}

void CMainTestMenuScene::UpdateQcRow() {
  SetRowFlags(79, qc_row_on_ ? 0 : kMainRowHidden);
  StepQcSequence();
}

void CMainTestMenuScene::StepQcSequence() {
  if (qc_step_ < 0) qc_step_ = 0;
  bool keys_held = IsKeyHeld(kQcKeyA) && IsKeyHeld(kQcKeyB);
  if (qc_step_ < kQcPresses) {
    if (IsTestMenuKeyPressed(kTestKeyTest) && keys_held) {
      ++qc_step_;
      qc_frames_ = 0;
      return;
    }
    if (qc_step_ > 0 && ++qc_frames_ > kQcPressGap) qc_step_ = qc_frames_ = 0;
    return;
  }
  if (qc_step_ == kQcHoldStep) {
    if (!(keys_held && IsTestMenuKeyHeld(kTestKeyTest))) {
      qc_step_ = qc_frames_ = 0;
      return;
    }
    if (++qc_frames_ > kQcHoldFrames) {
      qc_frames_ = 0;
      qc_step_ = kQcFlipStep;
    }
    return;
  }
  qc_row_on_ = !qc_row_on_;
  qc_step_ = 0;
}

void CMainTestMenuScene::StateFuncAbortEMoney() {
  if (holder_.IsFirstFrame()) wbq_ovcoin_abort();
  // A library that cannot be asked has no abort pending either.
  if (wbq_ovcoin_query_abort_status() <= 0) holder_.SetNextState(&CMainTestMenuScene::StateFuncMenu);
}

void CMainTestMenuScene::StateFuncMenu() {
  RefreshRows(false);
  if (leaving_) return;
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    ChooseRow();
  } else if (IsTestMenuKeyRepeat(kTestKeysDown)) {
    WalkCursor(1);
  } else if (IsTestMenuKeyRepeat(kTestKeysUp)) {
    WalkCursor(-1);
  } else {
    ShowProgressBar(true);
    wbq_ov3_download_unlimit(1);
  }
}

void CMainTestMenuScene::ChooseRow() {
  const MainMenuRow &row = GetMainMenuRows()[cursor_];
  switch (row.target) {
    case kMainMenuVorsenMode:
      LeaveForMode(2);
      return;
    case kMainMenuEventMode:
      LeaveForMode(1);
      return;
    case kMainMenuGameMode:
      LeaveForMode(0);
      return;
    default:
      ShowProgressBar(false);
      wbq_ov3_download_unlimit(0);
      CallProcess(row.target, 0, false, false);
  }
}

void CMainTestMenuScene::LeaveForMode(int32_t mode) {
  SetOperationMode(mode);
  log_info(kMainMenuModule, "the test mode ends in operation mode %d", mode);
  leaving_ = true;
  ReturnProcess(0);
}

void CMainTestMenuScene::WalkCursor(int32_t direction) {
  const MainMenuRow *rows = GetMainMenuRows();
  int32_t index = cursor_;
  for (int32_t tries = 0; tries < row_count_; ++tries) {
    index = (index + direction + row_count_) % row_count_;
    if (!IsRowSkipped(rows[index])) break;
  }
  cursor_ = index;
}

void CMainTestMenuScene::ShowProgressBar(bool visible) {
  fill_.SetVisible(visible);
  outline_.SetVisible(visible);
}
