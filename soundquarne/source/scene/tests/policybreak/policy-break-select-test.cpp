// The policy break select: its panel list, scroll and power arithmetic,
// and the screen over the content's packages on the 2D engine's recording
// device and the board's script, with the policy break events of a player
// load and the save seam answering as the request machine does: the
// refusals on the list, the time running out, the power figures, and a
// save that raises the entry's power against one refused or failed, which
// keeps the held power; and the store's unlock item window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app-shutter.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-policy-break.h"
#include "gamehelper-player.h"
#include "gamehelper-policy-break.h"
#include "network-answers.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "support/entry-fixture.h"
#include "tl2d-render.h"
#include "tl2d-fixture.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "ui-menu-frame.h"

namespace {

using namespace station;

// Reduces a panel list to its kinds, so that the cases can be written as plain rows; entry and
// weight are checked apart from them.
std::vector<int32_t> KindsOf(const std::vector<StationPolicyBreakPanelKey> &panels) {
  std::vector<int32_t> kinds;
  for (const StationPolicyBreakPanelKey &panel : panels) kinds.push_back(panel.kind);
  return kinds;
}

// A group is one cancel panel and then the entries by falling id, and whole groups are repeated
// until there are at least six panels. One entry makes groups of two, so three of them; three
// entries make groups of four, so two of them and eight panels; five entries fill six panels with
// a single group.
TEST(PolicyBreakRulesTest, TheListRepeatsCancelAndEntriesToSixPanelsSortedByIdLargestFirst) {
  // The figures are id, current power, the power to reach and held power. They give one entry of
  // each kind: 100 of 600 with 50 held is open (1), 600 of 600 is broken (3), and nothing held is
  // without power (2).
  const StationPolicyBreakFigures open = {5, 100, 600, 50}, broken = {9, 600, 600, 50}, idle = {7, 0, 600, 0};
  struct Case {
    std::vector<StationPolicyBreakFigures> entries;
    std::vector<int32_t> kinds;
  } cases[] = {
      {{}, {0, 0, 0, 0, 0, 0}},
      {{open}, {0, 1, 0, 1, 0, 1}},
      {{open, broken}, {0, 3, 1, 0, 3, 1}},
      {{open, broken, idle}, {0, 3, 2, 1, 0, 3, 2, 1}},
      {{open, broken, idle, open, idle}, {0, 3, 2, 2, 1, 1}},
  };
  for (const Case &c : cases) EXPECT_EQ(KindsOf(StationPolicyBreakList(c.entries)), c.kinds) << c.entries.size();
  const std::vector<StationPolicyBreakPanelKey> two = StationPolicyBreakList({open, broken});
  // A panel's entry is the index in the vector passed in, not the id: id 9 stands second there, so
  // the first panel after cancel carries 1.
  EXPECT_EQ(two[1].entry, 1) << "id 9 first";
  EXPECT_EQ(two[2].entry, 0);
  EXPECT_EQ(two[0].weight, -1);
  EXPECT_EQ(two[1].weight, 0) << "broken";
  // The open entry weighs its current and held power, 100 + 50. Cancel at -1 lies below even a
  // broken entry at 0, so the list starts on an entry whenever there is one.
  EXPECT_EQ(two[2].weight, 150);
  // Panel 5 is a copy of panel 2 with the same weight; on a tie the first one is taken.
  EXPECT_EQ(StationPolicyBreakHeaviest(two), 2);
  EXPECT_EQ(StationPolicyBreakHeaviest(StationPolicyBreakList({})), 0);
}

TEST(PolicyBreakRulesTest, SixtyFourEntriesOfferTheFirstSixtyThreeInTheSixtyFourPanels) {
  std::vector<StationPolicyBreakFigures> entries;
  for (int32_t id = 1; id <= 64; ++id) entries.push_back({id, 0, 600, 10});
  const std::vector<StationPolicyBreakPanelKey> panels = StationPolicyBreakList(entries);
  ASSERT_EQ(panels.size(), static_cast<size_t>(kStationPolicyBreakPanels));
  // With the cancel panel, 64 entries would need 65 panels. The cut is made in the order given,
  // before the sort: index 63 has the largest id, 64, and would have led the list, yet it is the
  // one left out. Index 62, id 63, leads instead.
  for (const StationPolicyBreakPanelKey &panel : panels) EXPECT_NE(panel.entry, 63) << "the 64th entry";
  EXPECT_EQ(panels[1].entry, 62);
}

TEST(PolicyBreakRulesTest, PowerFiguresScrollAndTheHeldPowerLeft) {
  // The reach is current plus held power, cut at the maximum: 100 + 50 gives 150, 100 + 900 gives
  // 600. An entry already past its maximum is not pulled back, so 700 of 600 stays 700, and the
  // largest held value still ends at 600.
  struct Reach {
    StationPolicyBreakFigures entry;
    int32_t kind, reach;
  } reaches[] = {
      {{1, 100, 600, 50}, kPolicyBreakOpen, 150},     {{1, 100, 600, 900}, kPolicyBreakOpen, 600},
      {{1, 100, 600, 0}, kPolicyBreakNoPower, 100},   {{1, 600, 600, 50}, kPolicyBreakBroken, 600},
      {{1, 700, 600, 50}, kPolicyBreakBroken, 700},   {{1, 0, 600, 2147483647}, kPolicyBreakOpen, 600},
  };
  for (const Reach &r : reaches) {
    EXPECT_EQ(StationPolicyBreakKindOf(r.entry), r.kind) << r.entry.current << " " << r.entry.held;
    EXPECT_EQ(StationPolicyBreakToReach(r.entry), r.reach) << r.entry.current << " " << r.entry.held;
  }
  // The arguments are the held power, then the entry's power before and after. What the entry
  // gained is taken off: 900 - (600 - 100) leaves 400, and 100 - (900 - 100) stops at 0.
  EXPECT_EQ(StationPolicyBreakHeldAfter(500, 100, 600), 0);
  EXPECT_EQ(StationPolicyBreakHeldAfter(900, 100, 600), 400);
  EXPECT_EQ(StationPolicyBreakHeldAfter(100, 100, 900), 0) << "never below 0";

  // A step forward starts 220 below with speed -90 and eases to rest.
  int32_t offset = 220, speed = -90;
  // Each step adds the speed to the offset, then sets the speed to a third of the new offset,
  // towards zero and without its fraction: 220 - 90 is 130, and 130 / 3 gives -43. From 12 the
  // next offset would be 8, but there the scroll snaps to 0 with no speed, as thirds alone would
  // creep on.
  const int32_t path[][2] = {{130, -43}, {87, -29}, {58, -19}, {39, -13}, {26, -8}, {18, -6}, {12, -4}, {0, 0}};
  for (const auto &step : path) {
    StationPolicyBreakScroll(&offset, &speed);
    EXPECT_EQ(offset, step[0]);
    EXPECT_EQ(speed, step[1]);
  }
  // A positive offset starts the drawing one slot later and a negative one a slot earlier, round
  // the ring of six: from slot 0, 220 gives 1 and -220 gives 5. At rest the slot is left as it is.
  EXPECT_EQ(StationPolicyBreakFirstSlot(0, 220, 6), 1);
  EXPECT_EQ(StationPolicyBreakFirstSlot(0, -220, 6), 5);
  EXPECT_EQ(StationPolicyBreakFirstSlot(5, 0, 6), 5);
}

// Writes one element with its type as an attribute: Typed("id", "s32", 7) gives <id
// __type="s32">7</id>. The values are not escaped, which numbers do not need.
std::string Typed(const char *name, const char *type, int64_t value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + std::to_string(value) + "</" + name + ">";
}

// The cases fill this by position. exp is the power the entry already has, max the point of its
// one stage, and a music of -1 stands for a stage without one.
struct TestEvent {
  int32_t id, target, exp, music, max;
};

// A player load's policy break group: the events with one stage each at
// their maximum, and the power held per target.
std::string PolicyBreakLoad(const std::vector<TestEvent> &events, const std::vector<std::pair<int32_t, int32_t>> &held) {
  std::string x = "<qn5_load><pb>";
  for (const TestEvent &e : events)
    x += "<info>" + Typed("id", "s32", e.id) + Typed("target_id", "s32", e.target) + Typed("exp", "s32", e.exp) +
         Typed("start_date", "u64", 1546300800000ll) + Typed("end_date", "u64", 1548979200000ll) + "<music>" +
         Typed("no", "s32", 0) + Typed("point", "s32", e.max) + Typed("music_id", "s32", e.music) + "</music></info>";
  for (const auto &[target, energy] : held)
    x += "<energy>" + Typed("target_id", "s32", target) + Typed("energy", "s32", energy) + "</energy>";
  return x + "</pb></qn5_load>";
}

// The request machine as the select meets it: what was queued, then the
// state and answer the test gives.
struct SaveSeam {
  // The members are static because the hooks are lambdas without captures: they can reach the
  // queued values, the state and the answer only through the type itself.
  static inline int32_t sent[2] = {0, 0}, starts = 0, state = kRequestRunning, answer[2] = {0, 0};
  static void Install() {
    // The table is static so that the pointer handed over stays valid after Install returns.
    static const PolicyBreakSaveHooks hooks = {[](const int32_t values[2]) {
                                                 sent[0] = values[0];
                                                 sent[1] = values[1];
                                                 ++starts;
                                                 return true;
                                               },
                                               [] { return state; }, [] { return (const int32_t *)answer; }};
    // A test with several cases installs the seam again for each, so that a save of the case
    // before is not counted and its finished state does not answer the next request. The sent
    // values and the answer are left as they were; a case that reads them sets them first.
    starts = 0;
    state = kRequestRunning;
    SetPolicyBreakSaveHooks(&hooks);
  }
};

class PolicyBreakSelectTest : public entry_test::EntryTest {
 protected:
  // The game data must exist before the player record is marked as entered and before a test loads
  // events into it. The knob reader passes the raw movement of the scripted knob on as steps.
  void SetUp() override {
    EntryTest::SetUp();
    CreateAllGameData();
    SetKnobStepReader([](int32_t knob, int32_t) { return GetKnobMovement(knob); });
    app_component_test::WriteCachedPackages(root, "policybreak", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"station.xml", "connect.xml"}, out);
    });
    const int32_t packages[] = {kShopPackage, 75};
    ASSERT_TRUE(GraphicUtility::LoadPackages(packages, 2));
    GetPlayerInfoRecord()->entered = 1;
    SaveSeam::Install();
  }
  void TearDown() override {
    // Both replacements are process-wide, so they are taken out again before the data goes, and
    // the next fixture does not start with them.
    SetPolicyBreakSaveHooks(nullptr);
    SetKnobStepReader(nullptr);
    DestroyAllGameData();
    EntryTest::TearDown();
  }
  static void Load(const std::vector<TestEvent> &events, const std::vector<std::pair<int32_t, int32_t>> &held) {
    network_testing::AnswerDocument answer(PolicyBreakLoad(events, held));
    // Emptied first, because some tests load once per case and entries or held power of the case
    // before would otherwise be able to remain beside the new ones.
    GetPolicyBreakGameData()->Reset();
    GetPolicyBreakGameData()->ReadResponse(answer.top);
  }
  static int32_t Held(int32_t target) {
    const PolicyBreakEnergy *energy = GetPolicyBreakGameData()->FindEnergy(target);
    // -1 tells a target without a record from one whose held power is spent to 0.
    return energy != nullptr ? energy->energy : -1;
  }
  // The index is the event's place in the load, not its id, and must exist, as the pointer is
  // followed unchecked.
  static int32_t Power(int32_t index) { return GetPolicyBreakGameData()->GetEvent(index)->exp; }
  // START every 40 frames from frame 60.
  void PressStart(int times) {
    std::string script = "0 knob 0 512\n";
    // Two presses go down at frames 60 and 100, each for one frame, so that each is a fresh press.
    // With none, the script just holds the knob still.
    for (int i = 0; i < times; ++i)
      script += std::to_string(60 + 40 * i) + " button 3 down\n" + std::to_string(61 + 40 * i) + " button 3 up\n";
    ScriptButtons(script);
  }
};

