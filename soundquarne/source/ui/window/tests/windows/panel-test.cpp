// The bonus point panel filled from the player profile and the festival
// record, and the infection panel's showing sequence.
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
      EXPECT_EQ(Shown(panel.GetCardTitle(static_cast<int32_t>(n))), c.cards[n].first);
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
  EXPECT_EQ(Shown(panel.GetCardTitle(0)), "BLASTER START ボーナス");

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
  // Runs until done (at most 400 frames); the steps seen, one per frame.
  std::vector<int32_t> Show(CPBCInfectionPanel *panel) {
    std::vector<int32_t> steps;
    panel->Start();
    while (steps.size() < 400 && (steps.empty() || !panel->IsDone())) {
      RunOne([&] {
        panel->Update();
        panel->Draw();
      });
      steps.push_back(panel->IsDone() ? -1 : panel->GetStep());
    }
    return steps;
  }
  static int Count(const std::vector<int32_t> &steps, int32_t step) {
    return static_cast<int>(std::count(steps.begin(), steps.end(), step));
  }
};

// The values of the answer: absent ones 0, all of them clamped.
TEST_F(InfectionPanelTest, ValuesComeFromTheAnswer) {
  std::string xml =
      "<player><packet><before __type=\"s32\">-5</before><after __type=\"s32\">40</after></packet>"
      "<block><before __type=\"s32\">2</before></block>"
      "<coloris><after __type=\"s32\">200000000</after></coloris></player>";
  std::vector<uint64_t> memory(1 << 17);
  property doc = property_mem_read(xml.data(), static_cast<uint32_t>(xml.size()), PROP_FLAG_READ | PROP_FLAG_CREATE,
                                   memory.data(), static_cast<uint32_t>(memory.size() * sizeof(uint64_t)));
  ASSERT_NE(doc, nullptr);
  property_node top = property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST);
  CPBCInfectionPanel panel;
  ASSERT_TRUE(panel.Create(20));
  panel.ReadValues(top);
  property_destroy(doc);
  PressStartAt(-1);
  panel.Start();
  RunOne([&] { panel.Update(); });
  // Prepared: each number starts at its before value.
  EXPECT_EQ(panel.GetPacketValue(), 0);
  EXPECT_EQ(panel.GetScroll(kInfectionBlock).GetValue(), 2);
  EXPECT_EQ(panel.GetScroll(kInfectionPacket).GetTarget(), 40);
  EXPECT_EQ(panel.GetScroll(kInfectionBlock).GetTarget(), 0);
  EXPECT_EQ(panel.GetScroll(kInfectionColoris).GetTarget(), kInfectionValueMax);

  // Without a node everything is 0 and the panel ends at once.
  panel.ReadValues(nullptr);
  EXPECT_EQ(Show(&panel), std::vector<int32_t>{-1});
}

TEST_F(InfectionPanelTest, BlockBeforeBelowOneEndsSilently) {
  PressStartAt(-1);
  CPBCInfectionPanel panel;
  ASSERT_TRUE(panel.Create(20));
  const int32_t before[3] = {500, 0, 7}, after[3] = {900, 3, 9};
  panel.SetValues(before, after);
  EXPECT_EQ(Show(&panel), std::vector<int32_t>{-1});
  EXPECT_TRUE(panel.IsDone());
  EXPECT_TRUE(WindowVoices().empty());
  EXPECT_FALSE(panel.GetLayer()->IsVisible());
}

TEST_F(InfectionPanelTest, StepsRollAndVoices) {
  struct Case {
    int32_t before[3], after[3];
    std::vector<int> stepFrames;  // frames of steps 0..5; -1: at least 30
  } cases[] = {
      // In until one frame past "loop" (22 runs), 30 frames paused, the
      // roll, 120 held, out until "out_end", 30 paused; each step's last
      // run is the one that moves on, and the last of step 5 is seen as
      // done.
      {{0, 1, 0}, {0, 1, 0}, {22, 31, 2, 121, 11, 30}},
      // Equal values: the roll ends on its second frame.
      {{5, 1, 9}, {5, 1, 9}, {22, 31, 2, 121, 11, 30}},
      {{0, 1, 0}, {40, 2, 100}, {22, 31, -1, 121, 11, 30}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.after[0]);
    WindowVoices().clear();
    PressStartAt(-1);
    CPBCInfectionPanel panel;
    ASSERT_TRUE(panel.Create(20));
    panel.SetValues(c.before, c.after);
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
    EXPECT_EQ(panel.GetPacketValue(), c.after[0]);
    EXPECT_EQ(panel.GetColorisValue(), c.after[2]);
  }
}

// START ends steps 1, 3 and 5 at once and changes nothing in 0, 2 and 4.
TEST_F(InfectionPanelTest, StartEndsOnlyThePauses) {
  const int32_t before[3] = {0, 1, 0}, after[3] = {40, 2, 100};
  PressStartAt(-1);
  std::vector<int32_t> plain;
  {
    CPBCInfectionPanel panel;
    ASSERT_TRUE(panel.Create(20));
    panel.SetValues(before, after);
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
    panel.SetValues(before, after);
    std::vector<int32_t> steps = Show(&panel);
    bool pause = step % 2 == 1;
    // The pressing run moves on; at step 5 it is seen as done.
    int pressed = step == 5 ? 4 : 5;
    EXPECT_EQ(Count(steps, step), pause ? pressed : Count(plain, step));
  }
}

}  // namespace
}  // namespace ui_window_test
