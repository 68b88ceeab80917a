// The navigator comment table's shape, the id table and the category picks
// over stage results.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app-property-strings.h"
#include "gamehelper-bonus.h"
#include "gamehelper-navigator.h"
#include "notices/notices-fixture.h"

namespace gamedata_test {
namespace {

const char kPrefix[] = "[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:32]";
// Shape expects exactly these rows to be empty in column 16, so filling or clearing such a cell in
// the table means changing this set too.
const std::set<int32_t> kRowsWithoutColumn16 = {2, 4, 13, 14, 15, 17, 20, 21, 22, 24, 29, 31, 39, 42};

// Returning std::string makes the checks compare contents, not pointers.
std::string text(int32_t row, int32_t column) { return GetNavigatorComment(row, column); }

// The table keeps Shift-JIS; these tests speak UTF-8.
std::string shift_jis(const std::string &utf8) {
  char out[512];
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns a string.
  EXPECT_GE(ConvertTextEncoding("UTF-8", "CP932", utf8.c_str(), out, sizeof out), 0) << utf8;
  return out;
}

TEST(NavigatorTableTest, Shape) {
  for (int32_t row = 0; row < kNavigatorRows; ++row) {
    for (int32_t column = 0; column < kNavigatorColumns; ++column) {
      bool empty = row == 0 || column == 0 || (column == 16 && kRowsWithoutColumn16.count(row));
      if (empty) {
        EXPECT_EQ(text(row, column), "") << row << " " << column;
        continue;
      }
      std::string t = text(row, column);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(t.rfind(kPrefix, 0), 0u) << row << " " << column;
      // sizeof counts the terminating zero, hence the minus one: the colour tag has to follow the
      // prefix directly.
      EXPECT_EQ(t.compare(sizeof kPrefix - 1, 5, "[c:99"), 0) << row << " " << column;
      EXPECT_NE(t.find("[br:6]"), std::string::npos) << row << " " << column;
    }
  }
  EXPECT_EQ(text(43, 1), "");
  EXPECT_EQ(text(1, 17), "");
  EXPECT_EQ(text(-1, 1), "");
}

TEST(NavigatorTableTest, ColoursTellingLinesAndSharedRows) {
  EXPECT_EQ(text(1, 1), shift_jis(std::string(kPrefix) + "[c:99FF00A8:FF00A8]はわ～!!素晴らしいデス…！[br:6]"
                                                         "これが最the高というものなのデスネ！"));
  EXPECT_EQ(text(1, 6), shift_jis(std::string(kPrefix) +
                                  "[c:99FF00A8:FF00A8]クリアおめでとうございマス～！！[br:6]がんばりマシタね！"));
  EXPECT_EQ(text(1, 9),
            shift_jis(std::string(kPrefix) + "[c:99FF00A8:FF00A8]はわわ…；；ざんねんデス；；[br:6]ワタシも悲しいデス…"));
  EXPECT_EQ(text(1, 16), shift_jis(std::string(kPrefix) +
                                   "[c:99FF00A8:FF00A8]お疲れさまデス！[br:6]いい思い出になりマシタか？"));
  EXPECT_NE(text(2, 1).find("[c:99DB0505:DB0505]"), std::string::npos);
  EXPECT_NE(text(3, 1).find("[c:9900C7DB:00C7DB]"), std::string::npos);
  struct {
    int32_t row, same_as;
  } shared[] = {{28, 1}, {33, 1}, {26, 3}, {31, 2}, {19, 5}, {27, 11}};
  // All columns are compared, the empty ones included, so both rows of a pair must agree on column
  // 16 as well; 31 and 2 both lack it.
  for (auto s : shared)
    for (int32_t column = 0; column < kNavigatorColumns; ++column)
      EXPECT_EQ(text(s.row, column), text(s.same_as, column)) << s.row << " " << column;
  EXPECT_NE(text(4, 1), text(5, 1));
}

TEST(NavigatorTableTest, Ids) {
  EXPECT_EQ(FindNavigatorIndex(753), 1);
  // An unknown id gives 0, the row whose comments are all empty, so a failed search leads to no
  // text.
  EXPECT_EQ(FindNavigatorIndex(754), 0);
  EXPECT_EQ(FindNavigatorIndex(-1), 0);  // row 0's id is not searched
  EXPECT_EQ(GetNavigatorId(43), -1);
  EXPECT_EQ(GetNavigatorId(0), -1);
  struct {
    int32_t index, id;
  } ids[] = {{2, 759}, {5, 762}, {6, 856}, {29, 879}, {30, 855}, {34, 887}, {42, 1142}};
  for (auto c : ids) {
    EXPECT_EQ(GetNavigatorId(c.index), c.id);
    EXPECT_EQ(FindNavigatorIndex(c.id), c.index);
  }
}

class NavigatorPickTest : public NoticesTest {
 protected:
  void TearDown() override {
    ClearBonusList();
    NoticesTest::TearDown();
  }
  static void Play(std::initializer_list<std::pair<int32_t, uint8_t>> stages) {
    // Without the reset, stages of an earlier case would still count in the picks.
    GetStageResultGameData()->Reset();
    for (auto s : stages) GetStageResultGameData()->AddStage(Stage(101, 0, s.first, s.second));
  }
  // Collects the categories seen in 200 random draws. With six equally likely categories, the
  // chance of one staying unseen is below one in 10^15, so the sets can be compared exactly.
  static std::set<int32_t> ResultPicks(int32_t row) {
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(PickResultCommentCategory(row));
    return seen;
  }
  static std::set<int32_t> GeneralPicks(int32_t row) {
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(PickGeneralCommentCategory(row));
    return seen;
  }
};

TEST_F(NavigatorPickTest, ResultCategories) {
  struct {
    int32_t clear_mark, row;
    std::set<int32_t> picks;
  } cases[] = {
      {5, 1, {1, 2}},
      {4, 1, {3, 4}},
      {3, 1, {5, 6, 13, 14, 15, 16}},
      {1, 1, {8, 9, 13, 14, 15, 16}},
      {1, 2, {8, 9, 13, 14, 15}},  // column 16 of row 2 is empty
      {5, 0, {0}},
      {1, 0, {0}},
  };
  for (const auto &c : cases) {
    // One stage with gauge option 0, so the clear mark alone decides the categories.
    Play({{c.clear_mark, 0}});
    EXPECT_EQ(ResultPicks(c.row), c.picks) << c.clear_mark << " " << c.row;
  }
  Play({{3, 0}});
  // With the same clear mark 3 as in the table above, the bonus replaces the whole set 5, 6, 13 to
  // 16 by category 7.
  AddBonus(15, 100, nullptr);  // the dramatic-gauge bonus
  EXPECT_EQ(ResultPicks(1), (std::set<int32_t>{7}));
  // Play replaces only the stages, so the bonus is still listed here; clear mark 5 takes
  // precedence over it.
  Play({{5, 0}});
  EXPECT_EQ(ResultPicks(1), (std::set<int32_t>{1, 2}));  // a perfect play is not a bonus line
}

TEST_F(NavigatorPickTest, GeneralCategories) {
  Play({{3, 0}});
  EXPECT_EQ(GeneralPicks(1), (std::set<int32_t>{13, 14, 15, 16}));
  EXPECT_EQ(GeneralPicks(2), (std::set<int32_t>{13, 14, 15}));
  Play({{1, kGaugeOptionPermissive}, {5, kGaugeOptionPermissive}});
  EXPECT_EQ(GeneralPicks(1), (std::set<int32_t>{12}));  // the worst permissive stage failed
  // The failed stage is not a permissive one, and the permissive one has mark 2, so category 12
  // stays out: the worst mark is sought among permissive stages only.
  Play({{2, kGaugeOptionPermissive}, {1, 0}});
  EXPECT_EQ(GeneralPicks(1), (std::set<int32_t>{13, 14, 15, 16}));
  EXPECT_EQ(PickGeneralCommentCategory(0), 13);  // nothing in row 0: the last draw
}

}  // namespace
}  // namespace gamedata_test