TEST_F(PolicyBreakSelectTest, WithoutAnEntrySixCancelPanelsAndStartEndsWithoutAResult) {
  PressStart(1);
  CStationPolicyBreakSelect select;
  ASSERT_TRUE(select.Create(41));
  ASSERT_EQ(select.GetPanelCount(), 6);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(select.GetPanel(i)->GetKind(), kPolicyBreakCancel);
  select.Start(nullptr);
  // RunUntil gives the number of frames it took, so a value above 0 means that the condition was
  // met within its limit.
  ASSERT_GT(RunUntil(&select, [&] { return select.IsDone(); }), 0);
  EXPECT_FALSE(select.GetResult(nullptr, nullptr, nullptr));
  EXPECT_EQ(SaveSeam::starts, 0);
}

TEST_F(PolicyBreakSelectTest, ABrokenEntryOrOneWithoutHeldPowerIsRefusedAndTheListStays) {
  struct Case {
    int32_t exp, held;
    // The broken entry has 500 held, which shows that power to spend does not reopen it; the other
    // has room up to 600 but nothing to spend.
    int32_t kind;
  } cases[] = {{600, 500, kPolicyBreakBroken}, {100, 0, kPolicyBreakNoPower}};
  for (const Case &c : cases) {
    Load({{7, 1, c.exp, -1, 600}}, {{1, c.held}});
    PressStart(1);
    CStationPolicyBreakSelect select;
    ASSERT_TRUE(select.Create(41));
    ASSERT_EQ(select.GetPanel(select.GetSelected())->GetKind(), c.kind) << "the first of the heaviest";
    select.Start(nullptr);
    // The press comes at frame 60, so the other half of the run would show a confirmation or a
    // save that it had set off.
    Run(&select, 120);
    EXPECT_TRUE(select.IsSelecting()) << c.kind;
    EXPECT_FALSE(select.IsDone()) << c.kind;
    EXPECT_EQ(SaveSeam::starts, 0) << c.kind;
  }
}

