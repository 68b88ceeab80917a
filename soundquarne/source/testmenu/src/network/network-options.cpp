// CNetworkTestMenuScene (NETWORK OPTIONS): the cabinet group id of the
// network settings, and the two network checks it calls.
#include <cstring>

#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-setting-rules.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

class CNetworkTestMenuScene;

// What choosing a row does.
enum { kRowCalls = 0, kRowBecomesState = 1, kRowCallsProcess = 2, kRowDoesNothing = 3 };
enum { kRowHidden = 1, kRowSkipped = 7 };
enum { kRowGroup = 0, kRowCount = 7 };

struct NetworkRow {
  const char *label;
  void (CNetworkTestMenuScene::*handler)();
  int32_t target;
  int32_t kind;
  int32_t flags;
};

class CNetworkTestMenuScene : public CTestMenuRecordPage<CNetworkTestMenuScene, CabinetNetSettings> {
 public:
  CNetworkTestMenuScene() : CTestMenuRecordPage("net") {}

  void StateMenu();
  void StateSave();
  void StateExit();
  void Factory() { std::memset(&working_, 0, sizeof working_); }

 protected:
  bool AttachPage(intptr_t data) override;
  void MovePage(bool returned) override;
  void DrawPage() override;
  bool StoreWorking(bool on_exit) override;

 private:
  void MoveCursor(int32_t direction);
  void Execute();
  void SetFooterForRow();
  void RunSteps(bool save);

  int32_t cursor_ = 0;
};

using Scene = CNetworkTestMenuScene;

const NetworkRow kRows[kRowCount] = {
    {"CABINET GROUP ID", nullptr, 0, kRowDoesNothing, 0},
    {"NETWORK CHECK", nullptr, kNetworkCheckMenuId, kRowCallsProcess, 0},
    {"WIRELESS NETWORK CHECK", nullptr, kPartnerCheckMenuId, kRowCallsProcess, 0},
    {"", nullptr, 0, kRowDoesNothing, 4},
    {"FACTORY SETTINGS", &Scene::Factory, 0, kRowCalls, 0},
    {"SAVE AND EXIT", &Scene::StateSave, 0, kRowBecomesState, 0},
    {"EXIT", &Scene::StateExit, 0, kRowBecomesState, 0},
};

}  // namespace

CProcess *CreateNetworkTestMenuScene() { return new CNetworkTestMenuScene; }

bool CNetworkTestMenuScene::AttachPage(intptr_t) {
  SetTitle("NETWORK OPTIONS");
  cursor_ = kRowGroup;
  status_ = kStatusNone;
  SetFooterForRow();
  LoadRecord(&CCabinetSettingGameData::GetNetSettings);
  StartStates(&CNetworkTestMenuScene::StateMenu);
  return true;
}

void CNetworkTestMenuScene::MovePage(bool returned) {
  if (returned) {
    // The key that left the check must not choose a row here.
    ClearTestMenuPressedKeys();
    SetTitle("NETWORK OPTIONS");
    SetSubtitle(nullptr);
  }
  holder_.Step();
}

void CNetworkTestMenuScene::SetFooterForRow() {
  SetFooter(cursor_ == kRowGroup ? kFooterChangeValue : kFooterExecute);
}

void CNetworkTestMenuScene::MoveCursor(int32_t direction) {
  int32_t next = cursor_;
  do {
    next = (next + direction + kRowCount) % kRowCount;
  } while ((kRows[next].flags & kRowSkipped) != 0 && next != cursor_);
  cursor_ = next;
  SetFooterForRow();
}

void CNetworkTestMenuScene::Execute() {
  const NetworkRow &row = kRows[cursor_];
  switch (row.kind) {
    case kRowCalls:
      (this->*row.handler)();
      return;
    case kRowBecomesState:
      if (row.handler == &CNetworkTestMenuScene::StateSave) status_ = kStatusSaving;
      holder_.SetNextState(row.handler, 1);
      return;
    case kRowCallsProcess:
      CallProcess(row.target, 0, false, false);
      return;
    default:
      return;
  }
}

void CNetworkTestMenuScene::StateMenu() {
  if (IsTestMenuKeyRepeat(kTestKeysDown)) {
    MoveCursor(1);
  } else if (IsTestMenuKeyRepeat(kTestKeysUp)) {
    MoveCursor(-1);
  } else if (cursor_ == kRowGroup) {
    if (IsTestMenuKeyRepeat(kTestKeysValueDown))
      working_.StepCabinetGroup(kStepPrevious);
    else if (IsTestMenuKeyRepeat(kTestKeysValueUp))
      working_.StepCabinetGroup(kStepNext);
  }
  if (IsTestMenuKeyPressed(kTestKeysExecute)) Execute();
}

void CNetworkTestMenuScene::RunSteps(bool save) {
  int32_t step = holder_.GetStep();
  int32_t next = save ? SaveAndExitStep(step, holder_.GetFramesInStep())
                      : ExitStep(step, holder_.GetFramesInStep());
  if (next != step) holder_.SetStep(next);
}

void CNetworkTestMenuScene::StateSave() { RunSteps(true); }
void CNetworkTestMenuScene::StateExit() { RunSteps(false); }

bool CNetworkTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  CabinetNetSettings previous = *settings->GetNetSettings();
  *settings->GetNetSettings() = working_;
  if (working_.Save()) return true;
  *settings->GetNetSettings() = previous;
  return false;
}

void CNetworkTestMenuScene::DrawPage() {
  for (int32_t row = 0; row < kRowCount; ++row) {
    if (kRows[row].flags & kRowHidden) continue;
    PrintTextEx(kTestMenuRowX, TestMenuRowY(row),
                row == cursor_ ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", kRows[row].label);
  }
  int32_t group = working_.GetCabinetGroup();
  PrintTextEx(kTestMenuValueX, kTestMenuFirstRowY, group == 0 ? kTestMenuGreen : kTestMenuRed,
              kTestMenuFontPlain, kTestMenuAlignLeft, "%2d", group + 1);
}
