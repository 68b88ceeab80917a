// CGameOptionTestMenuScene (GAME OPTIONS): the shop closing, on or off and
// its time of day in steps of five minutes. The closing can always be
// switched off, but on only once the clock was set.
#include <cstring>

#include "app-state-func.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

enum { kRowCloseSetting = 0, kRowCloseTime = 1, kRowCount = 6 };
enum { kNoticeStep = 1 };
constexpr int32_t kFactoryCloseMinutes = 1380;

const char kClockNotice[] = "FIRST, SET THE CLOCK.  CLOCK ITEM IS IN MAIN MENU.";

class CGameOptionTestMenuScene : public CSettingsTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  void StateCloseSetting();
  void StateCloseTime();
  void StateFactory();
  void StateSaveAndExit();
  void StateExit();

 protected:
  bool WorkingDiffers() const override {
    return std::memcmp(&working_, &attached_, sizeof working_) != 0;
  }
  bool StoreWorking(bool on_exit) override;
  const char *RecordName() const override { return "game"; }

 private:
  bool Walk();
  void RefreshRows();
  void ChooseFooter();
  void RunSteps(bool save);

  CStateFuncHolder<CGameOptionTestMenuScene> holder_;
  CabinetGameSettings attached_{};
  CabinetGameSettings working_{};
  int32_t cursor_ = 0;
  bool notice_ = false;
};

using Row = TestMenuItemRow<CGameOptionTestMenuScene>;

Row g_rows[kRowCount] = {
    {"SHOP CLOSE SETTING", &CGameOptionTestMenuScene::StateCloseSetting, kTestRowItem},
    {"SHOP CLOSE TIME", &CGameOptionTestMenuScene::StateCloseTime, kTestRowItem},
    {"", nullptr, kTestRowBlank},
    {"FACTORY SETTINGS", &CGameOptionTestMenuScene::StateFactory, kTestRowItem},
    {"SAVE AND EXIT", &CGameOptionTestMenuScene::StateSaveAndExit, kTestRowItem},
    {"EXIT", &CGameOptionTestMenuScene::StateExit, kTestRowItem},
};

bool IsClockSet() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings && settings->GetClockSettings()->IsSet();
}

}  // namespace

CProcess *CreateGameOptionTestMenuScene() { return new CGameOptionTestMenuScene; }

bool CGameOptionTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  SetTitle("GAME OPTIONS");
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    working_ = *settings->GetGameSettings();
  attached_ = working_;
  cursor_ = kRowCloseSetting;
  notice_ = false;
  RefreshRows();
  holder_.Init(this, g_rows[cursor_].handler);
  ChooseFooter();
  return true;
}

void CGameOptionTestMenuScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  holder_.Step();
}

void CGameOptionTestMenuScene::RefreshRows() {
  g_rows[kRowCloseTime].kind = working_.shopClose == 1 ? kTestRowItem : kTestRowDisabled;
}

void CGameOptionTestMenuScene::ChooseFooter() {
  SetFooter(cursor_ <= kRowCloseTime ? kFooterChangeValue : kFooterExecute);
}

bool CGameOptionTestMenuScene::Walk() {
  int32_t direction = TestMenuWalkDirection();
  if (direction == 0) return false;
  int32_t next = WalkTestMenuRows(g_rows, kRowCount, cursor_, direction);
  if (next == cursor_) return false;
  cursor_ = next;
  holder_.SetNextState(g_rows[cursor_].handler, 0);
  ChooseFooter();
  return true;
}

void CGameOptionTestMenuScene::StateCloseSetting() {
  if (holder_.GetStep() == kNoticeStep) {
    if (IsTestMenuKeyPressed(kTestKeysExecute) || holder_.GetFramesInStep() + 1 >= kStatusFrames) {
      notice_ = false;
      holder_.SetStep(kStepWalk);
    }
    return;
  }
  if (Walk()) return;
  if (!IsTestMenuKeyRepeat(kTestKeysValueAny) && !IsTestMenuKeyRepeat(kTestKeysValueDown)) return;
  if (working_.shopClose == 1 || IsClockSet()) {
    working_.ToggleShopClose();
    RefreshRows();
    return;
  }
  notice_ = true;
  holder_.SetStep(kNoticeStep);
}

void CGameOptionTestMenuScene::StateCloseTime() {
  if (Walk()) return;
  if (IsTestMenuKeyRepeat(kTestKeysValueUp))
    working_.StepShopCloseMinutes(kStepNext);
  else if (IsTestMenuKeyRepeat(kTestKeysValueDown))
    working_.StepShopCloseMinutes(kStepPrevious);
  RefreshRows();
}

void CGameOptionTestMenuScene::StateFactory() {
  if (Walk()) return;
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
  int32_t mode = working_.operationMode;
  working_.SetDefaults();
  working_.operationMode = mode;
  RefreshRows();
}

void CGameOptionTestMenuScene::RunSteps(bool save) {
  RunRowSteps(holder_, save, [this] { return Walk(); });
}

void CGameOptionTestMenuScene::StateSaveAndExit() {
  RunSteps(true);
}
void CGameOptionTestMenuScene::StateExit() { RunSteps(false); }

// The store re-arms the shop-closing watch when the closing changed.
bool CGameOptionTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  CabinetGameSettings previous = *settings->GetGameSettings();
  if (settings->SaveGameSettings(working_)) return true;
  *settings->GetGameSettings() = previous;
  RearmShopClosingWatch(previous, *settings->GetClockSettings());
  return false;
}

void CGameOptionTestMenuScene::OnRender() {
  CSettingsTestMenuScene::OnRender();
  for (int32_t row = 0; row < kRowCount; ++row) {
    if (!IsTestRowDrawn(g_rows[row].kind)) continue;
    int32_t y = kTestMenuFirstRowY + kTestMenuRowPitch * row;
    PrintTextEx(kTestMenuRowX, y, row == cursor_ ? kTestMenuRed : kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "%s", g_rows[row].label);
  }
  bool on = working_.shopClose == 1;
  PrintTextEx(kTestMenuValueX, kTestMenuFirstRowY, on ? kTestMenuRed : kTestMenuGreen,
              kTestMenuFontPlain, kTestMenuAlignLeft, "%2s", on ? "ON" : "OFF");
  if (IsTestRowDrawn(g_rows[kRowCloseTime].kind)) {
    char text[8];
    ShopCloseTimeText(working_.shopCloseMinutes, text, sizeof text);
    PrintTextEx(kTestMenuValueX, kTestMenuFirstRowY + kTestMenuRowPitch,
                working_.shopCloseMinutes == kFactoryCloseMinutes ? kTestMenuGreen : kTestMenuRed,
                kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", text);
  }
  if (notice_) {
    PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuRed, kTestMenuFontPlain,
                kTestMenuAlignCentre, "%s", kClockNotice);
  }
}