// The list holds 64 panels: of 64 open entries the select offers the first
// 63 and says so once.
TEST_F(PolicyBreakSelectTest, SixtyFourOpenEntriesOfferTheFirstSixtyThreeWithOneLine) {
  std::vector<TestEvent> events;
  for (int32_t id = 1; id <= 64; ++id) events.push_back({id, 1, 0, -1, 600});
  Load(events, {{1, 50}});
  ASSERT_EQ(CountPolicyBreakEntries(), 64);
  // The capture opens after the entries were counted and no frame is run under it, so the one line
  // comes from building the list.
  tl2d_test::LogCapture log;
  CStationPolicyBreakSelect select;
  ASSERT_TRUE(select.Create(41));
  ASSERT_EQ(select.GetPanelCount(), kStationPolicyBreakPanels);
  for (int32_t i = 0; i < select.GetPanelCount(); ++i) EXPECT_NE(select.GetPanel(i)->GetEntry(), 63) << i;
  EXPECT_EQ(log.Count("64 policy break entries, the first 63 offered"), 1);
}

TEST_F(PolicyBreakSelectTest, TheListStopsAtTheFirstEntryWhoseStageMusicIsMissing) {
  // The middle event names a music that is not in the database. The count ends there instead of
  // passing over it: the third event needs no music, yet it is not offered either.
  Load({{7, 1, 0, -1, 600}, {8, 1, 0, 123456, 600}, {9, 1, 0, -1, 600}}, {{1, 50}});
  EXPECT_EQ(CountPolicyBreakEntries(), 1);
  CStationPolicyBreakSelect select;
  ASSERT_TRUE(select.Create(41));
  bool dated = false;
  for (int32_t i = 0; i < select.GetPanelCount(); ++i) {
    // Cancel panels and copies of entry 0 pass; an index of 1 or 2 would mean that the list went
    // on past the missing music.
    EXPECT_LE(select.GetPanel(i)->GetEntry(), 0);
    // The period's arrow in the font's code page 932, whatever the zone.
    if (select.GetPanel(i)->GetEntry() == 0)
      dated = std::string(select.GetPanel(i)->GetPeriod()).find(" \x81\xa8 ") != std::string::npos;
  }
  EXPECT_TRUE(dated);
}

