// CGameOptionTestMenuScene (GAME OPTIONS): the shop closing, on or off and
// its time of day in steps of five minutes. The closing can always be
// switched off, but on only once the clock was set.
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

// Edits a working copy of the game settings through a table of rows, with one state per row. Walk
// gets the first chance at each frame, and a row's state reads its own keys only when Walk returns
// false. The closing switch decides whether the time row can be used, so a change to it must be
// followed by RefreshRows. StoreWorking is where the copy is handed over to be saved.
enum { kRowCloseSetting = 0, kRowCloseTime = 1, kRowCount = 6 };
enum { kNoticeStep = 1 };
// 1380 / 60 = 23, so 23:00. It only picks the colour of the time; the reset uses SetDefaults, and
// the two must agree for green to mean the factory value.
constexpr int32_t kFactoryCloseMinutes = 1380;

const char kClockNotice[] = "FIRST, SET THE CLOCK.  CLOCK ITEM IS IN MAIN MENU.";

class CGameOptionTestMenuScene : public CTestMenuRowsPage<CGameOptionTestMenuScene, CabinetGameSettings> {
 public:
  CGameOptionTestMenuScene() : CTestMenuRowsPage("game") {}

  void StateCloseSetting();
  void StateCloseTime();
  void StateFactory();

 protected:
  bool AttachPage(intptr_t data) override;
  void DrawPage() override;
  void CursorMoved() override;
  bool StoreWorking(bool on_exit) override;

 private:
  void RefreshRows();

  bool notice_ = false;
};

using Row = TestMenuItemRow<CGameOptionTestMenuScene>;

// The order must match the kRow constants and the length kRowCount. It is not const because
// RefreshRows changes a row's kind in place, and since the table outlives the page, AttachPage
// refreshes it before use.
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

bool CGameOptionTestMenuScene::AttachPage(intptr_t) {
  SetTitle("GAME OPTIONS");
  LoadRecord(&CCabinetSettingGameData::GetGameSettings);
  notice_ = false;
  RefreshRows();
  SetRows(g_rows, kRowCount);
  StartAtRow(kRowCloseSetting);
  return true;
}

void CGameOptionTestMenuScene::RefreshRows() {
  g_rows[kRowCloseTime].kind = working_.shopClose == 1 ? kTestRowItem : kTestRowDisabled;
}

void CGameOptionTestMenuScene::CursorMoved() {
  SetFooter(cursor_ <= kRowCloseTime ? kFooterChangeValue : kFooterExecute);
}

void CGameOptionTestMenuScene::StateCloseSetting() {
  // The notice is a second step of this state, handled before Walk, so the cursor stays put while
  // it shows. The execute key or the frame limit ends it.
  if (holder_.GetStep() == kNoticeStep) {
    if (IsTestMenuKeyPressed(kTestKeysExecute) || holder_.GetFramesInStep() + 1 >= kStatusFrames) {
      notice_ = false;
      holder_.SetStep(kStepWalk);
    }
    return;
  }
  if (Walk()) return;
  if (!IsTestMenuKeyRepeat(kTestKeysValueAny) && !IsTestMenuKeyRepeat(kTestKeysValueDown)) return;
  // With the closing on, the clock is not even asked. With it off and no clock set, the value
  // stays off and the notice opens.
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
  // This page has no row for the operation mode, so the reset keeps it rather than change it
  // unseen.
  int32_t mode = working_.operationMode;
  working_.SetDefaults();
  working_.operationMode = mode;
  // The defaults may have switched the closing, and the time row has to follow.
  RefreshRows();
}

// The store re-arms the shop-closing watch when the closing changed.
bool CGameOptionTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  CabinetGameSettings previous = *settings->GetGameSettings();
  if (settings->SaveGameSettings(working_)) return true;
  *settings->GetGameSettings() = previous;
  // The save may already have armed the watch for the new closing, so it is armed again from the
  // old settings once the record is put back.
  RearmShopClosingWatch(previous, *settings->GetClockSettings());
  return false;
}

void CGameOptionTestMenuScene::DrawPage() {
  DrawRowLabels();
  DrawTestMenuOnOff(kTestMenuFirstRowY, working_.shopClose == 1);
  if (IsTestRowDrawn(g_rows[kRowCloseTime].kind)) {
    char text[8];
    ShopCloseTimeText(working_.shopCloseMinutes, text, sizeof text);
    PrintTextEx(kTestMenuValueX, TestMenuRowY(kRowCloseTime),
                working_.shopCloseMinutes == kFactoryCloseMinutes ? kTestMenuGreen : kTestMenuRed,
                kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", text);
  }
  if (notice_) {
    PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuRed, kTestMenuFontPlain,
                kTestMenuAlignCentre, "%s", kClockNotice);
  }
}
