/*
 * Checks the lookups over the table of built-in classes: name ids, super classes, is-a tests,
 * capability bits and the search by name or package. Classes are passed as plain numbers, and 0
 * stands for no class or no name. Super class answers depend on a global dialect switch, which the
 * fixture puts back after each test so that the order of tests does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ixa-class-table.h"
#include "ixa-test-host.h"

class ClassTableTest : public IxaPlayerTest {
 protected:
  void TearDown() override {
    ixa_class_set_as3_movie(false);
    IxaPlayerTest::TearDown();
  }
};

TEST_F(ClassTableTest, NamesOfClasses) {
  EXPECT_EQ(ixa_class_data_get_class_name_id(179), 1059);
  EXPECT_EQ(ixa_class_data_get_class_name_id(181), 794);
  EXPECT_EQ(ixa_class_data_get_class_name_id(282), 794);
  EXPECT_EQ(ixa_class_data_get_class_name_id(357), 1959);
  EXPECT_EQ(ixa_class_data_get_class_name_id(263), 825);
  EXPECT_EQ(ixa_class_data_get_class_name_id(351), 771);
  // 356 and 166 both answer 0, but only 166 is reported. Clearing first makes the empty check
  // speak for the call on 356 alone.
  host.clear();
  EXPECT_EQ(ixa_class_data_get_class_name_id(356), 0);
  EXPECT_TRUE(host.reports.empty());
  EXPECT_EQ(ixa_class_data_get_class_name_id(166), 0);
  EXPECT_TRUE(host.logged(1, "ixa_class_data_get_class_name_id unknown variant object type(166:"));
  // Every named class of the directory has a name in the short-name rows.
  int named = 0;
  for (int n = 167; n <= 358; n++) {
    uint16_t id = ixa_class_data_get_class_name_id(n);
    // The range ends at 963. An id such as 1059, the name of 179, falls outside it and is not
    // counted.
    if (id >= 768 && id < 964) named++;
  }
  EXPECT_GT(named, 150);
}

TEST_F(ClassTableTest, SuperChainsWithAndWithoutTheNewerDialect) {
  EXPECT_EQ(ixa_built_in_class_get_super_class(262), 167);
  EXPECT_EQ(ixa_built_in_class_get_super_class(167), 0);
  ixa_class_set_as3_movie(true);
  std::vector<int> chain;
  // The walk stops at the 0 that Object, 167, answers, so a cycle in the table would keep this
  // loop from ending.
  for (int n = ixa_built_in_class_get_super_class(262); n; n = ixa_built_in_class_get_super_class(n))
    chain.push_back(n);
  EXPECT_EQ(chain, (std::vector<int>{263, 266, 271, 265, 194, 167}));
  // Classes past the super table end at Object, inside the table.
  EXPECT_EQ(ixa_built_in_class_get_super_class(351), 167);
  EXPECT_EQ(ixa_built_in_class_get_super_class(355), 167);
  EXPECT_EQ(ixa_built_in_class_get_super_class(293), 0);
  EXPECT_EQ(ixa_built_in_class_get_super_class(356), 0);
  EXPECT_TRUE(host.logged(1, "ixa_built_in_class_get_super_class unknown variant object type(356:"));
}

TEST_F(ClassTableTest, IsAAndCapabilities) {
  struct Case {
    // The class asked about comes first and the class being tested second: 262 is a 263, but 263
    // is no 262. Number 0 is a 262 in no sense and must answer false.
    int target, number;
    bool is_a;
  } cases[] = {{328, 262, true}, {316, 285, true}, {316, 274, false}, {167, 300, true},
               {263, 262, true}, {262, 263, false}, {186, 234, true}, {194, 351, false},
               {262, 0, false}};
  for (const Case &c : cases)
    EXPECT_EQ(ixa_built_in_class_is_a(c.target, c.number), c.is_a) << c.target << " " << c.number;
  // The answer is the requested bit itself, 4 here, and not a plain 1.
  EXPECT_EQ(ixa_display_class_has_caps(127, 4), 4);
  EXPECT_EQ(ixa_display_class_has_caps(132, 8), 0);
  EXPECT_EQ(ixa_display_class_has_caps(31, 16), 0);
}

TEST_F(ClassTableTest, LookupByName) {
  // The flag changes which name ids match: 263 is found under 2873 when it is true and under 825
  // when it is false.
  EXPECT_EQ(ixa_built_in_class_find_by_name_id(825, true), 0);
  EXPECT_EQ(ixa_built_in_class_find_by_name_id(2873, true), 263);
  EXPECT_EQ(ixa_built_in_class_find_by_name_id(771, true), 351);
  EXPECT_EQ(ixa_built_in_class_find_by_name_id(825, false), 263);
  EXPECT_EQ(ixa_built_in_class_find_by_name_id(770, false), 0);
  EXPECT_EQ(ixa_built_in_class_find_by_name_id(2818, true), 0);
  EXPECT_EQ(ixa_built_in_class_find_by_name_id(5000, true), 0);
  EXPECT_EQ(ixa_built_in_class_get_package_id(262), ixa_built_in_class_get_package_id(263));
  EXPECT_GE(ixa_built_in_class_get_package_id(262), 2176);
  EXPECT_LE(ixa_built_in_class_get_package_id(262), 2195);
  EXPECT_EQ(ixa_built_in_class_get_package_id(170), 1);
  EXPECT_EQ(ixa_built_in_class_get_package_id(187), 0);
}
