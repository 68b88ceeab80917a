// The ring of a page's episodes and the selection that walks it.
#include "story-map/radar-map-fixture.h"

namespace gamedata_test {
namespace {

TEST_F(RadarMapTest, PageRingOrderFollowsTheLinks) {
  LoadStories(23);
  Start(7);
  const CRadarMapPageList &page = map.CurrentPageObject();
  ASSERT_EQ(page.Page(), 1);
  const int32_t order[] = {7, 8, 10, 11, 9, 12, 13};
  ASSERT_EQ(page.Count(), 7);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(page.Record(i)->id, order[i]);
  EXPECT_EQ(page.IndexOf(99), -1);
  // Page 0 stops at 4: its link leads only through the closed 5 and 6.
  CRadarMapPageList zero;
  EXPECT_TRUE(zero.Build(Holes(), 0));
  EXPECT_EQ(zero.Count(), 4);
  EXPECT_FALSE(zero.Build(Holes(), 0));  // already built
  EXPECT_TRUE(zero.Build(Holes(), -1));
  EXPECT_EQ(zero.Count(), 0);
  EXPECT_EQ(zero.Neighbour(7, 1), kNoWormholeId);
}

TEST_F(RadarMapTest, SteppingWalksTheMarkersAndTheEmptySlot) {
  LoadStories(23);
  Start(12);
  ASSERT_EQ(map.CurrentEpisode(), 12);
  ASSERT_EQ(map.RingIndex(), 5);
  struct Row {
    int32_t steps, id;
  } rows[] = {
      {1, 13},            // the last marker
      {1, kNoWormholeId}, // n + 1 slots: past the last is the empty entry
      {1, 7},             // one more is the first
      {-1, kNoWormholeId},
      {-1, 13},  // from the empty entry -1 is the last
      {2, 7},    // empty, then the first
      {-8, 7},   // a whole ring round
      {3, 11},
  };
  for (const Row &r : rows) {
    Step(r.steps);
    EXPECT_EQ(map.CurrentEpisode(), r.id) << r.steps;
    const WormholeRecord *selected = map.Selected();
    EXPECT_EQ(selected ? selected->id : kNoWormholeId, r.id) << "the ring index follows the id";
  }
  Step(-3);
  Step(-1);
  EXPECT_EQ(map.Selected(), nullptr);
  EXPECT_STREQ(EpisodeTexture(map.Selected()), "ep_kara_eab");
}

TEST_F(RadarMapTest, FromTheEmptyEntryTheFirstOrTheLast) {
  LoadStories(23);
  const CRadarMapPageList *page = nullptr;
  Start(13);
  page = &map.CurrentPageObject();
  for (int32_t id : {kNoWormholeId, 0}) {
    EXPECT_EQ(page->Neighbour(id, 1), 7);
    EXPECT_EQ(page->Neighbour(id, -1), 13);
    EXPECT_EQ(page->Neighbour(id, 2), 8);
    EXPECT_EQ(page->Neighbour(id, 0), id);
  }
}

TEST_F(RadarMapTest, RingPanelsEaseTowardsTheSelection) {
  LoadStories(23);
  Start(7);
  ASSERT_EQ(map.RingIndex(), 0);
  Step(-1);  // onto the empty slot: ring index wraps to 2519
  EXPECT_EQ(map.RingIndex(), kRadarRingModulus - 1);
  for (int32_t frame = 0; frame < 20; ++frame) map.Update();
  EXPECT_FLOAT_EQ(map.RingPosition(), (float)(kRadarRingModulus - 1));
  RadarRingLook looks[kRadarRingPanels];
  ASSERT_EQ(map.RingLooks(looks), 6);
  std::set<int32_t> panels;
  for (int32_t i = 0; i < 6; ++i) {
    panels.insert(looks[i].panel);
    EXPECT_EQ(looks[i].value, kRadarRingModulus - 1 + i - 2);
  }
  EXPECT_EQ(panels.size(), 6u) << "each panel shows one ring value";
  EXPECT_EQ(looks[2].x, 300);
  EXPECT_EQ(looks[2].y, 220);
  EXPECT_FLOAT_EQ(looks[2].alpha, 0.8f);
  EXPECT_EQ(looks[3].y, 274);
  // A step moves the ring half way per frame.
  map.AddSteps(1);
  map.Update();
  EXPECT_EQ(map.RingIndex(), 0);
  EXPECT_NEAR(RingDelta(map.RingPosition(), 0.0f), -0.5f, 1e-3f);
}

TEST(RadarRingTest, DeltaAndWrapTakeTheShortWay) {
  struct Row {
    float from, to, delta;
  } rows[] = {{1, 0, 1}, {0, 1, -1}, {2519, 0, -1}, {0, 2519, 1}, {0.5f, 2519.5f, 1}, {5, 5, 0}};
  for (const Row &r : rows) EXPECT_FLOAT_EQ(RingDelta(r.from, r.to), r.delta) << r.from << " " << r.to;
  EXPECT_FLOAT_EQ(RingWrap(-0.5f), 2519.5f);
  EXPECT_FLOAT_EQ(RingWrap(2520.25f), 0.25f);
  EXPECT_FLOAT_EQ(RingWrap(7), 7);
}

TEST_F(RadarMapTest, LinkCyclesEnd) {
  LoadStories(23);
  // Among open episodes: 10 leads back to 8.
  Holes()->FindWormhole(10)->next_ids[0] = 8;
  CRadarMapPageList page;
  ASSERT_TRUE(page.Build(Holes(), 1));
  EXPECT_EQ(page.Count(), 3);
  // Among closed episodes: 12 and 13 lead to each other.
  Holes()->FindWormhole(10)->next_ids[0] = 12;
  Holes()->FindWormhole(12)->story_present = false;
  Holes()->FindWormhole(13)->story_present = false;
  Holes()->FindWormhole(13)->next_ids[0] = 12;
  ASSERT_TRUE(page.Build(Holes(), 2));
  log_.Clear();
  ASSERT_TRUE(page.Build(Holes(), 1));
  EXPECT_EQ(log_.Count("the links after episode 10 loop"), 1) << "one line names the walk's episode";
  EXPECT_EQ(page.Count(), 3);  // 7 8 10
  // A chain of second links in a cycle starts at the first record.
  Holes()->FindWormhole(7)->next_ids[1] = 8;
  Holes()->FindWormhole(8)->next_ids[1] = 7;
  ASSERT_TRUE(page.Build(Holes(), 2));
  ASSERT_TRUE(page.Build(Holes(), 1));
  EXPECT_EQ(page.Record(0)->id, 7);
}

}  // namespace
}  // namespace gamedata_test
