// The bonus point panel filled from the player profile and the festival
// record, the infection counters and the infection panels' sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "kzm-std-number.h"
#include "ui-bonus-panel.h"
#include "ui-infection-panel.h"
#include "windows/window-fixture.h"
#include "words/sjis.h"

namespace ui_window_test {
namespace {

// The game data store made for each test.
class GameDataWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    WindowTest::TearDown();
  }
};

class BonusPanelTest : public GameDataWindowTest {
 protected:
  static void SetBonus(const std::vector<LiveEnergyEntry> &entries) {
    GetPlayerInfoRecord()->live_energy_bonus = entries;
  }
};

// The text after the markup prefix (everything up to the last ']').
static std::string Shown(const CULKazariFontMcOff &font) {
  std::string text = font.GetText();
  size_t end = text.rfind(']');
  return end == std::string::npos ? text : text.substr(end + 1);
}

TEST_F(BonusPanelTest, KindsAreSummedIntoCards) {
  struct Case {
    std::vector<LiveEnergyEntry> entries;
    std::string total;
    std::vector<std::pair<std::string, std::string>> cards;
    const char *movie;
  } cases[] = {
      {{{3, 10}, {3, 5}, {0, 2}}, "+ 17", {{"デイリーボーナス", "2"}, {"LIGHT START ボーナス", "15"}}, "bd_fuda2"},
      {{{7, 1}}, "+ 1", {{"TRACK プレー ボーナス", "1"}}, "bd_fuda1"},
      // A fourth kind has no card and no card movie fits.
      {{{1, 1}, {2, 2}, {4, 4}, {8, 8}},
       "+ 15",
       {{"MIXがプレーされた", "1"}, {"MIXにGOODがつけられた", "2"}, {"STANDARD START ボーナス", "4"}},
       nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.total);
    SetBonus(c.entries);
    CBonusPointPanel panel;
    ASSERT_TRUE(panel.Create(kBonusPanelPlayer));
    panel.Fill();
    EXPECT_TRUE(panel.HasEntries());
    EXPECT_EQ(Shown(panel.GetTotalText()), c.total);
    EXPECT_STREQ(panel.GetTotalText().GetText(), ("[f:9][c:000000][sz:60][p:5]" + c.total).c_str());
    ASSERT_GE(panel.GetShownEntries().size(), c.cards.size());
    for (size_t n = 0; n < c.cards.size(); n++) {
      EXPECT_EQ(Shown(panel.GetCardTitle(static_cast<int32_t>(n))), ui_test::Sjis(c.cards[n].first));
      EXPECT_EQ(Shown(panel.GetCardPoints(static_cast<int32_t>(n))), c.cards[n].second);
    }
    EXPECT_STREQ(panel.GetCardMovie() ? panel.GetCardMovie() : "none", c.movie ? c.movie : "none");
  }
}

TEST_F(BonusPanelTest, EmptyListHasNoEntries) {
  CBonusPointPanel panel;
  ASSERT_TRUE(panel.Create(kBonusPanelPlayer));
  panel.Fill();
  EXPECT_FALSE(panel.HasEntries());
  EXPECT_TRUE(panel.IsFinished());
}

TEST_F(BonusPanelTest, FestivalShowsTheDayBeforeItsEnd) {
  CQrnFesInfoGameData *fes = GetQrnFesInfoGameData();
  fes->fes_id = 3;
  fes->fes_name = "FES";
  // Local midnight of 2026-12-01 and of 2026-12-10.
  std_tm tm = {};
  uint32_t noon = 1796083200u + 12 * 3600;  // 2026-12-01 12:00 UTC
  int32_t offset = std_localtime(&tm, noon);
  fes->time_start = 1796083200u - static_cast<uint32_t>(offset);
  fes->time_end = fes->time_start + 9 * 86400u;
  GetPlayerInfoRecord()->live_energy_history = {{5, 3}};
  CBonusPointPanel panel;
  ASSERT_TRUE(panel.Create(kBonusPanelFestival));
  panel.Fill();
  EXPECT_TRUE(panel.GetFestivalText().IsVisible());
  EXPECT_EQ(Shown(panel.GetFestivalText()), "FES  12.01 - 12.09");
  EXPECT_EQ(Shown(panel.GetCardTitle(0)), ui_test::Sjis("BLASTER START ボーナス"));

  fes->fes_id = 0;
  panel.Fill();
  EXPECT_FALSE(panel.GetFestivalText().IsVisible());
}

