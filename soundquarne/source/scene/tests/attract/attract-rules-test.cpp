// The attract loop's pure rules: the demo track choice and the title's
// knob filter, the store information board, the card unit's new read, the
// credit watch of the demos and the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attract/attract-input.h"
#include "attract/demo-choice.h"
#include "device-card-unit.h"
#include "attract/information-board.h"
#include "attract/title-event-icons.h"
#include "attract/title-knob-filter.h"

namespace {

// Checks the attract loop's small rules one at a time, mostly by feeding a rule a table or a run
// of frames and comparing its answers. The demo choice works on a list of kinds, built here with 2
// for a featured track, 1 for a regular one and 0 for one that can't be played, and keeps its
// place in counters that the caller owns. The knob filter, the information board and the credit
// watch carry state from call to call, so their tests depend on the order and number of steps.
std::vector<int32_t> Kinds(int32_t featured, int32_t regular) {
  std::vector<int32_t> kinds(featured, 2);
  kinds.insert(kinds.end(), regular, 1);
  kinds.push_back(0);
  return kinds;
}

TEST(DemoChoiceTest, PoolsByTheCountsOfFeaturedAndRegularTracks) {
  const struct {
    int32_t featured, regular;
    std::vector<int32_t> kindsPlayed;  // of the first calls
  } cases[] = {
      {3, 10, {2, 1, 2, 1, 2, 1}},
      {9, 10, {2, 2, 2, 2}},
      {0, 4, {1, 1, 1}},
      {5, 0, {2, 2, 2}},
  };
  for (const auto &c : cases) {
    std::vector<int32_t> kinds = Kinds(c.featured, c.regular);
    // Fresh counters for every case, as the turn between the pools and the place in each of them
    // carry over from call to call.
    DemoCounters counters;
    for (size_t call = 0; call < c.kindsPlayed.size(); ++call) {
      int32_t index = ChooseDemoIndex(kinds, &counters);
      // This has to stop the test: -1 stands for no choice and would index before the start of
      // kinds.
      ASSERT_GE(index, 0);
      EXPECT_EQ(kinds[index], c.kindsPlayed[call]) << c.featured << "/" << c.regular << " call " << call;
    }
  }
}

TEST(DemoChoiceTest, EachPoolWalksItsTracksInDatabaseOrder) {
  std::vector<int32_t> kinds = {1, 2, 1, 2, 1};
  DemoCounters counters;
  std::vector<int32_t> played;
  for (int i = 0; i < 6; ++i) played.push_back(ChooseDemoIndex(kinds, &counters));
  // The featured tracks sit at 1 and 3, the regular ones at 0, 2 and 4. The pools take turns,
  // featured first: 1, 0, 3, 2, then the featured pool wraps round to 1 while the regular one goes
  // on to 4.
  EXPECT_EQ(played, (std::vector<int32_t>{1, 0, 3, 2, 1, 4}));
}

TEST(DemoChoiceTest, NothingPlayableChoosesNothing) {
  DemoCounters counters;
  int32_t tutorial = 0;
  EXPECT_EQ(ChooseDemoIndex({0, 0}, &counters), -1);
  EXPECT_EQ(ChooseDemoIndex({}, &counters), -1);
  EXPECT_EQ(ChooseDemoTutorialIndex({0}, &tutorial), -1);
  EXPECT_EQ(ChooseDemoTutorialIndex({0, 1, 0, 2}, &tutorial), 1);
  // The counter moves past the track just chosen, so the same list now gives its next playable
  // entry. Kinds 1 and 2 both count as playable here.
  EXPECT_EQ(ChooseDemoTutorialIndex({0, 1, 0, 2}, &tutorial), 3);
}

TEST(TitleKnobFilterTest, KnobValuesAndTheHold) {
  TitleKnobFilter filter;
  // Knob 1 starts at 127: no effect.
  EXPECT_EQ(filter.Step(false, 0, true, 40), 0);
  filter.Reset();
  EXPECT_EQ(filter.Step(true, 20, false, 0), 0);
  // The first value, 20, gave 0 and serves as the starting point; 70 lies 50 away from it.
  EXPECT_EQ(filter.Step(true, 70, false, 0), 50);
  // The loop makes kHoldFrames - 1 idle steps that still give 50. The idle step after it is number
  // kHoldFrames and drops the effect to 0.
  for (int frame = 1; frame < TitleKnobFilter::kHoldFrames; ++frame)
    EXPECT_EQ(filter.Step(false, 0, false, 0), 50) << frame;
  EXPECT_EQ(filter.Step(false, 0, false, 0), 0) << "idle for 5 frames";
}

TEST(TitleKnobFilterTest, KnobOneSweptToTheBottomGivesTheFullFilter) {
  TitleKnobFilter filter;
  filter.Step(false, 0, true, 127);
  // Knob 1 works downwards from 127, so the far end at 0 gives 127 - 0 = 127.
  EXPECT_EQ(filter.Step(false, 0, true, 0), 127);
}

}  // namespace

