// The floor-infection window and its event panel, frame by frame over
// the stored events, with the save request answered by a stand-in of the
// request queue that records what was sent.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "events/events-fixture.h"
#include "result-floor-infection.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace result_events_test {
namespace {

// Feeds events into the game data, lets the window spend its 1000 points on them and compares what
// was sent with what the window and the stored event hold afterwards. A test adds its events with
// Event, since LoadEvents builds the window's list from them, then opens the window and lets START
// or auto mode begin the spending. Each send goes through the request hooks into one global queue,
// whose state and refuse fields choose how the save ends. The panel tests skip the window and the
// queue and hand hand-made records straight to one panel.
struct SaveQueue {
  std::vector<std::pair<int32_t, int32_t>> sent;
  int32_t state = kRequestDone;
  bool refuse = false;
};
SaveQueue g_queue;

// The three functions send a save, tell its state and read its answer. They capture nothing and
// reach the queue through the global, so a test can change the outcome by setting g_queue before
// it runs the window.
const FloorInfectionRequestHooks kQueueHooks = {
    [](int32_t id, int32_t value) {
      g_queue.sent.push_back({id, value});
      // Sending itself succeeds even in the failure tests; a failure is told later, through the
      // state or the answer's code.
      return true;
    },
    [] { return g_queue.state; },
    [](int32_t *code, int32_t *after) {
      *code = g_queue.refuse ? 1 : 0;
      // The answered total is the event's stored exp plus the last value sent: 200 stored and 1000
      // sent give 1200. An id with no stored event counts as 0. The answer may be read only after
      // a send, because back() needs an entry in the list.
      const FloorInfectionEvent *event = GetFloorInfectionGameData()->FindFloorInfection(g_queue.sent.back().first);
      *after = (event ? event->exp : 0) + g_queue.sent.back().second;
    }};

struct Step {
  int32_t music, points;
};

class FloorInfectionTest : public EventWindowTest {
 protected:
  void SetUp() override {
    EventWindowTest::SetUp();
    // The steps of these tests name music ids 101 to 103, so a new id in a step needs its entry
    // here too.
    std::initializer_list<gamedata_test::TestMusic> musics = {{101, {0, 1, 2, 3, -1}, {3, 3, 3, 3, 0}},
                                                              {102, {0, 1, 2, 3, -1}, {3, 3, 3, 3, 0}},
                                                              {103, {0, 1, 2, 3, -1}, {3, 3, 3, 3, 0}}};
    Musics(musics);
    GetFloorInfectionGameData()->events.clear();
    // The queue is a global and outlives a test, so sends and failure settings of the test before
    // are wiped here.
    g_queue = SaveQueue{};
    SetFloorInfectionRequestHooks(&kQueueHooks);
  }
  void TearDown() override {
    // The hooks are taken out before the base class takes down the engine and the game data.
    SetFloorInfectionRequestHooks(nullptr);
    EventWindowTest::TearDown();
  }
  // Appends to the stored list and does not touch a window already loaded. The steps are numbered
  // in the order given, and each finishes in turn as the points add up.
  static void Event(int32_t id, int32_t target, uint32_t start, int32_t exp, std::vector<Step> steps) {
    FloorInfectionEvent event;
    event.id = id;
    event.target_id = target;
    event.start_date = start;
    event.end_date = start + 86400;
    event.exp = exp;
    // The stored order is index, points, music, while Step is written music first; swapping them
    // would still compile, as all three are integers.
    for (size_t i = 0; i < steps.size(); ++i) event.musics.push_back({(int32_t)i, steps[i].points, steps[i].music});
    GetFloorInfectionGameData()->events.push_back(event);
  }
  // The window made, loaded and opened up to its choice.
  void Open(CTotalResultFloorInfectionComponent &window) {
    ASSERT_TRUE(window.Create(54));
    // At least one event that is not complete must be stored before Open. A failed ASSERT leaves
    // only this helper, so the test that called it goes on.
    ASSERT_GT(window.LoadEvents(), 0);
    window.Start();
    RunUntil(window, [&] { return window.IsSelecting(); });
    // RunUntil gives up after its frame limit without a word, so this check is what reports a
    // window that never came to its choice.
    ASSERT_TRUE(window.IsSelecting());
  }
  void RunToIdle(CTotalResultFloorInfectionComponent &window) {
    RunUntil(window, [&] { return window.IsIdle(); });
    ASSERT_TRUE(window.IsIdle());
  }
  // START goes down in the next frames, from where the script begins.
  void PressStart() {
    // A second press in one test needs its script to begin again at frame 0, so the running one is
    // ended first. No frame runs here: the press arrives with the frames the caller runs next.
    if (scripted_) device_test::EndScriptBoard();
    Script("1 button 3 down\n2 button 3 up\n");
  }
  // A null layer or clip counts as not visible, so a false answer can also mean that the path was
  // not found.
  static bool ClipVisible(TL2D::CLayer *layer, const char *path) {
    TL2D::CMovieClip *clip = layer ? layer->GetRootClip()->CreateChildMovieClip(path) : nullptr;
    return clip && clip->IsVisible();
  }
};

TEST_F(FloorInfectionTest, NoOpenEventLoadsNothing) {
  Event(1, 0, 1000, 500, {{101, 500}});  // complete already
  CTotalResultFloorInfectionComponent window;
  ASSERT_TRUE(window.Create(54));
  EXPECT_EQ(window.LoadEvents(), 0);
  EXPECT_TRUE(window.IsIdle());
}

// The order is target id upward, then the later start date first: events 3, 4 and 2 share target 1
// with starts 3000, 2000 and 1000, and event 1 with target 2 comes last.
TEST_F(FloorInfectionTest, TheListIsSortedAndHoldsAtMostSixtyThree) {
  Event(1, 2, 1000, 0, {{101, 500}});
  Event(2, 1, 1000, 0, {{101, 500}});
  Event(3, 1, 3000, 0, {{101, 500}});
  Event(4, 1, 2000, 0, {{101, 500}});
  CTotalResultFloorInfectionComponent window;
  ASSERT_TRUE(window.Create(54));
  ASSERT_EQ(window.LoadEvents(), 4);
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < 4; ++i) ids.push_back(window.GetEvent(i).event.id);
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 4, 2, 1}));
  // Adds 66 events to the 4 above, 70 in all, so the second load has to cut the list.
  for (int32_t i = 5; i <= 70; ++i) Event(i, 3, 1000, 0, {{102, 500}});
  EXPECT_EQ(window.LoadEvents(), kFloorInfectionMaxEvents);
}

