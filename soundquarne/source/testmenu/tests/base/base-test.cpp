// The key sets, the yes/no dialog and the cursor walk over a table.
#include <vector>

#include "device-buttons.h"
#include "device-table.h"
#include "support/menu-fixture.h"
#include "testmenu-base.h"
#include "testmenu-tables.h"

namespace testmenu_test {
namespace {

using BaseTest = MenuTest;

TEST_F(BaseTest, FirstButtonDownTakesThePressedSet) {
  StartCabinet(InputScript()
                   .Press(0, kInputBtA)
                   .Press(0, kInputStart)
                   .Press(0, kInputService));
  UpdateIODevices();
  ReadTestMenuKeys();
  EXPECT_TRUE(IsTestMenuKeyPressed(kTestKeyA));
  EXPECT_FALSE(IsTestMenuKeyPressed(kTestKeyStart | kTestKeyService));
  EXPECT_FALSE(IsTestMenuKeyHeld(kTestKeyStart));
  EXPECT_FALSE(IsTestMenuKeyRepeat(kTestKeyStart));
  EXPECT_TRUE(IsTestMenuKeyHeld(kTestKeyA | kTestKeyService));
  EXPECT_TRUE(IsTestMenuKeyHeld(kTestKeyService));
  EXPECT_TRUE(IsTestMenuKeyRepeat(kTestKeyService));
}

TEST_F(BaseTest, HeldButtonTogglesTheChoiceAtThePressThenAtHoldCounts18And30) {
  StartCabinet(InputScript().Press(0, kInputBtA, 40));
  TestMenuConfirm confirm;
  confirm.Open("SURE?");
  std::vector<int32_t> toggles;
  int32_t choice = confirm.GetChoice();
  for (int32_t frame = 0; frame < 40; ++frame) {
    UpdateIODevices();
    ReadTestMenuKeys();
    confirm.Update();
    if (confirm.GetChoice() != choice) toggles.push_back(frame);
    choice = confirm.GetChoice();
  }
  // Hold counts 1, 18 and 30.
  EXPECT_EQ(toggles, (std::vector<int32_t>{0, 17, 29}));
  EXPECT_FALSE(confirm.IsClosed());
}

TEST_F(BaseTest, OpenChoosesNoAfterAYes) {
  StartCabinet(InputScript().Press(0, kInputBtA + 1).Press(2, kInputStart));
  TestMenuConfirm confirm;
  confirm.Open("FIRST?");
  for (int32_t frame = 0; frame < 3; ++frame) {
    UpdateIODevices();
    ReadTestMenuKeys();
    confirm.Update();
  }
  ASSERT_TRUE(confirm.IsClosed());
  EXPECT_EQ(confirm.GetChoice(), kConfirmYes);
  confirm.Open("SURE?");
  EXPECT_FALSE(confirm.IsClosed());
  EXPECT_EQ(confirm.GetChoice(), kConfirmNo);
}

struct Row {
  int32_t kind;
};

TEST(WalkTest, SkipsEveryRowThatCannotBeSelectedAndWraps) {
  const Row rows[] = {{kTestRowInfo}, {kTestRowItem},     {kTestRowBlank},
                      {kTestRowItem}, {kTestRowDisabled}, {kTestRowItem}};
  struct Case {
    int32_t from, direction, to;
  } cases[] = {
      {5, 1, 1},   // down from the last row: the first selectable one
      {1, -1, 5},  // up from the first selectable row: the last
      {1, 1, 3},   // over the blank line
      {3, 1, 5},   // over the disabled row
      {5, -1, 3},
  };
  for (const Case &c : cases)
    EXPECT_EQ(WalkTestMenuRows(rows, 6, c.from, c.direction), c.to) << c.from << " " << c.direction;
  const Row lone[] = {{kTestRowBlank}, {kTestRowItem}, {kTestRowInfo}};
  EXPECT_EQ(WalkTestMenuRows(lone, 3, 1, 1), 1);
}

TEST(FontTest, LeadByteAndHighByteRules) {
  EXPECT_EQ(TestMenuLeadByteFont("MAIN MENU"), kTestMenuFontPlain);
  // UTF-8 Japanese starts with 0xE3, a lead byte as written.
  EXPECT_EQ(TestMenuLeadByteFont("キャンペーン在庫確認"), kTestMenuFontJapanese);
  EXPECT_EQ(TestMenuLeadByteFont("\xA0"), kTestMenuFontPlain);
  EXPECT_TRUE(HasHighByte("YES \xA0"));
  EXPECT_FALSE(HasHighByte("SURE?"));
}

}  // namespace
}  // namespace testmenu_test