TEST_F(PolicyBreakSelectTest, HeldPowerOf24000OrMoreShowsTheMaximumArt) {
  for (auto [held, max] : {std::pair{23999, false}, {24000, true}, {30000, true}}) {
    Load({{7, 1, 0, -1, 600}}, {{1, held}});
    ScriptButtons("0 knob 0 512\n");
    CStationPolicyBreakSelect select;
    ASSERT_TRUE(select.Create(41));
    select.Start(nullptr);
    Run(&select, 20);
    // The limit itself counts as the maximum: 23999 does not show the art, 24000 does. The figure
    // is not held to that limit, so 30000 reads 30000.
    EXPECT_EQ(select.IsShowingMaxPower(), max) << held;
    EXPECT_EQ(select.GetHeldFigure().GetValue(), std::min(held, 9999999)) << held;
  }
}

TEST_F(PolicyBreakSelectTest, TheTimeRunningOutSelectsCancelAndInTheConfirmationAnswersNo) {
  ASSERT_TRUE(LoadEntryPackages());
  Load({{7, 1, 100, -1, 600}}, {{1, 50}});
  for (bool inConfirmation : {false, true}) {
    PressStart(inConfirmation ? 1 : 0);
    MenuFrame *frame = CreateMenuFrame(6, 31);
    ASSERT_NE(frame, nullptr);
    frame->Open();
    StationMenuTimer timer;
    timer.Attach(frame);
    // The longer time leaves room for the press at frame 60 to open the confirmation before the
    // time is up; the shorter one runs out on the list, with no press scripted.
    timer.Start(inConfirmation ? 3 : 1);
    CStationPolicyBreakSelect select;
    ASSERT_TRUE(select.Create(41));
    select.Start(frame);
    bool confirmed = false;
    // The loop is written out because the menu frame with its timer has to advance along with the
    // select on every frame. The confirmation is noted as it happens, since it is gone by the time
    // the select is done. The limit of 900 keeps a select that never ends from hanging the test.
    for (int i = 0; i < 900 && !select.IsDone(); ++i) {
      select.Update();
      frame->Update();
      select.Draw();
      Frame();
      confirmed = confirmed || select.IsConfirming();
    }
    EXPECT_TRUE(select.IsDone()) << inConfirmation;
    EXPECT_EQ(confirmed, inConfirmation);
    EXPECT_EQ(select.GetSelected(), 0) << "the cancel panel";
    EXPECT_FALSE(select.GetResult(nullptr, nullptr, nullptr));
    EXPECT_EQ(SaveSeam::starts, 0);
    // The select was started with this menu frame, so it is released before the frame is
    // destroyed.
    select.Release();
    DestroyMenuFrame();
  }
}