TEST_F(BonusPanelTest, OpensHoldsAndClosesWithItsVoices) {
  struct Case {
    int request;  // the frame of RequestClose; -1 none
    int finished;
  } cases[] = {
      // Holding from the 21st update (its first frame is the 22nd); the
      // hold passes 300 frames, then "out" to "out_end" and idle.
      {-1, 335},
      {40, 53},
      // A request before the hold is not kept.
      {10, 335},
  };
  SetBonus({{0, 2}});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.request);
    WindowVoices().clear();
    PressStartAt(-1);
    CBonusPointPanel panel;
    ASSERT_TRUE(panel.Create(kBonusPanelPlayer));
    panel.Fill();
    panel.Start();
    int frames = 0;
    while (frames < 400 && (frames == 0 || !panel.IsFinished())) {
      if (frames == c.request) panel.RequestClose();
      RunOne([&] {
        panel.Update();
        panel.Draw();
      });
      ++frames;
    }
    EXPECT_EQ(frames, c.finished);
    EXPECT_EQ(WindowVoices(), (std::vector<WindowVoice>{{89, false, false}, {93, false, false}}));
    ASSERT_NE(panel.GetLayer(), nullptr);
    EXPECT_TRUE(panel.GetLayer()->IsVisible());
  }
}

class InfectionPanelTest : public GameDataWindowTest {
 protected:
  void SetUp() override {
    GameDataWindowTest::SetUp();
    GetPlayerInfoRecord()->entered = 1;
  }
  void TearDown() override {
    LoadPacketBlockCounters(nullptr);
    LoadInfectionCounters(nullptr);
    GameDataWindowTest::TearDown();
  }
  // Reads `xml` as an answer and hands its root to `load`.
  static void LoadAnswer(const std::string &xml, void (*load)(property_node)) {
    std::vector<uint64_t> memory(1 << 17);
    property doc = property_mem_read(xml.data(), static_cast<uint32_t>(xml.size()), PROP_FLAG_READ | PROP_FLAG_CREATE,
                                     memory.data(), static_cast<uint32_t>(memory.size() * sizeof(uint64_t)));
    ASSERT_NE(doc, nullptr);
    load(property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST));
    property_destroy(doc);
  }
  static std::string Counter(const char *name, int64_t before, int64_t after) {
    return "<" + std::string(name) + "><before __type=\"s32\">" + std::to_string(before) +
           "</before><after __type=\"s32\">" + std::to_string(after) + "</after></" + name + ">";
  }
  static void SetPacketBlock(int32_t packetBefore, int32_t blockBefore, int32_t packetAfter, int32_t blockAfter) {
    LoadAnswer("<pb_infection>" + Counter("packet", packetBefore, packetAfter) +
                   Counter("block", blockBefore, blockAfter) + "</pb_infection>",
               LoadPacketBlockCounters);
  }
  static void SetThree(const int32_t before[3], const int32_t after[3]) {
    LoadAnswer("<pbc_infection>" + Counter("packet", before[0], after[0]) + Counter("block", before[1], after[1]) +
                   Counter("coloris", before[2], after[2]) + "</pbc_infection>",
               LoadInfectionCounters);
  }
  // Runs until idle again (at most 400 frames); the steps seen, one per
  // frame, -1 once idle.
  std::vector<int32_t> Show(CInfectionPanelBase *panel) {
    std::vector<int32_t> steps;
    panel->Start();
    while (steps.size() < 400 && (steps.empty() || !panel->IsIdle())) {
      RunOne([&] {
        panel->Update();
        panel->Draw();
      });
      steps.push_back(panel->IsIdle() ? -1 : panel->GetStep());
    }
    return steps;
  }
  static int Count(const std::vector<int32_t> &steps, int32_t step) {
    return static_cast<int>(std::count(steps.begin(), steps.end(), step));
  }
};

