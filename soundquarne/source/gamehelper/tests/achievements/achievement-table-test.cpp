// The achievement table as the rows file expands it: bounds, lookups, the
// holding rows, the phase keys, the series links and the title numbers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gamehelper-achievements.h"

namespace {

// Reads fixed rows of the achievement table by index and by id and compares them with expected
// numbers. No player is loaded and no fixture is used, so the cases share no state and can run in
// any order. Some cases probe single rows at the edges of a series, while others walk ids 1 to 703
// and check totals. Inserting, removing or reordering a row therefore shifts the expected ids and
// counts in several cases at once.
TEST(AchievementTableTest, RecordBoundsAndThePlaceholder) {
  EXPECT_EQ(GetAchievementCount(), 704);
  const AchievementRecord *zero = GetAchievementRecord(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->id, 0);
  EXPECT_STREQ(zero->text, "");
  EXPECT_EQ(zero->condition.kind, kAchievementNever);
  EXPECT_EQ(zero->rewardValue, 0);
  ASSERT_NE(GetAchievementRecord(703), nullptr);
  EXPECT_EQ(GetAchievementRecord(703)->id, 703);
  EXPECT_EQ(GetAchievementRecord(704), nullptr);
  EXPECT_EQ(GetAchievementRecord(-1), nullptr);
}

TEST(AchievementTableTest, FindAchievementFindsEveryIdAtItsIndex) {
  // The pointers are compared, not the contents, so both lookups must return the same stored
  // record. Id 0 finds the placeholder rather than null.
  EXPECT_EQ(FindAchievement(0), GetAchievementRecord(0));
  EXPECT_EQ(FindAchievement(704), nullptr);
  // ASSERT stops at the first wrong id, so one shifted row does not report a failure for each row
  // after it.
  for (int32_t id = 1; id <= 703; ++id) ASSERT_EQ(FindAchievement(id), GetAchievementRecord(id)) << id;
}

TEST(AchievementTableTest, HoldingRowsAreNeverWon) {
  // These rows carry a text but the condition Never, so no player state can win them through their
  // condition.
  for (int32_t id = 450; id <= 459; ++id) EXPECT_EQ(GetAchievementRecord(id)->condition.kind, kAchievementNever) << id;
  // "10,000pc 所持。" and "1,000,000blc 所持。" in Shift-JIS.
  EXPECT_STREQ(GetAchievementRecord(450)->text, "10,000pc \x8f\x8a\x8e\x9d\x81\x42");
  EXPECT_STREQ(GetAchievementRecord(459)->text, "1,000,000blc \x8f\x8a\x8e\x9d\x81\x42");
}

TEST(AchievementTableTest, LastPhaseRowsTestKeysSixAndSeven) {
  EXPECT_EQ(GetAchievementRecord(702)->condition.kind, kAchievementOmegaPhaseComplete);
  EXPECT_EQ(GetAchievementRecord(702)->condition.args[0], 6);
  EXPECT_EQ(GetAchievementRecord(703)->condition.args[0], 7);
  // The key and the number in the text differ: row 702 says Phase.5 but tests key 6. Key 5 must
  // not appear in the last six rows.
  for (int32_t id = 698; id <= 703; ++id) EXPECT_NE(GetAchievementRecord(id)->condition.args[0], 5);
  // "ΩDimension -Phase.5-を全曲獲得。"
  EXPECT_STREQ(GetAchievementRecord(702)->text,
               "\x83\xb6" "Dimension -Phase.5-\x82\xf0\x91S\x8b\xc8\x8al\x93\xbe\x81\x42");
}

TEST(AchievementTableTest, LaterLevelSeriesLinkBackOnlyWhereListed) {
  struct Link {
    int32_t first_id, predecessor;
  };
  // Each pair is a row and the row it must link to. {557, 126} links back to a much earlier row,
  // while {548, 548} names itself and so links to no earlier row.
  const Link links[] = {{548, 548}, {557, 126}, {562, 562}, {565, 151}, {569, 165},
                        {574, 177}, {579, 185}, {584, 584}, {586, 586}, {589, 221},
                        {593, 234}, {597, 247}, {603, 259}, {610, 267}, {619, 279},
                        {626, 292}, {634, 305}, {642, 315}, {649, 318}, {657, 319}};
  for (const Link &link : links)
    EXPECT_EQ(GetAchievementRecord(link.first_id)->predecessorId, link.predecessor) << link.first_id;
  EXPECT_EQ(GetAchievementRecord(566)->predecessorId, 565);  // p
  EXPECT_EQ(GetAchievementRecord(567)->predecessorId, 567);  // s
  EXPECT_EQ(GetAchievementRecord(2)->predecessorId, 1);
  EXPECT_EQ(GetAchievementRecord(1)->predecessorId, 0);
}

TEST(AchievementTableTest, TitlesAreNumberedInIdOrderSkippingTheUnusedOnes) {
  struct Title {
    int32_t id, title;
  };
  // Consecutive titles can lie several ids apart: rows 2 and 5 take 10011 and 10012. The later
  // pairs sit on both sides of the gaps, so 524 to 525 jumps over 10254 and 526 to 527 jumps over
  // 10257 to 10260.
  for (const Title &t : {Title{2, 10011}, Title{5, 10012}, Title{524, 10253}, Title{525, 10255},
                         Title{526, 10256}, Title{527, 10261}, Title{703, 10287}}) {
    EXPECT_EQ(GetAchievementRecord(t.id)->rewardType, kAchievementRewardAppealTitle) << t.id;
    EXPECT_EQ(GetAchievementRecord(t.id)->rewardValue, t.title) << t.id;
  }
  std::set<int32_t> titles;
  // Rewards other than titles are counted by value in steps of 200: 0 to 199, 200 to 399 and 400
  // to 599.
  int32_t pcb[3] = {};
  for (int32_t id = 1; id <= 703; ++id) {
    const AchievementRecord *r = GetAchievementRecord(id);
    if (r->rewardType == kAchievementRewardAppealTitle)
      titles.insert(r->rewardValue);
    else
      ++pcb[r->rewardValue / 200];
  }
  // The set drops duplicates, so 272 also proves that no two rows share a title. Numbers 10011 to
  // 10287 are 277 values, less the 5 unused ones. With 229 + 178 + 24 = 431 other rewards this
  // accounts for the 703 rows.
  EXPECT_EQ(titles.size(), 272u);
  for (int32_t unused : {10254, 10257, 10258, 10259, 10260}) EXPECT_EQ(titles.count(unused), 0u);
  EXPECT_EQ(pcb[0], 229);
  EXPECT_EQ(pcb[1], 178);
  EXPECT_EQ(pcb[2], 24);
}

TEST(AchievementTableTest, RowsExpandTheirNumberIntoConditionAndText) {
  const AchievementRecord *r = GetAchievementRecord(14);
  EXPECT_EQ(r->condition.kind, kAchievementClearCount);
  EXPECT_EQ(r->condition.args[0], 2);
  EXPECT_EQ(r->condition.args[1], 1000);
  // The 1000 in the text must agree with args[1] above, so a row cannot promise one number and
  // test another.
  EXPECT_NE(std::string(r->text).find(" 1000"), std::string::npos);
  const AchievementRecord *pref = GetAchievementRecord(472);  // prefecture 13
  EXPECT_EQ(pref->condition.kind, kAchievementPrefecturePlayed);
  EXPECT_EQ(pref->condition.args[0], 13);
  const AchievementRecord *contest = GetAchievementRecord(534);
  EXPECT_EQ(contest->condition.kind, kAchievementTagAllCleared);
  EXPECT_EQ(contest->condition.args[0], 32);
  EXPECT_EQ(contest->condition.args[1], 35);
  EXPECT_EQ(contest->predecessorId, 534);
  EXPECT_EQ(GetAchievementRecord(426)->predecessorId, 0);
  // The factory must build the same kind and the same four arguments as row 342.
  AchievementCondition made = AchievementCondition::ParamAtLeast(5, 0, 14, 3);
  EXPECT_EQ(made.kind, GetAchievementRecord(342)->condition.kind);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(made.args[i], GetAchievementRecord(342)->condition.args[i]);
  AchievementCondition zero{};
  EXPECT_EQ(zero.kind, kAchievementNever);
}

}  // namespace