// The outcome follows the answer's power, not the request's state alone. From 100 to 450 the entry
// gains 350, so 1200 held becomes 850, although all 1200 was sent. A finished request that answers
// 100 has raised nothing and is treated like a failed one.
TEST_F(PolicyBreakSelectTest, OnlyASaveThatRaisesThePowerBreaksAndSpendsTheHeldPower) {
  struct Case {
    const char *name;
    int32_t state, after;
    bool broke;
    int32_t heldAfter, powerAfter;
  } cases[] = {
      {"raised", kRequestDone, 450, true, 850, 450},
      {"no increase", kRequestDone, 100, false, 1200, 100},
      {"failed", kRequestFailed, 0, false, 1200, 100},
  };
  for (const Case &c : cases) {
    // Loaded anew for each case, because a raised save changes both the entry's power and the held
    // power.
    Load({{7, 1, 100, -1, 600}}, {{1, 1200}});
    SaveSeam::Install();
    // The first press opens the confirmation and the second accepts it, which queues the save.
    PressStart(2);
    CStationPolicyBreakSelect select;
    ASSERT_TRUE(select.Create(41));
    select.Start(nullptr);
    ASSERT_GT(RunUntil(&select, [&] { return select.IsRequesting(); }, 600), 0) << c.name;
    // The request is left running for 90 frames, in which the select must go on waiting without
    // queueing it again.
    Run(&select, 90);
    EXPECT_EQ(SaveSeam::starts, 1) << c.name;
    // The save names the event by its id, 7, while the result below names it by its index, 0.
    EXPECT_EQ(SaveSeam::sent[0], 7) << "the entry id";
    EXPECT_EQ(SaveSeam::sent[1], 1200) << "all held power";
    SaveSeam::answer[0] = 0;
    SaveSeam::answer[1] = c.after;
    SaveSeam::state = c.state;
    const int frames = RunUntil(&select, [&] { return !select.IsRequesting(); }, 600);
    ASSERT_GT(frames, 0) << c.name;
    // The length of the wait tells the two ways apart: a raised power leaves the requesting state
    // in under 180 frames.
    EXPECT_EQ(frames >= 180, !c.broke) << c.name << ": the refusal stands 180 frames";
    int32_t entry = -1, before = 0, after = 0;
    EXPECT_EQ(select.GetResult(&entry, &before, &after), c.broke) << c.name;
    if (c.broke) {
      EXPECT_EQ(entry, 0);
      EXPECT_EQ(before, 100);
      EXPECT_EQ(after, 450);
      CShutter::GetInstance()->SetClosed();
    }
    ASSERT_GT(RunUntil(&select, [&] { return select.IsDone(); }, 600), 0) << c.name;
    EXPECT_EQ(Held(1), c.heldAfter) << c.name;
    EXPECT_EQ(Power(0), c.powerAfter) << c.name;
    EXPECT_EQ(SaveSeam::starts, 1) << c.name << ": not sent again";
  }
}

