// The matching monitors: the monitor map, the ranking and the own
// difference, the waiting room's messages, the peers' panel records and
// the panels' render target on the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hud/hud-fixture.h"
#include "play-match-monitors.h"

namespace {

using hud2_Monitors = hud_test::HudTest;

TEST(hud2_MonitorRules, TheOwnPositionTakesMonitorThreeAndTheOthersGoToOneZeroTwo) {
  const struct {
    int32_t own;
    std::vector<int32_t> monitors;
  } cases[] = {{-1, {1, 0, 2, 3}}, {0, {3, 1, 0, 2}}, {2, {1, 0, 3, 2}}, {3, {1, 0, 2, 3}}};
  for (const auto &c : cases) {
    MatchMonitorMap map;
    if (c.own >= 0) map.SetOwnPosition(c.own);
    for (int32_t p = 0; p < kMatchPositions; ++p) {
      EXPECT_EQ(map.PositionMonitor(p), c.monitors[p]) << c.own << " " << p;
      EXPECT_EQ(map.MonitorPosition(c.monitors[p]), p) << c.own;
    }
    EXPECT_EQ(map.PositionMonitor(5), -1);
  }
}

TEST(hud2_MonitorRules, RanksShareEqualScoresAndTheOwnDifferenceLooksUp) {
  const struct {
    std::vector<int32_t> scores;
    int32_t players, own;
    std::vector<int32_t> ranks;
    int32_t difference;
  } cases[] = {
      {{700, 700, 0, 0}, 2, 0, {1, 1}, 0},
      {{700, 700, 0, 0}, 2, 1, {1, 1}, 0},
      {{300, 500, 400, 100}, 4, 2, {3, 1, 2, 4}, -100},
      {{300, 500, 400, 100}, 4, 1, {3, 1, 2, 4}, 100},
      {{300, 500, 400, 100}, 4, 3, {3, 1, 2, 4}, -200},
      {{0, 900, 900, 0}, 4, 2, {3, 1, 1, 3}, 0},
      {{50, 0, 0, 0}, 1, 0, {1}, 0},
      // A peer's score is its own bytes: the difference stays what the
      // panel's eight digits carry.
      {{-2000000000, 2000000000, 0, 0}, 2, 0, {2, 1}, -99999999},
  };
  for (const auto &c : cases) {
    MatchRanking ranking = RankMatchScores(c.scores.data(), c.players);
    for (int32_t p = 0; p < c.players; ++p) EXPECT_EQ(ranking.rank[p], c.ranks[p]) << p;
    EXPECT_EQ(OwnScoreDifference(c.scores.data(), ranking, c.own, c.players), c.difference) << c.own;
  }
  EXPECT_EQ(RankColour(1)[2], 1.0f);
  EXPECT_EQ(RankColour(4)[1], 0.0f);
}

TEST(hud2_MonitorRules, OwnMessageButtonsSendRestartAndTakeBack) {
  MonitorMessage own;
  EXPECT_FALSE(own.Show(1, 0, true)) << "disabled";
  own.Enable(true);
  // BT B with START held sends nothing.
  EXPECT_EQ(StepOwnMessageButtons(2, true, &own, 0), -1);
  EXPECT_EQ(own.Shown(), -1);
  EXPECT_EQ(StepOwnMessageButtons(2, false, &own, 0), 2);
  EXPECT_EQ(own.Shown(), 1);
  for (int32_t i = 0; i < 31; ++i) {
    own.Step();
    if (i < 30) {
      EXPECT_EQ(StepOwnMessageButtons(0, false, &own, 0), -1) << i;
    }
  }
  EXPECT_EQ(own.FramesLeft(), 89);
  EXPECT_EQ(StepOwnMessageButtons(0, false, &own, 0), 0) << "taken back";
  // The same button again starts the message over.
  EXPECT_EQ(StepOwnMessageButtons(2, false, &own, 1), 2);
  EXPECT_EQ(own.FramesLeft(), MonitorMessage::kShowFrames);
  EXPECT_EQ(own.Row(), 1);
  EXPECT_FALSE(own.Show(1, 1, false)) << "a side monitor's same number";
  for (int32_t i = 0; i < MonitorMessage::kShowFrames; ++i) own.Step();
  EXPECT_EQ(own.Shown(), -1);
}

TEST(hud2_MonitorRules, ASideMonitorShowsTheSameNumberAgainOnlyAfterTwentyEmptyFrames) {
  const struct {
    int32_t emptyFrames;
    int32_t again;
  } cases[] = {{0, -1}, {19, -1}, {20, 2}};
  for (const auto &c : cases) {
    SideMessageFollower side;
    EXPECT_EQ(side.Follow(3), 2);
    EXPECT_EQ(side.Follow(3), -1);
    for (int32_t i = 0; i < c.emptyFrames; ++i) EXPECT_EQ(side.Follow(0), -1);
    EXPECT_EQ(side.Follow(3), c.again) << c.emptyFrames;
    EXPECT_EQ(side.Follow(4), 3) << "another number shows at once";
  }
}

TEST(hud2_MonitorRules, PeerTextsAddNoMarkupAndStopAtTheirField) {
  const struct {
    const char *name, *location;
    const char *nameMarkup, *locationMarkup;
  } cases[] = {
      {"[c:F00]x", "SHOP", "[c:FFF][sz:16][esc:][c:F00]x[/esc]", "[c:FFF][sz:16][esc:]SHOP[/esc]"},
      {"ABCDEFGHI", "a[/esc][sz:99]b", "[c:FFF][sz:16][esc:]ABCDEFGH[/esc]",
       "[c:FFF][sz:16][esc:]a[/esc][[[esc:]/esc][sz:99]b[/esc]"},
  };
  for (const auto &c : cases) {
    PlayerEntryRecord entry;
    entry.bytes[0] = 1;
    std::memcpy(entry.bytes + 1, c.name, std::min<size_t>(std::strlen(c.name), 9));
    std::memcpy(entry.bytes + 10, c.location, std::strlen(c.location));
    entry.bytes[105] = 2;
    MatchPanelRecord panel = ReadMatchPanelRecord(entry);
    EXPECT_TRUE(panel.present);
    EXPECT_EQ(panel.name, c.nameMarkup);
    EXPECT_EQ(panel.location, c.locationMarkup);
    EXPECT_EQ(panel.gaugeKind, 2);
  }
  EXPECT_FALSE(ReadMatchPanelRecord(PlayerEntryRecord{}).present);
  EXPECT_EQ(EscapedMarkup(nullptr, 8), "[esc:][/esc]");
}

TEST_F(hud2_Monitors, ThePanelTargetDrawsACellOnlyWhenItsPanelChanged) {
  PlayerPanelTarget target;
  ASSERT_TRUE(target.Create());
  EXPECT_NE(target.TextureId(), 0);
  MatchPanelRecord panel;
  panel.present = true;
  panel.score = 1200;
  Forget();
  target.SetPanel(2, panel);
  EXPECT_EQ(target.Render(), 1);
  EXPECT_EQ(Count("SetRenderTarget"), 2) << "into the target and back";
  target.SetPanel(2, panel);
  EXPECT_EQ(target.Render(), 0);
  panel.dimmed = true;
  target.SetPanel(2, panel);
  target.SetPanel(7, panel);
  EXPECT_EQ(target.Render(), 1);
  // A target that was never made draws nothing and takes no device call.
  PlayerPanelTarget none;
  Forget();
  none.SetPanel(0, panel);
  EXPECT_EQ(none.Render(), 0);
  EXPECT_EQ(Count("SetRenderTarget"), 0);
}

TEST_F(hud2_Monitors, ASinglePlayersHudHasItsPanelTargetAndNoRanking) {
  auto hud = Make();
  EXPECT_TRUE(hud->Panels().IsMade());
  EXPECT_EQ(hud->MonitorMap().PositionMonitor(0), 3);
  for (int32_t i = 0; i < 16; ++i) Frame(*hud, 100 + i);
  EXPECT_EQ(hud->Panels().Panel(3).rank, 0);
  EXPECT_EQ(hud->OwnDifference(), 0);
  EXPECT_STREQ(cPlayHud::TopFrameMovie(1), "top_frame_single");
}

}  // namespace