TEST_F(FloorInfectionTest, OneEventHidesTheScrollBar) {
  for (int32_t count : {1, 2}) {
    // Both rounds run within one SetUp, so the first round's event would otherwise be counted in
    // the second.
    GetFloorInfectionGameData()->events.clear();
    for (int32_t i = 0; i < count; ++i) Event(i + 1, 0, 1000, 0, {{101, 500}});
    CTotalResultFloorInfectionComponent window;
    Open(window);
    EXPECT_EQ(window.GetLayer(kInfectionBarLayer)->IsVisible(), count > 1);
  }
}

TEST_F(FloorInfectionTest, AStepNeedingMoreThanTheBudgetTakesItAll) {
  // The first step still needs 5000 - 200 = 4800, more than the 1000 to spend, so one save takes
  // the whole budget and the step stays open.
  Event(7, 0, 1000, 200, {{101, 5000}, {102, 100}});
  CTotalResultFloorInfectionComponent window;
  Open(window);
  PressStart();
  int32_t counters[3];
  // No frame has run since the press was scripted, so these are the figures before anything is
  // spent.
  window.GetShownCounters(counters);
  EXPECT_EQ(counters[0], 1000);
  EXPECT_EQ(counters[1], 1000);
  EXPECT_EQ(counters[2], 0);
  RunToIdle(window);
  EXPECT_EQ(g_queue.sent, (std::vector<std::pair<int32_t, int32_t>>{{7, 1000}}));
  EXPECT_EQ(window.GetRemaining(), 0);
  EXPECT_EQ(window.GetEvent(0).gainedPoints, 1000);
  // 1200 of 5000 points leave the gauge well short of full, and with no step finished there is no
  // track to show.
  EXPECT_LT(window.GetPanelOf(0).GetGaugeFrame(), 100);
  EXPECT_FALSE(window.IsSongGetShown());
}