// A draw of a rendered frame: its vertices' digest and the scissor it is
// kept to ("" for the whole screen).
struct RecordedDraw {
  std::string digest, scissor;
};

std::vector<RecordedDraw> RecordedDraws(const std::vector<std::string> &lines) {
  std::vector<RecordedDraw> draws;
  for (const std::string &line : lines) {
    // rfind from position 0 can match only at the start, so this keeps the lines that begin with
    // the draw's name.
    if (line.rfind("DrawPrimitive", 0) != 0) continue;
    const size_t digest = line.find(" digest "), scissor = line.find(" scissor ");
    // The digest is the 10 characters after " digest ", which is 8 long. The scissor runs from its
    // own word to the end of the line, so the text compared later has the form "scissor 0 300 1080
    // 1920".
    draws.push_back({line.substr(digest + 8, 10), scissor == std::string::npos ? "" : line.substr(scissor + 1)});
  }
  return draws;
}

// The list scrolls under the held power window. A turn of the knob moves
// the list from the entry to its next copy, so only the panels move:
// what moved (the panels with their texts and gauges) draws inside the
// list's clip, cut to the screen; what stayed (the backdrop, the frame,
// the held power window and its figures) on the whole screen.
TEST_F(PolicyBreakSelectTest, ThePanelsTheirTextsAndGaugesDrawInsideTheListsClipAndNothingElseDoes) {
  constexpr int kTurnFrame = 100;
  Load({{7, 1, 100, -1, 600}}, {{1, 50}});
  ScriptButtons("0 knob 0 512\n" + std::to_string(kTurnFrame) + " knob 0 516\n");
  CStationPolicyBreakSelect select;
  ASSERT_TRUE(select.Create(41));
  select.Start(nullptr);
  const int shown = RunUntil(&select, [&] { return select.IsSelecting(); });
  ASSERT_GT(shown, 0);
  ASSERT_LT(shown, kTurnFrame - 10);
  // Brings the total to 99 frames however long the list took to appear, so the first picture is
  // taken at rest, just ahead of the turn. The check above leaves more than ten frames between the
  // list's appearance and the turn.
  Run(&select, kTurnFrame - 1 - shown);
  const int32_t before = select.GetSelected();
  const auto rendered = [&] {
    select.Update();
    select.Draw();
    // Cleared after the draws are queued and before they are rendered, so that the lines returned
    // belong to this one picture.
    lines.clear();
    Frame();
    device->BeginScene();
    TL2D::RenderAll();
    device->EndScene();
    return RecordedDraws(lines);
  };
  const std::vector<RecordedDraw> still = rendered();
  std::vector<RecordedDraw> moved;
  // Stops at the first picture in which the selection has changed, when the panels are displaced;
  // up to three frames are allowed for the turn to arrive.
  for (int frame = 0; frame < 3 && select.GetSelected() == before; ++frame) moved = rendered();
  ASSERT_NE(select.GetSelected(), before);
  // Both panels show the same entry, so their texts and gauges have the same content and a changed
  // digest comes from the movement.
  ASSERT_EQ(select.GetPanel(select.GetSelected())->GetEntry(), select.GetPanel(before)->GetEntry());
  // The two pictures are compared draw by draw at the same index, which needs equal counts.
  ASSERT_EQ(moved.size(), still.size());
  const std::string list = "scissor 0 300 1080 1920";
  size_t panels = 0, others = 0;
  for (size_t i = 0; i < still.size(); ++i) {
    const bool panel = moved[i].digest != still[i].digest;
    EXPECT_EQ(moved[i].scissor, panel ? list : "") << "draw " << i << (panel ? ", which moved" : ", which stayed");
    EXPECT_EQ(still[i].scissor, moved[i].scissor) << "draw " << i;
    (panel ? panels : others) += 1;
  }
  // Both groups must have members, or one half of the rule would hold without having been tried.
  EXPECT_GT(panels, 0u);
  EXPECT_GT(others, 0u);
}

TEST_F(PolicyBreakSelectTest, TheStoreUnlockItemShowsAPlaceholderJacketAndAtMost99) {
  CStationStoreUnlockItem window;
  ASSERT_TRUE(window.Create(0));
  struct Case {
    const char *jacket;
    bool withCount;
    int32_t count;
    const char *shown;
    int32_t digits;
  } cases[] = {{nullptr, true, 150, "jk_005_dummy", 99}, {"jk_005_dummy", true, 7, "jk_005_dummy", 7},
               {nullptr, false, 3, "jk_005_dummy", 7}};
  for (const Case &c : cases) {
    window.Show(c.jacket, c.withCount, c.count);
    Run(&window, 2);
    EXPECT_STREQ(window.GetJacket(), c.shown) << c.count;
    EXPECT_EQ(window.GetCount().GetValue(), c.digits) << c.count;
    EXPECT_EQ(window.IsCountShown(), c.withCount) << c.count;
    EXPECT_EQ(window.IsMessageShown(), !c.withCount) << c.count;
  }
  ASSERT_GT(RunUntil(&window, [&] { return window.IsListShown(); }), 0);
}

}  // namespace
