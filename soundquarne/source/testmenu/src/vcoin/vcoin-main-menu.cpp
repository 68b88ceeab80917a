// CVirtualCoinMainTestMenuScene (VIRTUAL COIN): the e-money's state and
// the branch's menus; the ones that need the e-money are skipped while it
// is not available. Leaving aborts any e-money operation still open and
// waits for the abort to end.
#include <climits>

#include "gamehelper-cabinet.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-ovcoin.h"
#include "testmenu-tables.h"
#include "vcoin/vcoin-common.h"
#include "wbq.h"

namespace {

struct VirtualCoinMenuRow {
  int32_t target;  // INT_MAX: leave
  const char *label;
  bool needsTessum;
  int32_t y;
};

constexpr int32_t kMainRowCount = 5;
constexpr int32_t kOperationSettingsRow = 0;
const VirtualCoinMenuRow kMainRows[kMainRowCount] = {
    {kVcoinSettingTestMenuId, "OPERATION SETTINGS", false, 196},
    {kVcoinSupplyTestMenuId, "SUPPLY", true, 220},
    {kVcoinIncomeLogTestMenuId, "INCOME LOG", true, 244},
    {kVcoinPlayerLogTestMenuId, "PLAYER'S LOG", true, 268},
    {INT_MAX, "EXIT", false, 316},
};

bool IsVirtualCoinRowSelectable(int32_t index) {
  if (index < 0 || index >= kMainRowCount) return false;
  return !kMainRows[index].needsTessum || IsOvcoinAvailable();
}

class CVirtualCoinMainTestMenuScene : public CTestMenuPage<CVirtualCoinMainTestMenuScene> {
 public:
  bool AttachPage(intptr_t data) override;
  void MovePage(bool returned) override;
  void DrawPage() override;

  void StateFuncMenu();
  void StateFuncAbort();

 private:
  void SetTexts();
  void MoveCursor(int32_t direction);

  int32_t cursor_ = 0;
};

}  // namespace

bool IsOvcoinAvailable() {
  int status = -1;
  return wbq_ovcoin_get_status(&status) == WBQ_OK && status == 0;
}

CProcess *CreateVirtualCoinMainTestMenuScene() { return new CVirtualCoinMainTestMenuScene; }

void CVirtualCoinMainTestMenuScene::SetTexts() {
  ShowTitles("VIRTUAL COIN", "", kFooterExecute);
}

bool CVirtualCoinMainTestMenuScene::AttachPage(intptr_t) {
  SetTexts();
  StartStates(&CVirtualCoinMainTestMenuScene::StateFuncMenu);
  return true;
}

void CVirtualCoinMainTestMenuScene::MovePage(bool returned) {
  if (returned) {
    // The key that left the child must not choose a row here.
    ClearTestMenuPressedKeys();
    if (!IsVirtualCoinRowSelectable(cursor_)) cursor_ = 0;
    SetTexts();
  }
  holder_.Step();
}

void CVirtualCoinMainTestMenuScene::MoveCursor(int32_t direction) {
  for (int32_t tries = 0; tries < kMainRowCount; ++tries) {
    cursor_ = (cursor_ + direction + kMainRowCount) % kMainRowCount;
    if (IsVirtualCoinRowSelectable(cursor_)) return;
  }
}

void CVirtualCoinMainTestMenuScene::StateFuncMenu() {
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    const VirtualCoinMenuRow &row = kMainRows[cursor_];
    if (row.target == INT_MAX)
      holder_.SetNextState(&CVirtualCoinMainTestMenuScene::StateFuncAbort);
    else
      CallProcess(row.target, 0, false, false);
  } else if (int32_t direction = TestMenuWalkDirection()) {
    MoveCursor(direction);
  }
}

void CVirtualCoinMainTestMenuScene::StateFuncAbort() {
  if (holder_.IsFirstFrame()) wbq_ovcoin_abort();
  if (wbq_ovcoin_query_abort_status() != 0) return;
  Leave();
}

void CVirtualCoinMainTestMenuScene::DrawPage() {
  bool available = IsOvcoinAvailable();
  PrintTextEx(kTestMenuRowX, 100, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "STATUS");
  if (available) {
    PrintTextEx(205, 100, kTestMenuGreen, kTestMenuFontPlain, kTestMenuAlignLeft, "AVAILABLE");
  } else {
    PrintTextEx(205, 100, kTestMenuRed, kTestMenuFontPlain, kTestMenuAlignLeft, "NOTAVAILABLE");
    if (IsFreePlayOrEventMode())
      PrintTextEx(kTestMenuRowX, 124, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft,
                  "%s", ShiftJisText("FREE PLAYがONです"));
  }
  for (int32_t row = 0; row < kMainRowCount; ++row) {
    const VirtualCoinMenuRow &entry = kMainRows[row];
    PrintColor colour = row == cursor_                         ? kTestMenuRed
                        : entry.needsTessum && !available ? kTestMenuGrey
                                                               : kTestMenuWhite;
    PrintTextEx(kTestMenuRowX, entry.y, colour, kTestMenuFontPlain, kTestMenuAlignLeft, "%s", entry.label);
  }
  if (holder_.IsState(&CVirtualCoinMainTestMenuScene::StateFuncMenu) && IsVirtualCoinAttentionNeeded())
    DrawVcoinAttentionMarker(kMainRows[kOperationSettingsRow].y, holder_.GetFramesInState());
}