TEST_F(FloorInfectionTest, ABudgetCompletingAStepShowsItsTrack) {
  Event(7, 0, 1000, 0, {{101, 1000}, {102, 500}});
  CTotalResultFloorInfectionComponent window;
  Open(window);
  PressStart();
  // Stops in the middle of the sequence, while the track is up, to read the gauge of the step just
  // finished; the run to idle comes after.
  RunUntil(window, [&] { return window.IsSongGetShown(); });
  EXPECT_EQ(window.GetPanelOf(0).GetGaugeFrame(), 100);
  RunToIdle(window);
  EXPECT_EQ(g_queue.sent, (std::vector<std::pair<int32_t, int32_t>>{{7, 1000}}));
  EXPECT_EQ(window.GetRemaining(), 0);
  // The budget ends exactly with the first step, so nothing goes to the second one and no second
  // save is sent.
  EXPECT_EQ(window.GetEvent(0).completedSteps, 1);
  // The stored event takes over the total of the answer, 0 + 1000.
  EXPECT_EQ(GetFloorInfectionGameData()->FindFloorInfection(7)->exp, 1000);
}

TEST_F(FloorInfectionTest, KnobTurnsStopAtTheEnds) {
  // Three events give the indices 0 to 2, and four turns one way are more than the two moves
  // between the ends.
  for (int32_t i = 0; i < 3; ++i) Event(i + 1, i, 1000, 0, {{101, 500}});
  CTotalResultFloorInfectionComponent window;
  Open(window);
  // Twenty units a turn: four turns one way, six back, four again.
  Script("0 knob 0 512\n5 knob 0 492\n10 knob 0 472\n15 knob 0 452\n20 knob 0 432\n25 knob 0 452\n30 knob 0 472\n35 knob 0 492\n40 knob 0 512\n45 knob 0 532\n50 knob 0 552\n55 knob 0 532\n60 knob 0 512\n65 knob 0 492\n70 knob 0 472\n");
  std::set<int32_t> seen;
  // The last knob line is at frame 70, so 80 frames play the whole script.
  for (int32_t frame = 0; frame < 80; ++frame) {
    Frame(window);
    seen.insert(window.GetSelected());
  }
  // Both ends are reached and never passed.
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
  // Turning the knob moves the selection but does not confirm it.
  EXPECT_TRUE(window.IsSelecting());
}

// Event 1 finishes with its only step; START on it then does nothing,
// and the rest of the budget waits for another event.
TEST_F(FloorInfectionTest, StartOnACompleteEventDoesNothing) {
  Event(1, 0, 1000, 0, {{101, 400}});
  Event(2, 1, 1000, 0, {{102, 5000}});
  CTotalResultFloorInfectionComponent window;
  Open(window);
  PressStart();
  // Both conditions are needed: the window is still selecting when the press is scripted, so
  // waiting for that alone would stop before the first frame.
  RunUntil(window, [&] { return window.IsSongGetShown() && window.IsSelecting(); });
  ASSERT_TRUE(window.IsSelecting());
  EXPECT_TRUE(window.GetEvent(0).IsComplete());
  // Event 1 took 400 of the 1000 points.
  EXPECT_EQ(window.GetRemaining(), 600);
  PressStart();
  // Thirty frames give the press at frame 1 time to start a save, if it were going to.
  for (int32_t frame = 0; frame < 30; ++frame) Frame(window);
  EXPECT_TRUE(window.IsSelecting());
  EXPECT_EQ(g_queue.sent.size(), 1u);
}

