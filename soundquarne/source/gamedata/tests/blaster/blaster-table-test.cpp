// The compiled blaster table against the rules its content keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "gamedata-blaster.h"

namespace {

// Checks the compiled table from two sides: rules that run over all rows, and chosen rows compared
// value by value. Row finds a record by its id and gives null for an id the table lacks, which the
// tests rely on for gaps. Gates and Keys flatten a record's lists into strings, so one literal can
// state content and order together. The table is only read, so the tests do not depend on each
// other.
const BlasterTargetRecord *Row(int32_t id) {
  for (const BlasterTargetRecord &r : BlasterTargetTable())
    if (r.targetId == id) return &r;
  return nullptr;
}

// Written as song/difficulty/stars in table order, so a reordered list fails the comparison too.
std::string Gates(const BlasterTargetRecord &r) {
  std::string out;
  for (const BlasterGateChart &g : r.gateCharts)
    out += (out.empty() ? "" : ", ") + std::to_string(g.musicId) + "/" +
           std::to_string(g.difficulty) + "/" + std::to_string(g.stars);
  return out;
}

// An empty list reads "none", which keeps it visible in the expected rows.
std::string Keys(const BlasterTargetRecord &r) {
  std::string out;
  for (const BlasterChartKey &k : r.prerequisites)
    out += (out.empty() ? "" : ", ") + std::to_string(k.musicId) + "/" + std::to_string(k.difficulty);
  return out.empty() ? "none" : out;
}

// True when the gates include the row's own song at difficulty 2.
bool HasOwnChart(const BlasterTargetRecord &r) {
  return std::any_of(r.gateCharts.begin(), r.gateCharts.end(), [&](const BlasterGateChart &g) {
    return g.musicId == r.musicId && g.difficulty == 2;
  });
}

TEST(BlasterTableTest, IdsAndOrder) {
  const auto &table = BlasterTargetTable();
  // Ids 1 to 148 less the 10 absent ones make 138, and 1001 to 1016 add 16.
  ASSERT_EQ(table.size(), 154u);
  std::set<int32_t> absent = {116, 120, 124, 125, 133, 134, 135, 139, 140, 145};
  int32_t expected = 1;
  // Expects ascending ids without other gaps: expected steps past the absent ids, and from 149 it
  // runs up to 1001.
  for (const BlasterTargetRecord &r : table) {
    while (absent.count(expected) || (expected > 148 && expected < 1001)) ++expected;
    EXPECT_EQ(r.targetId, expected++);
    EXPECT_EQ(r.progressIndex, 0);
  }
  EXPECT_EQ(Row(116), nullptr);
  EXPECT_EQ(Row(500), nullptr);
  EXPECT_EQ(table.back().targetId, 1016);
}

TEST(BlasterTableTest, ValueRanges) {
  // Holds song and difficulty together, so a song may appear twice as long as the charts differ.
  std::set<std::pair<int32_t, int32_t>> targets;
  int one_gate = 0, own_chart = 0, keys[3] = {0, 0, 0};
  for (const BlasterTargetRecord &r : BlasterTargetTable()) {
    SCOPED_TRACE(r.targetId);
    EXPECT_EQ(r.difficulty, r.targetId >= 93 && r.targetId <= 97 ? 4 : 3);
    EXPECT_TRUE(targets.insert({r.musicId, r.difficulty}).second) << "chart twice";
    EXPECT_GE(r.musicId, 0);
    EXPECT_LT(r.musicId, 1536);
    bool odd = r.targetId == 4 || r.targetId == 8 || r.targetId == 13;
    // Outside the three odd rows the amount is compared with itself rounded down to hundreds, so
    // 3750 would fail against 3700.
    EXPECT_EQ(r.requiredAmount, odd ? 4250 : r.requiredAmount / 100 * 100);
    EXPECT_GE(r.requiredAmount, 1000);
    EXPECT_LE(r.requiredAmount, 5500);
    // This row's date lies far outside the range of the others, so it is pinned to its exact
    // value.
    if (r.targetId == 1014) {
      EXPECT_EQ(r.startDate, 30190523);
    } else {
      EXPECT_GE(r.startDate, 20140320);
      EXPECT_LE(r.startDate, 20190829);
    }
    ASSERT_GE(r.gateCharts.size(), 1u);
    EXPECT_LE(r.gateCharts.size(), 8u);
    // Built anew for each row; the same gate may be used by different rows.
    std::set<std::pair<int32_t, int32_t>> gates;
    for (const BlasterGateChart &g : r.gateCharts) {
      EXPECT_TRUE(gates.insert({g.musicId, g.difficulty}).second) << "gate twice";
      EXPECT_GE(g.difficulty, 2);
      EXPECT_LE(g.difficulty, 4);
      EXPECT_GE(g.stars, 2);
      EXPECT_LE(g.stars, 8);
    }
    one_gate += r.gateCharts.size() == 1;
    bool own = HasOwnChart(r);
    own_chart += own;
    // Three rows lack a gate on their own song, which agrees with the total below: 154 - 3 = 151.
    EXPECT_EQ(own, r.targetId != 5 && r.targetId != 6 && r.targetId != 35);
    // An ASSERT because the size indexes keys on the next line, which has room for 0, 1 and 2.
    ASSERT_LE(r.prerequisites.size(), 2u);
    ++keys[r.prerequisites.size()];
  }
  EXPECT_EQ(one_gate, 18);
  EXPECT_EQ(own_chart, 151);
  // The three counts add up to the 154 rows.
  EXPECT_EQ(keys[0], 109);
  EXPECT_EQ(keys[1], 31);
  EXPECT_EQ(keys[2], 14);
}

// A prerequisite is the row's own difficulty-2 chart or the chart of the
// row before; the latter links exactly the named chains.
TEST(BlasterTableTest, PrerequisitesFormTheChains) {
  // First and last id of each chain. The first row has no predecessor in it, so {16, 19} marks 17,
  // 18 and 19 as linked.
  const std::pair<int32_t, int32_t> chains[] = {{16, 19}, {27, 31}, {40, 44}, {51, 55},
                                                {75, 79}, {80, 83}, {93, 97}, {112, 115}};
  std::set<int32_t> linked;
  for (auto [first, last] : chains)
    for (int32_t id = first + 1; id <= last; ++id) linked.insert(id);
  const auto &table = BlasterTargetTable();
  // Goes by position rather than id, because the row before is the neighbour in the table even
  // where ids have gaps.
  for (size_t i = 0; i < table.size(); ++i) {
    const BlasterTargetRecord &r = table[i];
    SCOPED_TRACE(r.targetId);
    bool to_previous = false;
    for (const BlasterChartKey &k : r.prerequisites) {
      // A key without a song occurs in row 40 alone. It does not count as a link, which fits 40
      // being the first of its chain.
      if (k.musicId == -1) {
        EXPECT_EQ(r.targetId, 40);
        EXPECT_EQ(k.difficulty, 6);
      } else if (k.musicId == r.musicId) {
        EXPECT_EQ(k.difficulty, 2);
        EXPECT_TRUE(HasOwnChart(r));
      } else {
        // Stops the test before table[i - 1] would reach in front of the first row.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(k.musicId, table[i - 1].musicId);
        EXPECT_EQ(k.difficulty, table[i - 1].difficulty);
        to_previous = true;
      }
    }
    // Works both ways: a linked row must name its predecessor, and any other row must not.
    EXPECT_EQ(to_previous, linked.count(r.targetId) == 1);
  }
  // Rows 61 to 65 use consecutive songs, and the first five gates of row 66 ask for them in the
  // same order: id 63 has song 919, found at gate index 2.
  for (int32_t id = 61; id <= 65; ++id) {
    EXPECT_EQ(Row(id)->musicId, 917 + (id - 61));
    EXPECT_EQ(Row(66)->gateCharts[(size_t)(id - 61)].musicId, Row(id)->musicId);
  }
}

// The rows chosen include chain starts and links, rows with no, one and two prerequisites, the key
// without a song and both difficulties, so a slip in the general rules still shows up as a wrong
// value.
TEST(BlasterTableTest, TellingRowsAsGiven) {
  struct {
    int32_t id, music, difficulty, amount, date;
    const char *gates, *keys;
  } rows[] = {
      {1, 90, 3, 1500, 20140320, "90/2/3", "none"},
      {5, 80, 3, 2400, 20140501, "108/2/3", "none"},
      {16, 125, 3, 3500, 20140821, "119/2/6, 115/2/6, 118/2/6, 121/2/6, 125/2/4", "none"},
      {17, 123, 3, 4200, 20140821, "115/2/6, 118/2/6, 120/2/5, 122/2/4, 123/2/4", "125/3"},
      {18, 124, 3, 5000, 20140821, "120/2/6, 122/2/4, 116/2/3, 117/2/4, 124/2/3", "123/3"},
      {19, 126, 3, 5500, 20140821, "116/2/4, 117/2/4, 123/2/4, 124/2/4, 125/2/4, 126/2/3",
       "124/3"},
      {36, 692, 3, 4000, 20150820, "362/2/6, 402/2/8, 623/2/5, 692/2/4", "692/2"},
      {40, 255, 3, 3500, 20150917, "115/2/7, 263/2/6, 71/2/7, 121/2/8, 255/2/7", "-1/6"},
      {41, 267, 3, 3700, 20150917, "64/2/8, 118/2/8, 267/2/7", "255/3"},
      {54, 364, 3, 4100, 20160205, "364/2/4, 63/2/4, 125/2/4", "364/2, 359/3"},
      {61, 917, 3, 1000, 20160810, "917/2/3", "none"},
      {66, 922, 3, 4500, 20160810, "917/3/3, 918/3/3, 919/3/3, 920/3/3, 921/3/3, 922/2/3",
       "922/2"},
      {74, 915, 3, 5000, 20160818,
       "908/3/4, 909/3/4, 911/3/4, 910/3/4, 912/3/4, 913/3/2, 914/3/2, 915/2/4", "915/2"},
      {93, 1027, 4, 3600, 20170217, "1027/2/4, 602/2/4, 811/2/2", "1027/2"},
      {94, 1025, 4, 3600, 20170217, "1027/4/2, 1025/2/4, 250/2/3, 941/4/2", "1025/2, 1027/4"},
      {97, 1028, 4, 5000, 20170217, "1032/4/2, 1028/2/4, 690/2/6, 827/3/6", "1028/2, 1032/4"},
      {1014, 1434, 3, 5000, 30190523, "1434/2/4, 548/2/4, 1040/4/2, 1096/4/2", "none"},
      {1016, 273, 3, 4500, 20190626, "273/2/5, 697/2/3, 443/2/4, 467/2/6", "none"},
  };
  for (auto row : rows) {
    SCOPED_TRACE(row.id);
    const BlasterTargetRecord *r = Row(row.id);
    // Ends the test on a missing row before the pointer is used.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->musicId, row.music);
    EXPECT_EQ(r->difficulty, row.difficulty);
    EXPECT_EQ(r->requiredAmount, row.amount);
    EXPECT_EQ(r->startDate, row.date);
    EXPECT_EQ(Gates(*r), row.gates);
    EXPECT_EQ(Keys(*r), row.keys);
  }
}

// Different data pointers show that a copy owns its gate list, so changing the copy's gates leaves
// the table as it was.
TEST(BlasterTableTest, RecordCopiesShareNothing) {
  BlasterTargetRecord copy = *Row(16);
  EXPECT_EQ(copy.gateCharts.size(), 5u);
  EXPECT_NE(copy.gateCharts.data(), Row(16)->gateCharts.data());
}

}  // namespace
