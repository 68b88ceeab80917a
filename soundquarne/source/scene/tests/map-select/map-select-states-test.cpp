// The radar-map select's states on the real dispatcher over the card
// entry's work, the map's packages and a load answer: who never sees the
// map, what the choice stores, the reveal group's steps, and a page turn
// that keeps moving while it runs.
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "map-select/map-select-fixture.h"
#include "scene-radar-map.h"
#include "scene-story.h"
#include "tl2d-package-loader.h"

namespace map_select_test {
namespace {

// Item 2 past every intro sequence, item 4 past every main episode.
const std::string kSeenItems = MapSelectTest::Item(5, 2, 3) + MapSelectTest::Item(5, 4, 99);
// The crew table has no base-form row for this crew.
constexpr int32_t kCrewWithoutRecord = 9;

// Scene() can be null, as the callers' own checks show, so a null scene counts as being in no
// state and the run's conditions can ask on any frame.
bool InState(CMapSelectScene *scene, CStateFuncHolder<CMapSelectScene>::State state) {
  return scene != nullptr && scene->GetStates().IsState(state);
}

// Each row breaks one condition for showing the map: the log-in, the cleared stories or the
// operation mode. The first two leave story 14 as it was, while mode 2 also changes the current
// story to 0.
TEST_F(MapSelectTest, WhoNeverSeesTheMapReturnsAtOnce) {
  struct Row {
    const char *what;
    bool entered;
    // Story ids handed to the player setup as not cleared; the other rows leave it empty.
    std::set<int32_t> unplayed;
    int32_t mode;
    // The current story id expected after the return; every row sets it to 14 beforehand.
    int32_t story_after;
  } rows[] = {
      {"no card log-in", false, {}, 0, 14},
      {"story 2 never cleared", true, {2}, 0, 14},
      {"tournament mode", true, {}, 2, 0},
  };
  ScriptButtons("0 knob 0 512\n0 knob 1 512\n");
  ASSERT_TRUE(LoadEntryPackages());
  for (const Row &r : rows) {
    Player(23, r.unplayed, kSeenItems, r.entered);
    OperationMode(r.mode);
    SetCurrentStory(14);
    // The return value goes back to kNoReturn for each row, or the 0 of the row before would pass
    // for this row's answer.
    Plan() = {reinterpret_cast<intptr_t>(&work_), kNoReturn};
    dispatcher_ = std::make_unique<CDispatcher>(kTable);
    ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
    bool map_made = false;
    // map_made latches, so a map seen on a single frame still counts after the scene is gone, and
    // it ends the run at once. Without a map the run has to end before its limit of 20.
    EXPECT_LT(RunUntil([&] { return map_made = map_made || (Scene() && Scene()->GetRadarMap()); }, 20), 20) << r.what;
    EXPECT_FALSE(map_made) << r.what;
    EXPECT_EQ(Plan().returned, 0) << r.what;
    EXPECT_EQ(GetCurrentStoryId(), r.story_after) << r.what;
    EXPECT_FALSE(GraphicUtility::IsPackageLoaded(119)) << r.what;
    EXPECT_TRUE(GraphicUtility::IsPackageLoaded(120)) << r.what;
  }
  // The last row leaves the mode at 2, so it is put back to 0 here.
  OperationMode(0);
}

// Knob 1 goes from its rest at 512 to 492, a step of 20, which moves the choice from 14 to 15. The
// press then has to store 15 twice: as the current story and as the selection kept for page 2.
TEST_F(MapSelectTest, StartStoresThePageSelectionThenTheEpisode) {
  Player(23, {}, kSeenItems);
  SetCurrentStory(14);
  // One step on the right knob to the left: the next episode on the page.
  Start(Turn(60, 1, 492) + Press(120));
  ASSERT_GE(RunToReturn(), 0);
  EXPECT_EQ(Plan().returned, 0);
  EXPECT_EQ(GetCurrentStoryId(), 15);
  EXPECT_EQ(LoadPageSelection(2), 15);
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(119));
}

// The opposite step, 512 to 532, leaves episode 14 for the empty entry. Deciding there has to
// overwrite the 14 set above with 0, not leave it standing.
TEST_F(MapSelectTest, TheEmptyEntryStoresNoStory) {
  Player(23, {}, kSeenItems);
  SetCurrentStory(14);
  // Back from the page's first episode: the empty entry.
  Start(Turn(60, 1, 532) + Press(120));
  bool looked = false;
  ASSERT_GE(RunUntil([&] {
              CRadarMap *map = Scene() ? Scene()->GetRadarMap() : nullptr;
              // The looks are taken once, on the first frame with the empty entry. The condition
              // still answers false then, so the run goes on to the scene's return and the stored
              // story can be read.
              if (looked || map == nullptr || map->CurrentEpisode() != kNoWormholeId) return false;
              looked = true;
              // The numbers and the cursor are hidden with the empty entry.
              TL2D::CMovieClip clip;
              EXPECT_TRUE(clip.Init(map->Layer(2)->GetLayerId(), "ep_data/ep_suji_10"));
              EXPECT_FALSE(clip.IsVisible());
              EXPECT_FALSE(map->Layer(1)->IsVisible());
              return false;
            }),
            0);
  EXPECT_TRUE(looked);
  EXPECT_EQ(GetCurrentStoryId(), 0);
}

// The information panel's reward picture for an episode that gives a
// crew: the crew's icon, or nothing when the crew has no record.
TEST_F(MapSelectTest, ARewardCrewWithoutARecordShowsNoPicture) {
  struct Row {
    int32_t crew;
    bool shown;
  } rows[] = {{1, true}, {kCrewWithoutRecord, false}};
  // Crew 1 must have a base-form row, or the first case would prove nothing about a picture that
  // is shown.
  ASSERT_NE(GetCrewLevelInfo(1, 0), nullptr);
  for (const Row &r : rows) {
    Player(23, {}, kSeenItems);
    ASSERT_EQ(GetCrewLevelInfo(r.crew, 0) != nullptr, r.shown) << r.crew;
    WormholeRecord *episode = GetWHoleDataMan()->FindWormhole(14);
    // The rest of the state is reset to its defaults, so that the rows differ in the crew number
    // alone.
    episode->state = WormholeState{};
    episode->state.value = r.crew;
    SetCurrentStory(14);
    Start("");
    bool looked = false;
    RunUntil([&] {
      CRadarMap *map = Scene() ? Scene()->GetRadarMap() : nullptr;
      // The picture is read once the intro has reached its loop; frames before that are passed
      // over.
      if (map == nullptr || !map->IsIntroLooping()) return false;
      TL2D::CMovieClip clip;
      EXPECT_TRUE(clip.Init(map->Layer(2)->GetLayerId(), "ep_data/ep_crew"));
      EXPECT_EQ(clip.IsVisible(), r.shown) << r.crew;
      return looked = true;
    });
    EXPECT_TRUE(looked) << r.crew;
    // The dispatcher goes before the work is terminated, because its scene was handed the address
    // of work_.
    dispatcher_.reset();
    work_.Term();
  }
}

// No input is scripted, so nothing but the time-out can decide. Episode 22 has to be stored as the
// story and as the selection of page 3.
TEST_F(MapSelectTest, TheTimeOutDecidesOnTheEpisodeUnderTheCursor) {
  Player(23, {}, kSeenItems);
  SetCurrentStory(22);
  Start("");
  ASSERT_GE(RunToReturn(4000), 0);
  EXPECT_EQ(GetCurrentStoryId(), 22);
  EXPECT_EQ(LoadPageSelection(3), 22);
}

TEST_F(MapSelectTest, OnePageHidesThePageSelector) {
  // With 4 as the last episode there is one page; with 23 there are several. The order matters,
  // since the pass for 23 does not call Start and runs on what the first pass set up.
  for (int32_t last : {4, 23}) {
    Player(last, {}, kSeenItems);
    SetCurrentStory(1);
    if (last == 4) {
      Start(Press(400));
    } else {
      Plan() = {reinterpret_cast<intptr_t>(&work_), kNoReturn};
      dispatcher_ = std::make_unique<CDispatcher>(kTable);
      ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
    }
    bool seen = false;
    RunUntil([&] {
      CRadarMap *map = Scene() ? Scene()->GetRadarMap() : nullptr;
      if (map == nullptr || seen) return seen;
      TL2D::CMovieClip geo;
      EXPECT_TRUE(geo.Init(map->Layer(2)->GetLayerId(), "geo"));
      EXPECT_EQ(geo.IsVisible(), last > 4) << last;
      // The turn is asked for and checked on the same frame: with several pages the slide has just
      // begun and the page is unsettled, with one page nothing moves.
      map->TurnPage(1);
      EXPECT_EQ(map->IsPageSettled(), last == 4) << "one page does not turn";
      return seen = true;
    }, 50);
    EXPECT_TRUE(seen) << last;
  }
}

// The knob goes 512, 492, 472, the second step four frames after the first. If the step made
// during the slide were lost, the map would settle on page 1; with both counted it goes from page
// 2 to page 0.
TEST_F(MapSelectTest, AKnobTurnDuringAPageTurnMovesItsTarget) {
  Player(23, {}, kSeenItems);
  SetCurrentStory(14);
  // Page 2 to page 1, and once more while the page slides.
  Start(Turn(60, 0, 492) + Turn(64, 0, 472) + Press(400));
  bool turning = false, back = false;
  ASSERT_GE(RunUntil([&] {
              CMapSelectScene *scene = Scene();
              if (InState(scene, &CMapSelectScene::StateFuncPageTurn)) turning = true;
              // The select state counts only after a page turn was seen, as the scene may also be
              // in it before the knob moves. The page is checked on the first such frame.
              if (turning && !back && InState(scene, &CMapSelectScene::StateFuncSelect)) {
                back = true;
                EXPECT_TRUE(scene->GetRadarMap()->IsPageSettled());
                EXPECT_EQ(scene->GetRadarMap()->CurrentPage(), 0);
              }
              return false;
            }),
            0);
  EXPECT_TRUE(turning);
  EXPECT_TRUE(back);
  EXPECT_LE(GetCurrentStoryId(), 4) << "an episode of page 0, or none";
}

// Item 10 starts at 1, and each reveal in turn raises it by one: 28 makes it 2, 29 makes it 3, 30
// makes it 4. With 29 missing it stops at 2, although 30 is present.
TEST_F(MapSelectTest, TheRevealGroupRevealsOnlyWhileItsCounterKeepsUp) {
  struct Row {
    const char *what;
    std::initializer_list<int32_t> episodes;
    int32_t item10_after;
  } rows[] = {
      {"29 missing", {27, 28, 30}, 2},
      {"28 to 30 present", {27, 28, 29, 30}, 4},
  };
  ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + Press(900) + Press(1800));
  ASSERT_TRUE(LoadEntryPackages());
  ASSERT_TRUE(work_.Setup());
  for (const Row &r : rows) {
    Player(33, {}, kSeenItems + Item(5, 10, 1));
    AddEpisodes(r.episodes);
    ASSERT_EQ(GetPlayerItemType5Value(10), 1);
    SetCurrentStory(0);
    Plan() = {reinterpret_cast<intptr_t>(&work_), kNoReturn};
    dispatcher_ = std::make_unique<CDispatcher>(kTable);
    ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
    bool story = false, grouped = false;
    // Both flags latch what may last a few frames, and the condition always answers false, so the
    // whole visit is watched up to its return.
    ASSERT_GE(RunUntil([&] {
                story = story || (Scene() && Scene()->GetStory());
                grouped = grouped || InState(Scene(), &CMapSelectScene::StateFuncRevealGroup);
                return false;
              }),
              0)
        << r.what;
    EXPECT_TRUE(grouped) << r.what;
    EXPECT_FALSE(story) << r.what << ": chat 166 plays only before the first of the group";
    EXPECT_EQ(GetPlayerItemType5Value(10), r.item10_after) << r.what;
  }
}

}  // namespace
}  // namespace map_select_test