TEST_F(FloorInfectionTest, AGuestSendsNothingAndIsShownThePoints) {
  Event(7, 0, 1000, 0, {{101, 5000}});
  // SetUp entered a player, so the switch to a guest has to come before the window is made and
  // loaded.
  Enter(false);
  CTotalResultFloorInfectionComponent window;
  Open(window);
  PressStart();
  RunToIdle(window);
  EXPECT_TRUE(g_queue.sent.empty());
  EXPECT_EQ(window.GetSaveResult(), 0);
  // The points are added to the window's own copy of the event, while the stored event below stays
  // at 0.
  EXPECT_EQ(window.GetEvent(0).gainedPoints, 1000);
  EXPECT_EQ(GetFloorInfectionGameData()->FindFloorInfection(7)->exp, 0);
}

// A failed or refused save is told; nothing of the addition is kept.
TEST_F(FloorInfectionTest, AFailedSaveLeavesTheBudgetAndTheEvent) {
  for (bool refused : {false, true}) {
    GetFloorInfectionGameData()->events.clear();
    Event(7, 0, 1000, 100, {{101, 5000}});
    g_queue = SaveQueue{};
    // The two ways to fail: the request itself fails and the result is -1, or it is done but the
    // answer carries code 1, which becomes the result.
    g_queue.state = refused ? kRequestDone : kRequestFailed;
    g_queue.refuse = refused;
    CTotalResultFloorInfectionComponent window;
    Open(window);
    // Auto mode starts the spending without START, so no script is needed in either round.
    window.SetAuto();
    RunToIdle(window);
    EXPECT_EQ(g_queue.sent.size(), 1u);
    EXPECT_EQ(window.GetSaveResult(), refused ? 1 : -1);
    EXPECT_TRUE(window.IsCrushShown());
    EXPECT_EQ(window.GetRemaining(), 1000);
    EXPECT_EQ(window.GetEvent(0).gainedPoints, 0);
    if (!refused) {
      EXPECT_EQ(GetFloorInfectionGameData()->FindFloorInfection(7)->exp, 100);
    }
  }
}

// In auto mode the points go to the selected event, then on down the
// list, one save each.
TEST_F(FloorInfectionTest, AutoModeSpreadsTheBudgetOneSaveEach) {
  Event(1, 0, 1000, 0, {{101, 300}});
  Event(2, 1, 1000, 0, {{102, 200}, {103, 300}});
  Event(3, 2, 1000, 0, {{103, 5000}});
  CTotalResultFloorInfectionComponent window;
  Open(window);
  window.SetAuto();
  RunToIdle(window);
  // A save ends at the end of a step, so event 2 gets two. The budget runs 1000, 700, 500, 200 and
  // 0, and the last 200 go into the unfinished step of event 3.
  EXPECT_EQ(g_queue.sent, (std::vector<std::pair<int32_t, int32_t>>{{1, 300}, {2, 200}, {2, 300}, {3, 200}}));
  EXPECT_EQ(window.GetRemaining(), 0);
  EXPECT_TRUE(window.GetEvent(1).IsComplete());
}

