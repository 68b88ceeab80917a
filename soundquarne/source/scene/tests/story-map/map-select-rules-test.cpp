// The radar-map select scene's decisions: entry, first-time sequences,
// reveals and the selection frame.
#include "gamedata-cabinet-setting.h"
#include "gamedata-player.h"
#include "scene-map-select-rules.h"
#include "story-map/radar-map-fixture.h"

namespace gamedata_test {
namespace {

// These tests call the select scene's rule functions and compare their results with the game data
// they read and change. A load answer supplies the stories, helpers set the log-in flag, the
// operation mode and the added episodes, and items 2 and 10 of type 5 tell how far the first-time
// sequences and reveals have come. The selection tests also pass the navigator to the frame
// functions, and call its Update themselves to carry out queued steps and the slide between pages.
class MapSelectRulesTest : public RadarMapTest {
 protected:
  static void Enter(bool entered) { GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = entered ? 1 : 0; }
  static void OperationMode(int32_t mode) { GetCabinetSettingGameData()->GetGameSettings()->operationMode = mode; }
  // Episodes 27 and up on page 4, each leading to the next.
  void AddEpisodes(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      // Id 27 gives "027,028,4,M,01,0,0 episode": itself, its successor, then page 4. The single
      // leading zero makes three digits for two-digit ids only. The last id added still links to
      // an episode that this call does not add.
      std::string line = "0" + std::to_string(id) + ",0" + std::to_string(id + 1) + ",4,M,01,0,0 episode";
      ASSERT_TRUE(Holes()->ApplyWormholeLine(line.c_str())) << line;
    }
  }
};

TEST_F(MapSelectRulesTest, EntryDecidesWhetherTheMapShows) {
  struct Row {
    const char *what;
    bool entered;
    std::set<int32_t> unplayed;
    int32_t mode;
    MapSelectEntry entry;
    int32_t current_after;  // -1: the story's current one, unchanged
  } rows[] = {
      {"no card log-in", false, {}, 0, kMapSelectReturn, -1},
      {"story 2 not played", true, {2}, 0, kMapSelectReturn, -1},
      {"tournament mode", true, {}, 2, kMapSelectReturn, 0},
      {"the map", true, {}, 0, kMapSelectShowMap, -1},
  };
  for (const Row &r : rows) {
    LoadStories(23, r.unplayed);
    Enter(r.entered);
    OperationMode(r.mode);
    SetCurrentStory(14);
    EXPECT_EQ(EnterMapSelect(), r.entry) << r.what;
    // Story 14 is set before each entry so that a change shows: tournament mode clears it to 0,
    // while the other refusals and the map itself leave 14 in place.
    EXPECT_EQ(GetCurrentStoryId(), r.current_after < 0 ? 14 : r.current_after) << r.what;
  }
  OperationMode(0);
}

TEST_F(MapSelectRulesTest, OneFirstTimeSequencePerVisit) {
  LoadStories(33);
  AddEpisodes({27, 28, 29, 30, 31, 32, 33});
  ASSERT_TRUE(IsStoryOpen(27));
  struct Row {
    int32_t item2, item10;
    MapSelectSequence sequence;
  } rows[] = {
      {0, 0, kSequenceStoryIntro},  {1, 0, kSequenceEmergency1}, {2, 0, kSequenceEmergency2},
      {3, 0, kSequenceRevealGroup}, {3, 3, kSequenceRevealGroup}, {3, 4, kSequenceReveal31},
      {3, 5, kSequenceReveal32},    {3, 6, kSequenceReveal33},    {3, 7, kSequenceSelect},
  };
  // Item 2 is looked at first: 0, 1 and 2 give the intro and the two emergencies even though item
  // 10 is still 0. From 3 on item 10 decides, with 0 to 3 for the group, 4 to 6 for episodes 31 to
  // 33, and 7 for the plain selection.
  for (const Row &r : rows) {
    SetPlayerItemType5Value(2, r.item2);
    SetPlayerItemType5Value(10, r.item10);
    EXPECT_EQ(ChooseMapSelectSequence(Holes()), r.sequence) << r.item2 << " " << r.item10;
  }
  // Without the episodes the reveals wait.
  Holes()->Reset();
  // Item 2 is still 3 from the last row, so with the episodes present a 0 here would give the
  // group reveal.
  SetPlayerItemType5Value(10, 0);
  EXPECT_EQ(ChooseMapSelectSequence(Holes()), kSequenceSelect);
}

TEST_F(MapSelectRulesTest, RevealGroupKeepsUpWithItem10) {
  LoadStories(33);
  AddEpisodes({27, 28, 29, 30});
  SetPlayerItemType5Value(10, 1);
  EXPECT_FALSE(RevealGroupPlaysStory()) << "chat 166 is only for the first reveal";
  EXPECT_EQ(RevealGroupEpisode(Holes(), 2), 0) << "27 is already revealed";
  // The second argument stands for episode 25 + value, so 3, 4 and 5 are 28, 29 and 30.
  // FinishReveal must run between them, as each one raises item 10 by one, from 1 to 4, and the
  // next episode is offered only after that.
  for (int32_t value = 3; value <= 5; ++value) {
    int32_t episode = RevealGroupEpisode(Holes(), value);
    EXPECT_EQ(episode, 25 + value);
    FinishReveal(episode);
  }
  EXPECT_EQ(GetPlayerItemType5Value(10), 4);
  EXPECT_EQ(RevealGroupEpisode(Holes(), 6), 0);
}

TEST_F(MapSelectRulesTest, AMissingEpisodeLeavesTheRestForTheNextVisit) {
  LoadStories(33);
  AddEpisodes({27, 28, 30});
  SetPlayerItemType5Value(10, 1);
  // Revealing 28 raises item 10 from 1 to 2. It then stays at 2, since 29 is missing and 30 may
  // not be revealed ahead of it.
  FinishReveal(RevealGroupEpisode(Holes(), 3));
  EXPECT_EQ(RevealGroupEpisode(Holes(), 4), 0);
  EXPECT_EQ(RevealGroupEpisode(Holes(), 5), 0) << "30 waits for 29";
  EXPECT_EQ(GetPlayerItemType5Value(10), 2);
  SetPlayerItemType5Value(10, 0);
  EXPECT_TRUE(RevealGroupPlaysStory());
}

TEST_F(MapSelectRulesTest, DecidingStoresThePageSelectionFirst) {
  for (bool start : {true, false}) {
    LoadStories(23);
    Start(15);
    bool decided = false;
    // The input's fields are START, time-out, page turn and knob step, in that order. Either of
    // the first two ends the selection and stores the episode under its page.
    EXPECT_EQ(SelectFrame(&map, &decided, {start, !start, 0, 0}), kSelectEnd);
    EXPECT_TRUE(decided);
    EXPECT_EQ(LoadPageSelection(2), 15) << (start ? "START" : "time-out");
  }
}

TEST_F(MapSelectRulesTest, TheKnobsStepAndTurn) {
  LoadStories(23);
  Start(7);
  bool decided = false;
  // The step's sign is reversed on the way in: -1 queues one step forward. The episode changes
  // from 7 to 8 only in the next Update.
  EXPECT_EQ(SelectFrame(&map, &decided, {false, false, 0, -1}), kSelectStay);
  EXPECT_EQ(map.PendingSteps(), 1);
  map.Update();
  EXPECT_EQ(map.CurrentEpisode(), 8);
  EXPECT_EQ(SelectFrame(&map, &decided, {false, false, 0, 1}), kSelectStay);
  map.Update();
  EXPECT_EQ(map.CurrentEpisode(), 7);
  // A turn starts the page turn with the selection stored; further turns
  // move the target and the selection waits until the page has settled.
  EXPECT_EQ(SelectFrame(&map, &decided, {false, false, 1, 0}), kSelectPageTurn);
  EXPECT_EQ(LoadPageSelection(1), 7);
  map.Update();
  // The turn already under way aims at page 2, so one more moves the target to 3 and the frame
  // reports the page as not yet settled.
  EXPECT_FALSE(PageTurnFrame(&map, 1));
  EXPECT_EQ(map.TargetPage(), 3);
  int32_t frames = 0;
  while (!PageTurnFrame(&map, 0) && frames < 600) {
    map.Update();
    ++frames;
  }
  EXPECT_GT(frames, 15);
  EXPECT_EQ(map.CurrentPage(), 3);
  // Turning against the first or last page does not start a turn.
  EXPECT_EQ(SelectFrame(&map, &decided, {false, false, 1, 0}), kSelectStay);
  // Steps and page turns leave the flag alone; only START or a time-out sets it.
  EXPECT_FALSE(decided);
}

}  // namespace
}  // namespace gamedata_test
