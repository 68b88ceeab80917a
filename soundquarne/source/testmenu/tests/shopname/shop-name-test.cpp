// SHOP NAME SETTING through the shared edit buffer as a caller uses it:
// the group grid's empty cells, a group's kanji list, the 12th place,
// deleting, and EXIT with an empty name.
#include <cstring>

#include "app-property-strings.h"
#include "device-buttons.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

// The name is kept in code page 932; the prints read as UTF-8.
const char kA[] = "\x82\xa0";   // あ
const char kI[] = "\x82\xa2";   // い
const char kYa[] = "や";
const char kYo[] = "よ";
const char kNotice[] = "正しく名前を入れてください";

std::string Utf8(const std::string &sjis) {
  char text[16];
  return ConvertTextEncoding("CP932", "UTF-8", sjis.c_str(), text, sizeof text) < 0 ? "" : text;
}

class ShopNameTest : public MenuTest {
 protected:
  // The red cell of the group grid.
  std::string GroupCursor() const {
    for (const Print &print : Prints())
      if (print.x < 150 && print.y >= 200 && print.IsRed()) return print.text;
    return "";
  }
  std::vector<std::string> PickerLine(int32_t y) const {
    std::vector<std::string> line;
    for (const Print &print : Prints())
      if (print.y == y && print.x >= 150) line.push_back(print.text);
    return line;
  }
  int32_t Presses(InputScript *script, int32_t at, int32_t button, int32_t count) {
    for (int32_t i = 0; i < count; ++i) script->Press(at + 3 * i, button);
    return at + 3 * count;
  }
};

TEST_F(ShopNameTest, TheYaRowWrapsOverItsEmptyCells) {
  InputScript script;
  int32_t at = Presses(&script, 3, kB, 7);
  script.Press(at, kD).Press(at + 3, kD).Press(at + 6, kD).Press(at + 9, kC);
  StartCabinet(script);
  SetShopNameEditBuffer("");
  StartMenu(kShopNameEditTestMenuId);
  RunFrames(at);
  EXPECT_EQ(GroupCursor(), kYa);
  RunFrames(4);
  EXPECT_EQ(GroupCursor(), kYo);
  RunFrames(3);
  EXPECT_EQ(GroupCursor(), kYa);  // past the two empty cells
  RunFrames(3);
  EXPECT_EQ(GroupCursor(), kYo);
}

TEST_F(ShopNameTest, TheWaGroupListsItsKanaThenItsKanji) {
  InputScript script;
  int32_t at = Presses(&script, 3, kB, 9);
  StartCabinet(script);
  SetShopNameEditBuffer("");
  StartMenu(kShopNameEditTestMenuId);
  RunFrames(at + 1);
  std::vector<std::string> expected = {"わ", "ワ"};
  for (uint32_t code = 0x9860; code <= 0x9872; ++code)
    expected.push_back(Utf8(std::string{(char)(code >> 8), (char)(code & 0xFF)}));
  EXPECT_EQ(PickerLine(130), expected);
  EXPECT_TRUE(PickerLine(152).empty());
}

TEST_F(ShopNameTest, ATwelfthCharacterIsReplacedByTheNext) {
  // The first group, its first candidate.
  StartCabinet(InputScript().Press(3, kInputStart).Press(6, kInputStart));
  std::string name;
  for (int32_t i = 0; i < 12; ++i) name += kI;
  SetShopNameEditBuffer((name + kI).c_str());  // cut to 24 bytes
  EXPECT_EQ(std::string(GetShopNameEditBuffer()), name);
  StartMenu(kShopNameEditTestMenuId);
  RunFrames(9);
  EXPECT_EQ(std::string(GetShopNameEditBuffer()), name.substr(0, 22) + kA);
}

TEST_F(ShopNameTest, DeleteTakesTheCharacterBeforeAnEmptyPlace) {
  struct Case {
    std::string before, after;
  } cases[] = {{std::string(kA) + kI, kA}, {"", ""}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    // Up twice to the delete row, START.
    StartCabinet(InputScript().Press(3, kInputBtA).Press(6, kInputBtA).Press(9, kInputStart));
    SetShopNameEditBuffer(c.before.c_str());
    StartMenu(kShopNameEditTestMenuId);
    RunFrames(12);
    EXPECT_EQ(std::string(GetShopNameEditBuffer()), c.after);
    EXPECT_EQ(std::memcmp(GetShopNameEditBuffer() + c.after.size(), "\0\0\0", 3), 0);
    EXPECT_TRUE(IsRunning(kShopNameEditTestMenuId));
  }
}

TEST_F(ShopNameTest, ExitWithAnEmptyNameShowsTheNoticeAndStays) {
  StartCabinet(InputScript().Press(3, kInputBtA).Press(6, kInputStart));
  SetShopNameEditBuffer("");
  StartMenu(kShopNameEditTestMenuId);
  ASSERT_TRUE(RunUntilPrinted(kNotice, 12));
  int32_t shown = 1;
  for (int32_t frame = 0; frame < 100; ++frame) {
    RunFrames(1);
    if (Find(kNotice)) ++shown;
  }
  EXPECT_EQ(shown, 60);
  EXPECT_TRUE(IsRunning(kShopNameEditTestMenuId));
}

TEST_F(ShopNameTest, ExitWithANameReturnsIt) {
  StartCabinet(InputScript().Press(3, kInputBtA).Press(6, kInputStart));
  SetShopNameEditBuffer(kA);
  StartMenu(kShopNameEditTestMenuId);
  RunFrames(10);
  EXPECT_FALSE(IsRunning(kShopNameEditTestMenuId));
  EXPECT_EQ(std::string(GetShopNameEditBuffer()), kA);
}

}  // namespace
}  // namespace testmenu_test
