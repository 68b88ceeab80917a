// The package table, create levels, holding and depends.
#include <string>
#include <vector>

#include "ixau-fixture.h"
#include "package/ixau-package.h"

namespace {

// Checks how packages stay alive: by the create levels they were read at, or as depends of a
// package that is itself held. The helpers make packages at a level or as depends and copy the
// level and depend lists out, so that a test can compare them whole before and after a release.
// The create level is global and stays set after at_level, so later packages and releases in the
// same test use it too.
class RegistryTest : public IxauTest {
 protected:
  int32_t at_level(int32_t level, const char *name) {
    ixau_set_create_level(level);
    return ixau_package_new(name);
  }
  std::vector<int> levels(int32_t id) {
    // A package that is gone gives an empty list here, whereas depends() needs an id that is still
    // live.
    const ixau_package *p = ixau_package_w_get("test", id);
    return p ? std::vector<int>(p->levels, p->levels + p->nr_levels) : std::vector<int>{};
  }
  std::vector<int32_t> depends(int32_t id) {
    const ixau_package *p = ixau_package_w_get("test", id);
    return std::vector<int32_t>(p->depends, p->depends + p->nr_depends);
  }
  bool live(int32_t id) { return ixau_package_get_name(id) != nullptr; }
  // A depend read: weak, held by the root, direct depend of the parent.
  int32_t depend_of(int32_t root, int32_t parent, const char *name) {
    int32_t id = ixau_package_new(name);
    // Weak has to come straight after creation, while the package has its single level. From then
    // on it lives through the root's depend list, which is why the root is linked next.
    ixau_package_set_weak(id);
    ixau_package_set_depend(root, id);
    // The root lists every depend it holds, direct or not, while the parent lists its own direct
    // ones. When both are the same package, the second call turns the entry just added into a
    // direct one.
    if (parent != root) ixau_package_set_depend_org(parent, id);
    else ixau_package_set_depend_org(root, id);
    return id;
  }
};

TEST_F(RegistryTest, IdsCarryKindSlotAndGeneration) {
  int32_t a = ixau_package_new("a");
  int32_t b = ixau_package_new("b");
  EXPECT_EQ(ixau_id_kind(a), IXAU_KIND_PACKAGE);
  EXPECT_EQ(ixau_id_slot(a), 0);
  EXPECT_EQ(ixau_id_index(b), 1);
  // Bits 23 to 26 carry the generation, which differs between the two packages made one after the
  // other.
  EXPECT_NE(a >> 23 & 0xF, b >> 23 & 0xF);
  EXPECT_EQ(ixau_package_get_id("b"), b);
  EXPECT_EQ(ixau_package_get_id("c"), IXAU_E_NOT_FOUND);
  EXPECT_EQ(ixau_package_get_id_by_number(1), b);
  EXPECT_EQ(ixau_package_get_id_by_number(2), IXAU_E_NOT_FOUND);
  EXPECT_EQ(ixau_package_count(), 2);
  ixau_package_control(IXAU_PACKAGE_RELEASE, a, nullptr);
  EXPECT_EQ(ixau_package_get_name(a), nullptr);
  EXPECT_TRUE(host.logged(2, "package id invalid"));
  // The freed slot 0 is used again, but the new generation makes the id differ, so the old id
  // cannot reach the new package.
  int32_t again = ixau_package_new("a2");
  EXPECT_EQ(ixau_id_slot(again), 0);
  EXPECT_NE(again, a);
  EXPECT_EQ(ixau_package_get_name(IXAU_KIND_IMAGE << 27), nullptr);
  ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
  EXPECT_EQ(ixau_package_count(), 0);
}

TEST_F(RegistryTest, ReleaseTakesTheCurrentLevelElseTheHighest) {
  int32_t id = at_level(3, "p");
  ixau_set_create_level(5);
  ixau_package_w_add_level(ixau_package_w_get("test", id));
  EXPECT_EQ(levels(id), (std::vector<int>{3, 5}));
  // The current level 5 is in the list, so that one is removed and 3 stays.
  ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
  EXPECT_EQ(levels(id), (std::vector<int>{3}));
  ixau_set_create_level(4);
  // Level 4 is not in the list, so the release falls back to the level that is left, 3. With no
  // level remaining the package goes.
  ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
  EXPECT_FALSE(live(id));
}

TEST_F(RegistryTest, LevelSweeps) {
  struct Case {
    int32_t type;
    std::vector<int> left;
  } cases[] = {{IXAU_PACKAGE_LEVELS_FROM, {1}}, {IXAU_PACKAGE_LEVEL_AT, {1, 4}}};
  for (const Case &c : cases) {
    int32_t id = at_level(1, "p");
    for (int level : {2, 4}) {
      ixau_set_create_level(level);
      ixau_package_w_add_level(ixau_package_w_get("test", id));
    }
    ixau_package_control(c.type, 2, nullptr);
    EXPECT_EQ(levels(id), c.left);
    // A sweep from 0 takes every level, so the next case starts without a leftover "p".
    ixau_package_control(IXAU_PACKAGE_LEVELS_FROM, 0, nullptr);
    EXPECT_FALSE(live(id));
  }
}

TEST_F(RegistryTest, DependsLiveWhileARootHoldsThem) {
  int32_t a = at_level(1, "A");
  int32_t b = depend_of(a, a, "B");
  int32_t c = depend_of(a, b, "C");
  // The root's list is flat: B as a direct depend, then C, which it holds on behalf of B. Just the
  // first entry counts as direct.
  EXPECT_EQ(depends(a), (std::vector<int32_t>{b, c}));
  EXPECT_EQ(ixau_package_w_get("test", a)->direct_depends, 1);
  EXPECT_EQ(depends(b), (std::vector<int32_t>{c}));
  EXPECT_EQ(ixau_package_check_depend(a, c), 0);
  EXPECT_EQ(ixau_package_check_depend(b, a), IXAU_E_NOT_FOUND);
  // A loses its only level and goes. B and C have no level of their own and no other holder, so
  // they go with it.
  ixau_package_control(IXAU_PACKAGE_RELEASE, a, nullptr);
  EXPECT_FALSE(live(a));
  EXPECT_FALSE(live(b));
  EXPECT_FALSE(live(c));
  EXPECT_EQ(ixau_package_count(), 0);
}

TEST_F(RegistryTest, ADependReadAtTopLevelExpands) {
  int32_t a = at_level(1, "A");
  int32_t b = depend_of(a, a, "B");
  int32_t c = depend_of(a, b, "C");
  int32_t d = depend_of(a, c, "D");
  // B read again at top level: a level, and the directs of its directs.
  ixau_package_w_add_level(ixau_package_w_get("test", b));
  // Until now B listed only C, because A was holding D. Expanding adds D to B's list, so B can
  // keep the whole chain alive once A is released.
  ixau_package_expand_depend(b);
  EXPECT_EQ(depends(b), (std::vector<int32_t>{c, d}));
  ixau_package_control(IXAU_PACKAGE_RELEASE, a, nullptr);
  EXPECT_TRUE(live(b) && live(c) && live(d));
  // Merging a list into itself must add nothing, as entries that are already there are skipped.
  // Adding one directly with set_depend ends the process instead.
  ixau_package_merge_depend(b, b);
  EXPECT_EQ(depends(b).size(), 2u);
  EXPECT_DEATH(ixau_package_set_depend(b, c), "");
  ixau_package_w_add_level(ixau_package_w_get("test", b));
  EXPECT_DEATH(ixau_package_set_weak(b), "");  // two levels: not just created
}

TEST_F(RegistryTest, DirectDependMovesToTheDirectSection) {
  int32_t a = at_level(1, "A");
  int32_t x = ixau_package_new("X"), y = ixau_package_new("Y"), z = ixau_package_new("Z");
  ixau_package_set_depend_org(a, x);
  ixau_package_set_depend(a, y);
  ixau_package_set_depend(a, z);
  // The list is x | y, z with one direct entry. Making z direct moves it in front of y, giving x,
  // z | y with two direct entries. Doing that again for z is a fatal error.
  ixau_package_set_depend_org(a, z);
  EXPECT_EQ(depends(a), (std::vector<int32_t>{x, z, y}));
  EXPECT_EQ(ixau_package_w_get("test", a)->direct_depends, 2);
  EXPECT_DEATH(ixau_package_set_depend_org(a, z), "");
  ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
}

TEST_F(RegistryTest, TableLimits) {
  ixau_set_value(IXAU_VALUE_MAX_NR_PACKAGES, 2);
  ixau_package_new("one");
  ixau_package_new("two");
  EXPECT_EQ(ixau_package_new("three"), IXAU_E_ARG);
  EXPECT_TRUE(host.logged(2, "ixautils nr packages overflow(2)"));
  // The limit cannot be set below the number of packages already in the table.
  EXPECT_DEATH(ixau_set_value(IXAU_VALUE_MAX_NR_PACKAGES, 1), "");
  // Growing mode stops at 256 slots too.
  ixau_set_value(IXAU_VALUE_MAX_NR_PACKAGES, -1);
  // Two packages exist already, so counting from 2 to 255 brings the table to exactly 256.
  for (int i = 2; i < 256; i++) ASSERT_GT(ixau_package_new(("p" + std::to_string(i)).c_str()), 0);
  EXPECT_EQ(ixau_package_new("p256"), IXAU_E_ARG);
  ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
  // Once the last package is gone, the growing table is back to size 0.
  EXPECT_EQ(ixau_package_table_size(), 0);
}

TEST_F(RegistryTest, ControlByNameAndLevelErrors) {
  EXPECT_EQ(ixau_set_create_level(128), IXAU_E_ARG);
  EXPECT_TRUE(host.logged(2, "ixau_set_create_level(128) level error."));
  // A refused level leaves the current one unchanged.
  EXPECT_EQ(ixau_get_create_level(), 0);
  EXPECT_EQ(ixau_set_create_level(7), 0);
  // The level is passed on to the player as well, so both sides report 7.
  EXPECT_EQ(ixa_get_create_level(), 7);
  ixau_package_new("twin");
  // A second package of the same name is allowed and only logged. The release by name below then
  // removes both with one call.
  ixau_package_new("twin");
  EXPECT_TRUE(host.logged(2, "package[twin] multi entried."));
  EXPECT_EQ(ixau_package_control(IXAU_PACKAGE_RELEASE_BY_NAME, 0, "twin"), 0);
  EXPECT_EQ(ixau_package_count(), 0);
  EXPECT_EQ(ixau_package_control(IXAU_PACKAGE_RELEASE_BY_NAME, 0, "twin"), IXAU_E_NOT_FOUND);
  EXPECT_TRUE(host.logged(2, "package[twin] is not exist"));
  EXPECT_EQ(ixau_package_control(3, 0, nullptr), IXAU_E_ARG);
}

TEST_F(RegistryTest, QueriesAndSummaries) {
  int32_t id = at_level(2, "q");
  for (int level : {3, 4, 5}) {
    ixau_set_create_level(level);
    ixau_package_w_add_level(ixau_package_w_get("test", id));
  }
  ixau_package_summary summary;
  EXPECT_EQ(ixau_package_get_summary(&summary, 0), 0);
  EXPECT_EQ(summary.id, id);
  EXPECT_EQ(summary.first_level, 2);
  EXPECT_STREQ(summary.name, "q");
  EXPECT_EQ(ixau_package_get_summary(nullptr, 0), 0);
  EXPECT_EQ(ixau_package_get_summary(&summary, 1), IXAU_E_NOT_FOUND);
  EXPECT_EQ(ixau_package_query(id, IXAU_QUERY_PACKAGES), 1);
  EXPECT_EQ(ixau_package_query(IXAU_ALL_ID, IXAU_QUERY_PACKAGES), 0);
  EXPECT_TRUE(host.logged(2, "ixau_package_query unknown type(6)"));
  EXPECT_EQ(ixau_package_is_info(id), 0);
  ixau_package_set_info(id);
  EXPECT_EQ(ixau_package_is_info(id), 1);
  // An image id made of just the kind and the slot, with generation and index zero, is enough: the
  // info mark is looked up by slot.
  EXPECT_TRUE(ixau_package_is_info_from_data_id(IXAU_KIND_IMAGE << 27 | ixau_id_slot(id) << 15));
  EXPECT_EQ(ixau_package_get_data_text(id, IXAU_DATA_PLATFORM), nullptr);
  // The stored field is not the value that callers see: 65 reads back as text "win64" and value 1.
  ixau_package_w_get("test", id)->platform = 65;
  EXPECT_STREQ(ixau_package_get_data_text(id, IXAU_DATA_PLATFORM), "win64");
  EXPECT_EQ(ixau_package_get_data_value(id, IXAU_DATA_PLATFORM), 1);
  // The fallbacks differ: a shape type that was not set reads as 255, an unknown data type as 0,
  // and an unknown platform name turns into -1.
  EXPECT_EQ(ixau_package_get_data_value(id, IXAU_DATA_SHAPE_TYPE), 255);
  EXPECT_EQ(ixau_package_get_data_value(id, 8), 0);
  EXPECT_EQ(ixau_package_version_data_s2v(IXAU_DATA_PLATFORM, "mac"), -1);
  ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
}

TEST_F(RegistryTest, Dump) {
  int32_t a = at_level(1, "A");
  depend_of(a, a, "B");
  ixau_package_dump();
  // Each line shows the slot and the table size before the name, and empty slots are listed as
  // NULL. Levels and depends print their counts before the entries.
  EXPECT_TRUE(host.logged(3, "  0/256 A"));
  EXPECT_TRUE(host.logged(3, "        levels:1: 1"));
  EXPECT_TRUE(host.logged(3, "        depends:1:1: B"));
  EXPECT_TRUE(host.logged(3, "  2/256 NULL"));
  ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
}

}  // namespace