// The answer's values, each clamped to the eight digits shown; an absent
// one and a table without its node are 0; only a value before counts as
// something to show, and the coloris does not.
TEST_F(InfectionPanelTest, TheCountersComeFromTheAnswerClamped) {
  LoadAnswer("<pbc_infection>" + Counter("packet", -5, 40) + "<block><before __type=\"s32\">2</before></block>" +
                 Counter("coloris", 150000000, 150000000) + "</pbc_infection>",
             LoadInfectionCounters);
  const InfectionCounterTable &three = GetInfectionCounters();
  EXPECT_EQ(three.before[kInfectionPacket], 0);
  EXPECT_EQ(three.after[kInfectionPacket], 40);
  EXPECT_EQ(three.before[kInfectionBlock], 2);
  EXPECT_EQ(three.after[kInfectionBlock], 0);
  EXPECT_EQ(three.before[kInfectionColoris], 99999999);
  EXPECT_EQ(three.after[kInfectionColoris], 99999999);
  EXPECT_TRUE(HasInfectionCounters());

  SetPacketBlock(150000000, 0, 0, 0);
  EXPECT_EQ(GetPacketBlockCounters().before[kInfectionPacket], 99999999);
  EXPECT_TRUE(HasPacketBlockCounters());
  LoadPacketBlockCounters(nullptr);
  EXPECT_EQ(GetPacketBlockCounters().before[kInfectionPacket], 0);
  EXPECT_FALSE(HasPacketBlockCounters());

  const int32_t before[3] = {0, 0, 9}, after[3] = {5, 5, 9};
  SetThree(before, after);
  EXPECT_FALSE(HasInfectionCounters());
}

// Whether a panel appears at all: the block value before decides for the
// two-counter panel's kind 0 and the three-counter panel, the value after
// for kind 1. One that does not appear plays nothing and holds nothing
// back.
TEST_F(InfectionPanelTest, APanelWithoutABlockValueDoesNotAppear) {
  struct Case {
    const char *name;
    int32_t panel;  // 0, 1: the two-counter panel's kind; 2: the three-counter panel
    int32_t blockBefore, blockAfter;
    bool shows;
  } cases[] = {
      {"kind 0, nothing before", 0, 0, 3, false}, {"kind 0, before", 0, 1, 3, true},
      {"kind 1, nothing after", 1, 5, 0, false},  {"kind 1, after", 1, 0, 3, true},
      {"three, nothing before", 2, 0, 3, false},  {"three, before", 2, 2, 3, true},
  };
  PressStartAt(-1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WindowVoices().clear();
    SetPacketBlock(7, c.blockBefore, 9, c.blockAfter);
    const int32_t before[3] = {7, c.blockBefore, 0}, after[3] = {9, c.blockAfter, 0};
    SetThree(before, after);
    CPBInfectionPanel two;
    CPBCInfectionPanel three;
    CInfectionPanelBase *panel = &three;
    if (c.panel < 2) {
      ASSERT_TRUE(two.Create(c.panel, 20));
      panel = &two;
    } else {
      ASSERT_TRUE(three.Create(20));
    }
    std::vector<int32_t> steps = Show(panel);
    EXPECT_EQ(steps.size() > 1, c.shows);
    EXPECT_EQ(WindowVoices().empty(), !c.shows);
    EXPECT_EQ(panel->GetLayer()->IsVisible(), false);
    EXPECT_EQ(panel->GetHeldBackBlocks(), 0);
  }
}

// The roll: up in 30 frames, down or level in 60; the hold 120 frames for
// kind 0 and the three-counter panel, 60 for kind 1. The block amount not
// yet rolled is held back until the roll ends.
TEST_F(InfectionPanelTest, RollsAndHoldsTakeTheirFrames) {
  struct Case {
    int32_t kind;
    int32_t blockBefore, blockAfter;
    int rollFrames, holdFrames;
  } cases[] = {{0, 10, 40, 30, 120}, {0, 100, 40, 60, 120}, {1, 10, 40, 30, 60}};
  PressStartAt(-1);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.blockBefore);
    SetPacketBlock(0, c.blockBefore, 0, c.blockAfter);
    CPBInfectionPanel panel;
    ASSERT_TRUE(panel.Create(c.kind, 20));
    panel.PrepareNumbers();
    EXPECT_EQ(panel.GetHeldBackBlocks(), c.blockAfter - c.blockBefore);
    std::vector<int32_t> steps = Show(&panel);
    // The roll's last frame moves on; each step is seen once more on its
    // last run.
    EXPECT_EQ(Count(steps, 2), c.rollFrames + 1);
    EXPECT_EQ(Count(steps, 3), c.holdFrames + 1);
    EXPECT_EQ(panel.GetHeldBackBlocks(), 0);
    EXPECT_EQ(panel.GetScroll(kInfectionBlock).GetValue(), c.blockAfter);
  }
}

