// The wormhole records of the story map and the walks along their links.
#include <cstring>

#include "story/story-fixture.h"

namespace gamedata_test {
namespace {

using WormholeTest = StoryTest;

TEST_F(WormholeTest, ResetBuildsTheBuiltInHoles) {
  ASSERT_EQ(Holes()->GetWormholeCount(), 23);
  for (int32_t i = 0; i < 23; ++i) EXPECT_EQ(Holes()->GetWormholeByIndex(i)->id, i + 1);
  EXPECT_EQ(Holes()->GetWormholeByIndex(23), nullptr);
  EXPECT_EQ(Holes()->GetGroupCount(), 4);
  EXPECT_TRUE(Holes()->IsValid());
  const WormholeRecord *nine = Holes()->FindWormhole(9);
  EXPECT_EQ(nine->kind, 4);
  EXPECT_EQ(nine->next_ids[0], 12);
  EXPECT_EQ(nine->x, 190);
  EXPECT_STREQ(nine->icon, "4boss_seiryu_i_eab");
  EXPECT_EQ(Holes()->FindWormhole(7)->kind, 1);  // "M"
  EXPECT_EQ(Holes()->FindWormhole(2)->y, 0);
  EXPECT_STREQ(Holes()->FindWormhole(1)->icon, "");
  EXPECT_EQ(Holes()->FindWormhole(0), nullptr);
  EXPECT_EQ(Holes()->FindWormhole(34), nullptr);
  // Nothing is open before a player's story is loaded.
  EXPECT_EQ(Holes()->GetOpenGroupCount(), -1);
  EXPECT_EQ(Holes()->GetHighestOpenMainHole(), 0);
  EXPECT_EQ(GetHoleStateKind(Holes()->FindWormhole(1)->state), 0);
  EXPECT_EQ(Holes()->FindWormhole(1)->state.companion, -1);
}

TEST_F(WormholeTest, LinkedHoles) {
  EXPECT_EQ(Holes()->FindLinkedWormhole(9, 0, false), 12);
  EXPECT_EQ(Holes()->FindLinkedWormhole(9, 0, true), 0);  // 12 and 13 closed, then 13 leads to 0
  EXPECT_EQ(Holes()->FindLinkedWormhole(9, 1, false), 0);  // nothing fills the predecessor
  EXPECT_EQ(Holes()->FindLinkedWormhole(99, 0, false), 0);
  for (int32_t id : {1, 9, 13, 23}) EXPECT_EQ(Holes()->FindPathStart(id), id);
  // A link back to the start id ends the walk.
  EXPECT_EQ(Holes()->FindLinkedWormhole(11, 0, false), 9);
  EXPECT_TRUE(Holes()->AreGroupHolesStarted(1));
}

TEST_F(WormholeTest, LinesChangeTheRecords) {
  EXPECT_TRUE(Holes()->ApplyWormholeLine("011,009,1,0,06,0,190 gone"));
  EXPECT_EQ(Holes()->FindWormhole(11), nullptr);
  EXPECT_EQ(Holes()->GetWormholeCount(), 22);
  EXPECT_EQ(Holes()->FindLinkedWormhole(10, 0, false), 0);  // names a missing record
  EXPECT_FALSE(Holes()->ApplyWormholeLine("040,000,3,M,01,0,0 far"));
  EXPECT_EQ(Holes()->GetWormholeCount(), 22);
  EXPECT_FALSE(Holes()->ApplyWormholeLine("not a line"));
  EXPECT_FALSE(Holes()->ApplyWormholeLine("001,002,0,01"));
  EXPECT_TRUE(Holes()->ApplyWormholeLine("002,000,5,S,03,  10,  20 replaced,icon_x"));
  const WormholeRecord *two = Holes()->FindWormhole(2);
  EXPECT_EQ(two, Holes()->GetWormholeByIndex(1));  // replaced in place
  EXPECT_EQ(two->kind, 2);
  EXPECT_STREQ(two->name, "replaced");
  EXPECT_STREQ(two->icon, "icon_x");
  EXPECT_EQ(Holes()->GetGroupCount(), 6);
  // Every reset starts again from the built-in lines.
  Holes()->Reset();
  EXPECT_EQ(Holes()->GetWormholeCount(), 23);
  EXPECT_EQ(Holes()->GetGroupCount(), 4);
}

TEST_F(WormholeTest, OpenHolesFollowTheStory) {
  std::string cleared;
  for (int32_t id = 1; id <= 8; ++id) cleared += Info(id, 0, 0, 1, 0);
  LoadAnswer(Answer("<story>" + cleared + "</story>"));
  // Story 9 is open (8 cleared), 12 and 13 are not.
  EXPECT_TRUE(Holes()->IsWormholeOpen(9, -1));
  EXPECT_TRUE(Holes()->IsWormholeOpen(9, 1));
  EXPECT_FALSE(Holes()->IsWormholeOpen(9, 2));
  EXPECT_FALSE(Holes()->IsWormholeOpen(12, -1));
  EXPECT_EQ(Holes()->FindLinkedWormhole(12, 0, true), 0);
  EXPECT_EQ(Holes()->FindLinkedWormhole(8, 0, true), 9);  // past the closed 10 and 11
  EXPECT_EQ(Holes()->GetOpenGroupCount(), 2);
  EXPECT_EQ(Holes()->GetHighestOpenMainHole(), 8);  // 5 waits for its crew
  EXPECT_FALSE(Holes()->AreGroupHolesStarted(1));  // hole 9 open with story value 0
  EXPECT_TRUE(Holes()->AreGroupHolesStarted(0));
  EXPECT_EQ(GetHoleStoryValue(Holes()->FindWormhole(3)), 1);
  EXPECT_STREQ(GetHoleStoryTitle(Holes()->GetNoWormholeEntry()), "");
  EXPECT_EQ(GetHoleStoryValue(Holes()->GetNoWormholeEntry()), 0);
  EXPECT_EQ(Holes()->GetNoWormholeEntry()->id, kNoWormholeId);
  EXPECT_EQ(std::strncmp(Holes()->GetNoWormholeEntry()->name, "[c:f4f102]", 10), 0);
}

TEST_F(WormholeTest, PathWalkStopsAfter1000Steps) {
  // Two open holes that name each other as predecessors never reach a start.
  LoadAnswer(Answer("<story>" + Info(1, 0, 0, 1, 0) + "</story>"));
  WormholeRecord *one = Holes()->FindWormhole(1), *two = Holes()->FindWormhole(2);
  ASSERT_TRUE(one->story_present && two->story_present);
  one->next_ids[1] = 2;
  two->next_ids[1] = 1;
  EXPECT_EQ(Holes()->FindPathStart(1), 1);
  EXPECT_EQ(Holes()->FindPathStart(2), 2);
  two->next_ids[1] = 0;
  EXPECT_EQ(Holes()->FindPathStart(1), 2);
}

TEST(WormholeStateTest, StateKinds) {
  struct { WormholeState state; int32_t kind; } rows[] = {
      {{1, 0, -1, 0, {0, 0, 0}, 0}, 3}, {{0, 0, -1, 1, {0, 0, 0}, 0}, 5},
      {{0, 0, 2, 0, {0, 0, 0}, 0}, 1},  {{0, 0, -1, 0, {0, 1, 0}, 0}, 6},
      {{0, 0, -1, 0, {0, 0, 1}, 0}, 4}, {{0, 0, -1, 0, {0, 0, 0}, 1}, 8},
      {{0, 0, -1, 0, {1, 0, 0}, 0}, 7}, {{0, 0, -1, 0, {0, 0, 0}, 0}, 0},
  };
  for (const auto &r : rows) EXPECT_EQ(GetHoleStateKind(r.state), r.kind);
}

}  // namespace
}  // namespace gamedata_test
