// The radar map's pages: the start page, the slide and the page memory.
#include "story-map/radar-map-fixture.h"

namespace gamedata_test {
namespace {

// The page tests load stories, set up the navigator with Start and then drive it by turns and
// updates. TurnPage moves only the target, Update slides the position towards it, and the current
// page follows the position. Items of type 5 carry the last page and each page's selection from
// one setup or page change to the next. The later tests call the functions that choose textures,
// markers and pending reveals from a record or from those items.
TEST_F(RadarMapTest, OnePageNeverTurns) {
  LoadStories(3);
  Start(2);
  ASSERT_EQ(map.PageCount(), 1);
  map.TurnPage(1);
  map.TurnPage(-1);
  EXPECT_EQ(map.TargetPage(), 0);
  EXPECT_TRUE(map.IsPageSettled());
}

TEST_F(RadarMapTest, TargetStaysOnThePagesWhileThePositionSlides) {
  LoadStories(23);
  Start(1);
  ASSERT_EQ(map.PageCount(), 4);
  map.TurnPage(-1);
  EXPECT_EQ(map.TargetPage(), 0);
  EXPECT_TRUE(map.IsPageSettled());
  // A turn past the end is held at the last page and does not wrap round: 0 + 10 gives 3.
  map.TurnPage(10);
  EXPECT_EQ(map.TargetPage(), 3);
  // Knob turns during the slide keep moving the target.
  for (int32_t frame = 0; frame < 10; ++frame) {
    map.Update();
    // The turns run -1, 1, 1 and repeat. Starting from 3 and held there at the top, the target
    // goes 2, 3, 3 each time round, and the tenth turn leaves it at 2.
    map.TurnPage(frame % 3 == 0 ? -1 : 1);
    EXPECT_GE(map.TargetPage(), 0);
    EXPECT_LT(map.TargetPage(), 4);
    EXPECT_GE(map.PagePosition(), 0.0f);
    EXPECT_LT(map.PagePosition(), 4.0f);
  }
  EXPECT_FALSE(map.IsPageSettled());
  int32_t target = map.TargetPage();
  Settle();
  EXPECT_EQ(map.CurrentPage(), target);
  EXPECT_EQ(map.CurrentPageObject().Page(), target);
  EXPECT_EQ(map.PageOffset(target), 0);
}

TEST_F(RadarMapTest, TheEnteringPageSlidesInFromTheRight) {
  LoadStories(23);
  Start(1);
  map.TurnPage(1);
  map.Update();  // 1/15 of the way
  EXPECT_EQ(map.CurrentPage(), 0);
  EXPECT_EQ(map.PageObject(1).Page(), 1);
  // With a page 720 wide, the entering page stands at about 672 and the leaving one at about -48.
  // The expected values repeat the float arithmetic because the cast cuts off the fraction.
  EXPECT_EQ(map.PageOffset(1), (int32_t)((1 - 1.0f / 15) * 720));
  EXPECT_EQ(map.PageOffset(0), (int32_t)(1.0f / 15 * -720));
  // These seven make eight updates, or 8/15 of the way; at 7/15 the current page would still be 0.
  for (int32_t frame = 0; frame < 7; ++frame) map.Update();  // past half way
  EXPECT_EQ(map.CurrentPage(), 1);
}

TEST_F(RadarMapTest, StartEpisodeAndPage) {
  struct Row {
    const char *what;
    int32_t current_story, last_page_item, newest_item;
    std::set<int32_t> unplayed;
    int32_t page, id;
  } rows[] = {
      {"the current story's page", 15, 0, 99, {}, 2, 15},
      {"no story: the remembered page", 0, 3, 99, {}, 3, kNoWormholeId},
      {"a remembered page outside the pages gives page 0", 0, 7, 99, {}, 0, kNoWormholeId},
      {"a closed current story is the empty entry on the remembered page", 5, 1, 99, {}, 1, kNoWormholeId},
      {"the newest main episode not yet focused", 0, 0, 0, {23}, 3, 23},
      {"a neutralized newest episode is not focused", 0, 0, 0, {}, 0, kNoWormholeId},
  };
  for (const Row &r : rows) {
    // The items must be loaded before Start, because the navigator's Setup reads them to choose
    // the page. The last two rows differ only in episode 23: unplayed it draws the focus to page
    // 3, cleared it leaves page 0.
    LoadStories(23, r.unplayed,
                Item(5, 3, r.last_page_item) + Item(5, 4, r.newest_item));
    Start(r.current_story);
    EXPECT_EQ(map.CurrentPage(), r.page) << r.what;
    EXPECT_EQ(map.CurrentEpisode(), r.id) << r.what;
    // Setup also writes the page it settled on, so a remembered 7 is replaced by 0.
    EXPECT_EQ(GetPlayerItemType5Value(3), r.page) << r.what << ": the page is remembered";
  }
  EXPECT_EQ(GetPlayerItemType5Value(4), kNoWormholeId) << "item 4 takes the current id";
}

TEST_F(RadarMapTest, APageChangeRecallsThePageSelection) {
  LoadStories(23);
  Start(1);
  // The episode comes first and the page second. Storing does not check that the episode is open;
  // that shows only when the page is recalled.
  SavePageSelection(16, 2);
  SavePageSelection(5, 0);  // closed
  EXPECT_EQ(LoadPageSelection(2), 16);
  map.TurnPage(2);
  Settle();
  EXPECT_EQ(map.CurrentEpisode(), 16);
  ASSERT_NE(map.Selected(), nullptr);
  EXPECT_EQ(map.Selected()->id, 16);
  map.TurnPage(-2);
  Settle();
  EXPECT_EQ(map.CurrentEpisode(), kNoWormholeId) << "a closed remembered episode is the empty entry";
  EXPECT_EQ(map.Selected(), nullptr);
}

TEST_F(RadarMapTest, PageStatesAndButtons) {
  LoadStories(23, {15});
  Start(1);
  // State 2 is a page with every episode cleared; the unplayed 15 holds page 2 at 1. The button
  // takes "_neu" from state 2 and "now" or "other" from whether it is the page shown.
  EXPECT_EQ(map.PageState(0), 2);
  EXPECT_EQ(map.PageState(2), 1);
  EXPECT_STREQ(PageButtonTexture(map.PageState(0) == 2, true), "page_now_neu");
  EXPECT_STREQ(PageButtonTexture(map.PageState(0) == 2, false), "page_other_neu");
  EXPECT_STREQ(PageButtonTexture(map.PageState(2) == 2, false), "page_other");
  EXPECT_STREQ(PageButtonTexture(false, true), "page_now");
}

TEST_F(RadarMapTest, ScriptedRevealsMoveToTheEpisodesPage) {
  LoadStories(23);
  Start(1);
  // This changes the page at once, without a slide to wait for. An episode that is not found
  // returns false and leaves the page as it was.
  EXPECT_TRUE(map.MoveToPageOf(13));
  EXPECT_EQ(map.CurrentPage(), 1);
  EXPECT_EQ(map.CurrentPageObject().IndexOf(13), 6);
  EXPECT_FALSE(map.MoveToPageOf(30));
  EXPECT_EQ(map.CurrentPage(), 1);
}

TEST_F(RadarMapTest, TexturesAndMarkersByKind) {
  LoadStories(23, {2, 14, 19, 20});
  struct Row {
    int32_t id;
    const char *tile, *marker;
  } rows[] = {
      {1, "ep01_i_eab", "ep_main_cl"}, {2, "ep02_i_eab", "ep_main_no"},  // 1 neutralized, 2 not
      {4, "side01_i_eab", "ep_side_cl"}, {9, "ep01_i_eab", "4boss_cl"},
      {14, "ep02_i_eab", "ep_main_no"}, {19, "trial02_i_eab", "trial_no"},
      {20, "lb02_i_eab", "limit_break_no"}, {6, "k01_i_eab", "chara_cl"},
  };
  for (const Row &r : rows) {
    const WormholeRecord *record = Holes()->FindWormhole(r.id);
    // The tile does not tell episodes apart by id: 1 and 9 share one, and only their markers
    // differ. The clear count shows in the marker's ending, "_cl" or "_no".
    EXPECT_STREQ(EpisodeTexture(record), r.tile) << r.id;
    EXPECT_STREQ(MarkerLayerName(record), r.marker) << r.id;
  }
  EXPECT_STREQ(EpisodeTexture(Holes()->GetNoWormholeEntry()), "ep_kara_eab");
  EXPECT_EQ(MarkerLayerName(nullptr), nullptr);
}

TEST_F(RadarMapTest, RevealsHoldMarkersBack) {
  struct Row {
    int32_t item2, item10, id;
    bool pending;
  } rows[] = {
      {1, 0, 9, true},  {2, 0, 12, false}, {2, 0, 13, true}, {3, 0, 13, false}, {0, 0, 8, false},
      {0, 0, 27, true}, {0, 1, 27, false}, {0, 3, 30, true}, {0, 4, 30, false}, {0, 6, 33, true},
      {0, 7, 33, false},
  };
  for (const Row &r : rows) {
    // Only story 1 is loaded, so the result rests on the two items. For 27 to 33 the rows fit one
    // rule: pending while item 10 is below id - 26, so 30 is held at 3 and free at 4.
    LoadStories(1, {}, Item(5, 2, r.item2) + Item(5, 10, r.item10));
    EXPECT_EQ(IsRevealPending(r.id), r.pending) << r.id << " " << r.item2 << " " << r.item10;
  }
}

TEST_F(RadarMapTest, TheChosenEpisodeIsTheCurrentStory) {
  LoadStories(23);
  for (int32_t id : {14, 0, kNoWormholeId, -3, 40, 23}) {
    SetCurrentStory(id);
    // An id outside 1 to 33 clears the current story and does not keep the previous one: after 14,
    // setting 0 gives 0, and so do -3 and 40.
    EXPECT_EQ(GetCurrentStoryId(), id >= 1 && id <= 33 ? id : 0) << id;
  }
}

}  // namespace
}  // namespace gamedata_test
