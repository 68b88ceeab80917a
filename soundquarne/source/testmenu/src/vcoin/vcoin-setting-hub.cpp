// CVirtualCoinSettingTestMenuScene (VIRTUAL COIN / OPERATION SETTINGS): the
// tax rate, the three price patterns and the schedule, each its own menu;
// a page whose settings want checking blinks its marker.
#include <climits>

#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "vcoin/vcoin-common.h"

namespace {

struct VirtualCoinSettingRow {
  int32_t target;  // INT_MAX: leave
  const char *label;
  int32_t argument;
  int32_t y;
};

enum { kHubRowTax = 0, kHubRowFirstPattern = 1, kHubRowLastPattern = 3, kHubRowCount = 6 };

// The argument reaches the called menu through a pointer, so it lives with
// the rows.
VirtualCoinSettingRow g_hub_rows[kHubRowCount] = {
    {kVcoinTaxRateTestMenuId, "TAX RATE SETTING", 3, 100},
    {kVcoinPriceTestMenuId, "PATTERN 1", 0, 148},
    {kVcoinPriceTestMenuId, "PATTERN 2", 1, 172},
    {kVcoinPriceTestMenuId, "PATTERN 3", 2, 196},
    {kVcoinScheduleTestMenuId, "SCHEDULE", 3, 244},
    {INT_MAX, "EXIT", 3, 292},
};

class CVirtualCoinSettingTestMenuScene : public CTestMenuPage<CVirtualCoinSettingTestMenuScene> {
 public:
  bool AttachPage(intptr_t data) override;
  void MovePage(bool returned) override;
  void DrawPage() override;

  void StateFuncMenu();

 private:
  void SetTexts();
  bool RowWantsAttention(int32_t row) const;

  int32_t cursor_ = 0;
};

}  // namespace

CProcess *CreateVirtualCoinSettingTestMenuScene() { return new CVirtualCoinSettingTestMenuScene; }

void CVirtualCoinSettingTestMenuScene::SetTexts() {
  ShowTitles("VIRTUAL COIN", "OPERATION SETTINGS", kFooterExecute);
}

bool CVirtualCoinSettingTestMenuScene::AttachPage(intptr_t) {
  SetTexts();
  StartStates(&CVirtualCoinSettingTestMenuScene::StateFuncMenu);
  return true;
}

void CVirtualCoinSettingTestMenuScene::MovePage(bool returned) {
  if (returned) {
    // The key that left the child must not choose a row here.
    ClearTestMenuPressedKeys();
    SetTexts();
  }
  holder_.Step();
}

void CVirtualCoinSettingTestMenuScene::StateFuncMenu() {
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    VirtualCoinSettingRow &row = g_hub_rows[cursor_];
    if (row.target == INT_MAX)
      ReturnProcess(0);
    else
      CallProcess(row.target, (intptr_t)&row.argument, false, false);
  } else if (IsTestMenuKeyRepeat(kTestKeysDown)) {
    cursor_ = (cursor_ + 1) % kHubRowCount;
  } else if (IsTestMenuKeyRepeat(kTestKeysUp)) {
    cursor_ = (cursor_ + kHubRowCount - 1) % kHubRowCount;
  }
}

bool CVirtualCoinSettingTestMenuScene::RowWantsAttention(int32_t row) const {
  if (row == kHubRowTax) return IsVirtualCoinTaxUpdateAttention();
  if (row >= kHubRowFirstPattern && row <= kHubRowLastPattern)
    return GetVirtualCoinPageAttention(row - kHubRowFirstPattern);
  return false;
}

void CVirtualCoinSettingTestMenuScene::DrawPage() {
  for (int32_t row = 0; row < kHubRowCount; ++row) {
    const VirtualCoinSettingRow &entry = g_hub_rows[row];
    PrintTextEx(kTestMenuRowX, entry.y, row == cursor_ ? kTestMenuRed : kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "%s", entry.label);
    if (RowWantsAttention(row)) DrawVcoinAttentionMarker(entry.y, holder_.GetFramesInState());
  }
}