// Sets up one panel without the window around it. The panel is made after the engine is up and
// released before the engine goes down.
class FloorInfectionPanelTest : public FloorInfectionTest {
 protected:
  void SetUp() override {
    FloorInfectionTest::SetUp();
    ASSERT_TRUE(panel_.Create(57));
    panel_.SetActive(true);
  }
  void TearDown() override {
    panel_.Release();
    FloorInfectionTest::TearDown();
  }
  // Builds the window's form of an event by hand, with every step on music 101. The steps lie in
  // an array with a separate count, so the points given must fit that array.
  static FloorInfectionEventRecord Record(int32_t stored, std::vector<int32_t> points) {
    FloorInfectionEventRecord record = {};
    record.event.id = 12;
    record.event.target_id = 1;
    record.event.start_date = 1766000000;
    record.event.end_date = 1767000000;
    record.event.music_count = (int32_t)points.size();
    for (size_t i = 0; i < points.size(); ++i) record.event.musics[i] = {101, points[i]};
    record.storedPoints = stored;
    record.AddPoints(0);
    return record;
  }
  CFloorInfectionPeace panel_;
};

TEST_F(FloorInfectionPanelTest, NoEventHidesThePanelAndClearsTheDate) {
  FloorInfectionEventRecord record = Record(100, {400});
  panel_.SetEvent(&record);
  // The text is seen filled first, so that the empty text after the null event shows a real
  // clearing.
  EXPECT_NE(std::string(panel_.GetDateText()), "");
  panel_.SetEvent(nullptr);
  EXPECT_STREQ(panel_.GetDateText(), "");
  EXPECT_FALSE(panel_.IsVisible());
  EXPECT_EQ(panel_.GetEvent(), nullptr);
}

TEST_F(FloorInfectionPanelTest, ACompleteEventShowsItsBreakAndTheStepAfterTheLast) {
  FloorInfectionEventRecord record = Record(900, {400, 500});
  panel_.SetEvent(&record);
  panel_.PlayIn();
  Frame(panel_);
  EXPECT_TRUE(record.IsComplete());
  // 900 points cover both steps, 400 + 500, so the index is 2, one past the last step, and is
  // shown as 3.
  EXPECT_EQ(panel_.GetStepIndex() + 1, 3);
  EXPECT_TRUE(ClipVisible(panel_.GetLayer(0), "fi_break_zumi_usr"));
  EXPECT_FALSE(panel_.GetLayer(1)->IsVisible());
  // An open event on the same panel must undo the complete look; with 100 of 400 points it stands
  // at the first step.
  FloorInfectionEventRecord open = Record(100, {400, 500});
  panel_.SetEvent(&open);
  Frame(panel_);
  EXPECT_FALSE(ClipVisible(panel_.GetLayer(0), "fi_break_zumi_usr"));
  EXPECT_EQ(panel_.GetStepIndex() + 1, 1);
}

TEST_F(FloorInfectionPanelTest, AnAdditionBeyondTheStepFillsTheGaugeAndReturnsTheRest) {
  struct Case {
    // With 100 of 400 points stored, 300 are missing: adding 100 gives 200 / 400 = 50, and adding
    // 1000 fills the gauge and returns 1000 - 300 = 700. The final 0 shows 25 again, so additions
    // shown before do not pile up.
    int32_t amount, frame, overflow;
  } cases[] = {{100, 50, 0}, {300, 100, 0}, {1000, 100, 700}, {0, 25, 0}};
  FloorInfectionEventRecord record = Record(100, {400, 500});
  panel_.SetEvent(&record);
  for (const Case &c : cases) {
    EXPECT_EQ(panel_.ShowAdd(c.amount), c.overflow) << c.amount;
    EXPECT_EQ(panel_.GetAddFrame(), c.frame) << c.amount;
  }
}

TEST_F(FloorInfectionPanelTest, TheDateShowsOnlyBelowThreeHundred) {
  FloorInfectionEventRecord record = Record(100, {400});
  panel_.SetEvent(&record);
  panel_.PlayIn();
  for (float y : {300.0f, 301.0f, 120.0f, 900.0f}) {
    panel_.SetY(y);
    Frame(panel_);
    // Below means further down the screen: 301 and 900 draw the date, 120 and exactly 300 do not.
    EXPECT_EQ(panel_.IsDateDrawn(), y > 300) << y;
  }
}

}  // namespace
}  // namespace result_events_test