namespace {

// The second number of a page is its place in the order. The pages are given in reverse, so a
// board that kept the order of the list would show "second" first.
std::vector<InformationPage> TwoPages() {
  return {{60, 2, 0, "second", "", ""}, {60, 1, 0, "first", "", ""}};
}

TEST(InformationBoardTest, NoPageIsFinishedAtOnce) {
  InformationBoard board;
  board.SetPages({});
  EXPECT_TRUE(board.IsFinished());
}

TEST(InformationBoardTest, PagesGoInTheirOrderAndSlideOnAfterTheirTime) {
  InformationBoard board;
  board.SetPages(TwoPages());
  EXPECT_EQ(board.Page(0).first, "first");
  for (int frame = 0; frame < 60; ++frame) board.Update();
  EXPECT_EQ(board.GetPage(), 0);
  // A page takes its 60 frames and then 31 for the slide, 91 in all. After 100 updates the slide
  // is over, which is why slot 1 is back at offset 0.
  for (int frame = 0; frame < 40; ++frame) board.Update();
  EXPECT_EQ(board.GetPage(), 1);
  EXPECT_EQ(board.SlotPage(1), 1);
  EXPECT_EQ(board.SlotOffset(1), 0);
  EXPECT_FALSE(board.IsFinished());
}

TEST(InformationBoardTest, TheTotalTimeEndsTheBoardWhileTheKnobHoldsAPage) {
  InformationBoard board;
  board.SetPages(TwoPages());
  int frames = 0;
  // The limit of 1000 turns a board that doesn't finish into a failed comparison instead of a test
  // that hangs.
  while (!board.IsFinished() && frames < 1000) {
    board.SetPage(0);  // the knob turned back every frame
    board.Update();
    ++frames;
  }
  // Two pages of 60 + 31 frames make 182, and the update after them ends the board. Turning back
  // to page 0 doesn't restart that count.
  EXPECT_EQ(frames, 2 * (60 + 31) + 1);
}

// Frame 0 is a multiple of sixty too, but it must not start a new read. The rows at frame 60
// change the state or the card alone, so each condition is seen to block by itself.
TEST(CardUnitRearmTest, OnlyAnIdleUnitWithoutACardOnEverySixtiethFrame) {
  struct Case {
    int32_t frame, state;
    bool card, rearm;
  } cases[] = {
      {0, kCardStateIdle, false, false},    {59, kCardStateIdle, false, false}, {60, kCardStateIdle, false, true},
      {120, kCardStateIdle, false, true},   {61, kCardStateIdle, false, false}, {60, kCardStateIdle, true, false},
      {60, kCardStatePoll, false, false},   {60, kCardStateError, false, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsCardUnitRearmFrame(c.frame, c.state, c.card), c.rearm)
        << "frame " << c.frame << " state " << c.state << " card " << c.card;
}

// The credit library's reads a watch sees, one a call: the credits, or -1
// for a read that fails.
std::vector<int32_t> g_creditReads;
size_t g_creditRead = 0;

bool ScriptedCreditRead(int32_t values[2]) {
  // The checked at() throws if a watch reads past its script, so one read too many fails the test.
  // A failed read still uses up its entry.
  const int32_t credits = g_creditReads.at(g_creditRead++);
  if (credits < 0) return false;
  values[0] = credits;
  values[1] = 0;
  return true;
}

// What HasChanged answers after Start, once for each read after the
// first (a watch that stopped reads no more).
std::string WatchCredit(CreditWatchRule rule, std::vector<int32_t> reads) {
  g_creditReads = std::move(reads);
  // The place goes back to 0 before Start, because Start makes the first read of the script.
  g_creditRead = 0;
  CreditWatch watch(rule, ScriptedCreditRead);
  watch.Start();
  std::string seen;
  for (size_t call = 1; call < g_creditReads.size(); ++call) seen += watch.HasChanged() ? 'C' : '.';
  return seen;
}

TEST(CreditWatchTest, TheDemosAgainstTheLastReadTheBoardAgainstTheFirst) {
  using enum CreditWatchRule;
  // A coin (credits 0 to 1) and nothing after it.
  EXPECT_EQ(WatchCredit(kAgainstLastUntilAFailedRead, {0, 0, 1, 1}), ".C.");
  // The 0 read by Start stays the reference, so both reads of 1 differ from it. Against the last
  // read only the step from 0 to 1 would count.
  EXPECT_EQ(WatchCredit(kAgainstFirst, {0, 0, 1, 1}), ".CC") << "the board's close still sees the coin";
  // A read that fails ends the demo's watch; the board waits for a good one.
  EXPECT_EQ(WatchCredit(kAgainstLastUntilAFailedRead, {0, -1, 1}), "..");
  EXPECT_EQ(WatchCredit(kAgainstLastUntilAFailedRead, {-1, 1, 2}), "..") << "unreadable from the start";
  // Start's read fails, so the 0 after it becomes the reference. The next failure answers no
  // change and leaves that 0 in place, and the 1 then differs from it.
  EXPECT_EQ(WatchCredit(kAgainstFirst, {-1, 0, -1, 1}), "..C") << "the first good read is kept";
}

TEST(TitleEventIconsTest, TheFirstFourCandidatesThatApplyInTableOrder) {
  auto all = [] {
    TitleEventConditions c;
    c.policyBreakEvent = c.floorInfectionEvent = c.factoryEvent = c.festivalOpen = true;
    c.limitedEntry = 1;
    return c;
  };
  const struct {
    const char *name;
    TitleEventConditions conditions;
    std::vector<std::string> textures;
  } cases[] = {
      {"nothing switched on", TitleEventConditions{}, {}},
      {"all five events", all(),
       {"policybreak_icon", "floorinfection_icon", "goodscampaign_03", "limitedentry_icon"}},
      {"the tournament mode hides the two event icons",
       [&] {
         TitleEventConditions c = all();
         c.tournamentMode = true;
         return c;
       }(),
       {"goodscampaign_03", "limitedentry_icon", "2019qrnfes_1"}},
      {"a limited entry of 0 is none",
       [] {
         TitleEventConditions c;
         c.limitedEntry = 0;
         c.festivalOpen = true;
         return c;
       }(),
       {"2019qrnfes_1"}},
      {"the factory alone",
       [] {
         TitleEventConditions c;
         c.factoryEvent = true;
         return c;
       }(),
       {"goodscampaign_03"}},
  };
  for (const auto &c : cases) {
    const char *textures[kTitleEventIconSlots] = {};
    int32_t count = ChooseTitleEventIcons(c.conditions, textures);
    // Only the first count entries are read. The ones after them are still null, and a std::string
    // can't be built from a null pointer.
    EXPECT_EQ(std::vector<std::string>(textures, textures + count), c.textures) << c.name;
  }
}

TEST(TitleEventIconsTest, IconsFillThePlaceholdersFromTheRightAndTheRestStayHidden) {
  TitleEventConditions conditions;
  conditions.factoryEvent = true;
  conditions.festivalOpen = true;
  TitleEventIcons icons;
  icons.Create(nullptr, conditions);
  const struct {
    const char *placeholder, *texture;
    bool visible;
  } expected[] = {{"icon04_usr", "goodscampaign_03", true},
                  {"icon03_usr", "2019qrnfes_1", true},
                  {"icon02_usr", "", false},
                  {"icon01_usr", "", false}};
  // Slot 0 is the rightmost placeholder, icon04_usr, so the first icon chosen lands there and the
  // second in icon03_usr. The table needs an entry for every slot.
  for (int32_t slot = 0; slot < kTitleEventIconSlots; ++slot) {
    EXPECT_STREQ(icons.Icon(slot).GetPath(), expected[slot].placeholder) << slot;
    EXPECT_STREQ(icons.Icon(slot).GetTextureName(), expected[slot].texture) << slot;
    EXPECT_EQ(icons.Icon(slot).IsVisible(), expected[slot].visible) << slot;
  }
  icons.Release();
}

}  // namespace