// With no player entered the panel shows nothing, and its table is zero.
TEST_F(InfectionPanelTest, NoPlayerEnteredZeroesTheTable) {
  GetPlayerInfoRecord()->entered = 0;
  PressStartAt(-1);
  SetPacketBlock(5, 5, 9, 9);
  CPBInfectionPanel panel;
  ASSERT_TRUE(panel.Create(0, 20));
  EXPECT_EQ(Show(&panel), std::vector<int32_t>{-1});
  EXPECT_FALSE(HasPacketBlockCounters());
}

TEST_F(InfectionPanelTest, StepsRollAndVoices) {
  struct Case {
    int32_t before[3], after[3];
    std::vector<int> stepFrames;  // frames of steps 0..5; -1: at least 30
  } cases[] = {
      // In until one frame past "loop" (22 runs), 30 frames paused, the
      // roll, 120 held, out until "out_end", 30 paused; each step's last
      // run is the one that moves on, and the last of step 5 is seen as
      // idle.
      {{0, 1, 0}, {0, 1, 0}, {22, 31, 2, 121, 11, 30}},
      // Equal values: the roll ends on its second frame.
      {{5, 1, 9}, {5, 1, 9}, {22, 31, 2, 121, 11, 30}},
      {{0, 1, 0}, {40, 2, 100}, {22, 31, -1, 121, 11, 30}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.after[0]);
    WindowVoices().clear();
    PressStartAt(-1);
    SetThree(c.before, c.after);
    CPBCInfectionPanel panel;
    ASSERT_TRUE(panel.Create(20));
    std::vector<int32_t> steps = Show(&panel);
    for (int step = 0; step <= 5; step++) {
      if (c.stepFrames[step] < 0) {
        EXPECT_GE(Count(steps, step), 30) << "step " << step;
      } else {
        EXPECT_EQ(Count(steps, step), c.stepFrames[step]) << "step " << step;
      }
    }
    EXPECT_EQ(WindowVoices(), (std::vector<WindowVoice>{
                                  {91, false, false}, {52, true, false}, {52, false, true}, {93, false, false}}));
    EXPECT_EQ(panel.GetScroll(kInfectionPacket).GetValue(), c.after[0]);
    EXPECT_EQ(panel.GetScroll(kInfectionColoris).GetValue(), c.after[2]);
  }
}

// START ends steps 1, 3 and 5 at once and changes nothing in 0, 2 and 4.
TEST_F(InfectionPanelTest, StartEndsOnlyThePauses) {
  const int32_t before[3] = {0, 1, 0}, after[3] = {40, 2, 100};
  SetThree(before, after);
  PressStartAt(-1);
  std::vector<int32_t> plain;
  {
    CPBCInfectionPanel panel;
    ASSERT_TRUE(panel.Create(20));
    plain = Show(&panel);
  }
  for (int32_t step = 0; step <= 5; step++) {
    SCOPED_TRACE(step);
    // A press on the step's fifth frame.
    int first = static_cast<int>(std::find(plain.begin(), plain.end(), step) - plain.begin());
    int frame = first + 4;
    PressStartAt(frame);
    CPBCInfectionPanel panel;
    ASSERT_TRUE(panel.Create(20));
    std::vector<int32_t> steps = Show(&panel);
    bool pause = step % 2 == 1;
    // The pressing run moves on; at step 5 it is seen as idle.
    int pressed = step == 5 ? 4 : 5;
    EXPECT_EQ(Count(steps, step), pause ? pressed : Count(plain, step));
  }
}

}  // namespace
}  // namespace ui_window_test
