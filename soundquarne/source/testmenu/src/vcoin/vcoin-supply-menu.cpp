// CVirtualCoinSupplyTestMenuScene (VIRTUAL COIN / SUPPLY): the extra
// e-money value the service supplies, set within its supply limit.
#include "gamehelper-cabinet.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "vcoin/vcoin-common.h"
#include "wbq.h"

namespace {

enum SupplyAction { kSupplyValue = 0, kSupplyClear = 1, kSupplySetAndExit = 2, kSupplyExit = 3 };

struct SupplyMenuRow {
  int32_t action;
  const char *label;
  int32_t y;
};

constexpr int32_t kSupplyRowCount = 4;
const SupplyMenuRow kSupplyRows[kSupplyRowCount] = {
    {kSupplyValue, "EXTRA TESSUM", 100},
    {kSupplyClear, "CLEAR", 172},
    {kSupplySetAndExit, "SET AND EXIT", 196},
    {kSupplyExit, "EXIT", 220},
};

constexpr int32_t kFastAfterFrames = 30;
constexpr int32_t kFastStep = 5;
constexpr int32_t kExtraSlot = 1;
constexpr int32_t kSupplyShowFrames = 120;
constexpr int32_t kValueRight = 334;
const char kSupplyQuestion[] = "YOU HAVE NOT SET YET. SET CHANGES NOW?";

int32_t PositiveOrZero(int32_t value) { return value > 0 ? value : 0; }

class CVirtualCoinSupplyTestMenuScene : public CTestMenuPage<CVirtualCoinSupplyTestMenuScene> {
 public:
  CVirtualCoinSupplyTestMenuScene();
  bool AttachPage(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  void StateFuncMenu();
  void StateFuncSet();
  void StateFuncConfirmExit();

 private:
  void SetFooterForRow();
  void StepValue();
  void Execute();

  int32_t cursor_ = 0;
  int32_t held_ = 0;
  int32_t value_ = 0;
  int32_t value_at_attach_ = 0;
  bool no_modification_ = false;
};

}  // namespace

CProcess *CreateVirtualCoinSupplyTestMenuScene() { return new CVirtualCoinSupplyTestMenuScene; }

CVirtualCoinSupplyTestMenuScene::CVirtualCoinSupplyTestMenuScene() {
  value_ = value_at_attach_ = PositiveOrZero(wbq_ovcoin_query_extra(kExtraSlot));
}

bool CVirtualCoinSupplyTestMenuScene::AttachPage(intptr_t) {
  StartStates(&CVirtualCoinSupplyTestMenuScene::StateFuncMenu);
  SetTitle("VIRTUAL COIN");
  SetSubtitle("SUPPLY");
  SetFooterForRow();
  return true;
}

// The states read the keys of the last frame's base move.
void CVirtualCoinSupplyTestMenuScene::OnMove(bool returned, intptr_t data) {
  holder_.Step();
  CBaseTestMenuScene::OnMove(returned, data);
}

void CVirtualCoinSupplyTestMenuScene::SetFooterForRow() {
  SetFooter(kSupplyRows[cursor_].action == kSupplyValue ? kFooterChangeValue : kFooterExecute);
}

// One press steps by one; a key held 30 frames then steps by five a frame.
void CVirtualCoinSupplyTestMenuScene::StepValue() {
  if (IsTestMenuKeyPressed(kTestKeysValueDown)) {
    --value_;
    held_ = 0;
  } else if (IsTestMenuKeyPressed(kTestKeysValueUp)) {
    ++value_;
    held_ = 0;
  } else if (IsTestMenuKeyHeld(kTestKeysValueAny)) {
    if (held_ < kFastAfterFrames) ++held_;
    if (held_ >= kFastAfterFrames) value_ += IsTestMenuKeyHeld(kTestKeysValueDown) ? -kFastStep : kFastStep;
  } else {
    held_ = 0;
  }
  int32_t limit = PositiveOrZero(wbq_ovcoin_query_supply_limit());
  value_ = value_ < limit ? value_ : limit;
  if (value_ < 0) value_ = 0;
}

void CVirtualCoinSupplyTestMenuScene::Execute() {
  switch (kSupplyRows[cursor_].action) {
    case kSupplyClear: value_ = 0; break;
    case kSupplySetAndExit: holder_.SetNextState(&CVirtualCoinSupplyTestMenuScene::StateFuncSet); break;
    case kSupplyExit:
      if (value_ == value_at_attach_)
        ReturnProcess(0);
      else
        holder_.SetNextState(&CVirtualCoinSupplyTestMenuScene::StateFuncConfirmExit);
      break;
    default: break;
  }
}

void CVirtualCoinSupplyTestMenuScene::StateFuncMenu() {
  if (int32_t direction = TestMenuWalkDirection()) {
    cursor_ = (cursor_ + direction + kSupplyRowCount) % kSupplyRowCount;
    SetFooterForRow();
  } else if (kSupplyRows[cursor_].action == kSupplyValue) {
    StepValue();
  } else if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    Execute();
  }
}

void CVirtualCoinSupplyTestMenuScene::StateFuncSet() {
  if (holder_.IsFirstFrame()) wbq_ovcoin_supply_extra(kExtraSlot, value_);
  PrintTextEx(kTestMenuRowX, 124, kTestMenuRed, kVcoinFontValue, kTestMenuAlignLeft, "SET EXTRA TESSUM %5d %s",
              (int)value_, GetEmptyString());
  if (holder_.GetFramesInState() < kSupplyShowFrames) return;
  Leave();
}

void CVirtualCoinSupplyTestMenuScene::StateFuncConfirmExit() {
  switch (holder_.GetStep()) {
    case 0:
      confirm_.Open(kSupplyQuestion);
      SetFooter(kFooterExecute);
      holder_.SetStep(1);
      return;
    case 1:
      if (!confirm_.IsClosed()) return;
      if (confirm_.GetChoice() == kConfirmYes) {
        holder_.SetNextState(&CVirtualCoinSupplyTestMenuScene::StateFuncSet);
        return;
      }
      wbq_ovcoin_supply_extra(kExtraSlot, value_at_attach_);
      no_modification_ = true;
      holder_.SetStep(2);
      return;
    default:
      if (holder_.GetFramesInStep() < kSupplyShowFrames) return;
      Leave();
  }
}

// The rows first: the base slots and the open dialog go over them.
void CVirtualCoinSupplyTestMenuScene::OnRender() {
  for (int32_t row = 0; row < kSupplyRowCount; ++row) {
    const SupplyMenuRow &entry = kSupplyRows[row];
    PrintTextEx(kTestMenuRowX, entry.y, row == cursor_ ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", entry.label);
    if (entry.action != kSupplyValue) continue;
    PrintTextEx(kValueRight, entry.y, kTestMenuWhite, kVcoinFontValue, kTestMenuAlignLeft, "%s", GetEmptyString());
    PrintTextEx(kValueRight, entry.y, kVcoinYellow, kTestMenuFontPlain, kTestMenuAlignRight, "%5d", (int)value_);
  }
  if (no_modification_) DrawTestMenuStatus(kStatusNoModification);
  CBaseTestMenuScene::OnRender();
}
