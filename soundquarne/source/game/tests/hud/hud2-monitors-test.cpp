// The matching monitors: the monitor map, the ranking and the own
// difference, the waiting room's messages, the peers' panel records and
// the panels' render target on the recording device.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gamehelper-appeal-frame.h"
#include "gamehelper-skill.h"
#include "hud/hud-fixture.h"
#include "ixa-layer.h"
#include "play-crew.h"
#include "tl2d-graphic-utility.h"
#include "matching/matching-state.h"
#include "play-layer-controllers.h"
#include "play-match-monitors.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "tl2d-package-table.h"
#include "tl2d-package.h"
#include "tl2d-movie-clip.h"
#include "tlsound-ctrl.h"

namespace {

using hud2_Monitors = hud_test::HudTest;

// The own position goes to monitor 3 and the other positions fill 1, 0 and 2 in ascending order.
// With own position 0, position 0 gets 3, then positions 1, 2 and 3 get 1, 0 and 2. With own
// position 2, positions 0 and 1 take 1 and 0, and position 3 takes the remaining 2. A map that was
// never told an own position reads exactly as if the own position were 3.
TEST(hud2_MonitorRules, TheOwnPositionTakesMonitorThreeAndTheOthersGoToOneZeroTwo) {
  const struct {
    int32_t own;
    std::vector<int32_t> monitors;
  } cases[] = {{-1, {1, 0, 2, 3}}, {0, {3, 1, 0, 2}}, {2, {1, 0, 3, 2}}, {3, {1, 0, 2, 3}}};
  for (const auto &c : cases) {
    // Each case starts from a fresh map, so the -1 case really tests the default order and no case
    // inherits an earlier SetOwnPosition.
    MatchMonitorMap map;
    if (c.own >= 0) map.SetOwnPosition(c.own);
    for (int32_t p = 0; p < kMatchPositions; ++p) {
      EXPECT_EQ(map.PositionMonitor(p), c.monitors[p]) << c.own << " " << p;
      // The map has to stay a one-to-one assignment: going from position to monitor and back must
      // return the same position, whichever own position was set.
      EXPECT_EQ(map.MonitorPosition(c.monitors[p]), p) << c.own;
    }
    // A position outside the four gives -1, which callers have to tell apart from monitor 0.
    EXPECT_EQ(map.PositionMonitor(5), -1);
  }
}

// A rank is one plus the number of players with a higher score, so equal scores share a rank and
// the next rank is skipped: 0, 900, 900, 0 ranks as 3, 1, 1, 3. The own difference is taken to the
// next better score, not to the leader: with 300, 500, 400, 100 the player at 100 gets 100 - 300 =
// -200. The leader has nobody above and is compared with the runner-up, 500 - 400 = 100. A tie for
// first, or playing alone, gives 0.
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
    // Just the ranks of the players taking part are compared; the score slots beyond the player
    // count are filler and must not influence the result.
    for (int32_t p = 0; p < c.players; ++p) EXPECT_EQ(ranking.rank[p], c.ranks[p]) << p;
    EXPECT_EQ(OwnScoreDifference(c.scores.data(), ranking, c.own, c.players), c.difference) << c.own;
  }
  EXPECT_EQ(RankColour(1)[2], 1.0f);
  EXPECT_EQ(RankColour(4)[1], 0.0f);
}

// StepOwnMessageButtons returns what has to be sent to the peers: -1 for nothing, 0 for taking the
// message back, otherwise the message number plus one. Button value 2 therefore returns 2 while
// Shown() reports message 1. The same one-based numbering, with 0 as no message, is what
// SideMessageFollower reads on the receiving end.
TEST(hud2_MonitorRules, OwnMessageButtonsSendRestartAndTakeBack) {
  MonitorMessage own;
  // A new message object starts out disabled, and Show refuses even when it is allowed to restart
  // a message. Enable has to come first.
  EXPECT_FALSE(own.Show(1, 0, true)) << "disabled";
  own.Enable(true);
  // BT B with START held sends nothing.
  EXPECT_EQ(StepOwnMessageButtons(2, true, &own, 0), -1);
  EXPECT_EQ(own.Shown(), -1);
  EXPECT_EQ(StepOwnMessageButtons(2, false, &own, 0), 2);
  EXPECT_EQ(own.Shown(), 1);
  // A message runs for 120 frames, and the take-back is held off until fewer than 90 are left.
  // After the 30th step 90 remain and the released button still returns -1; after the 31st step 89
  // remain, and the call following the loop returns 0. The check is left out on the last pass so
  // that this call is the first one to see 89.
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
  // With its last argument false, Show does not restart a message whose number is already open.
  // The button path does restart it, which is why the frames went back to the full count just
  // above.
  EXPECT_FALSE(own.Show(1, 1, false)) << "a side monitor's same number";
  // Stepping through the full count closes the message by itself, without any button or call from
  // outside.
  for (int32_t i = 0; i < MonitorMessage::kShowFrames; ++i) own.Step();
  EXPECT_EQ(own.Shown(), -1);
}

// A peer repeats its current number frame after frame, so the follower reports a number once and
// then answers -1 while it stays the same. Received 3 becomes message 2, and 0 means that no
// message is sent. The same number counts as a new message once 20 frames in a row were empty: 19
// are still taken as one message, 20 open it again.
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
    // The wait applies to a repeated number alone. It must hold in every case here, including
    // those where the repeat of 3 was just refused.
    EXPECT_EQ(side.Follow(4), 3) << "another number shows at once";
  }
}

// Texts from a peer end up in markup strings, so whatever tags they contain must come out as plain
// characters. The location is wrapped in an escape block, in which tags such as [sz:99] are
// harmless. Just its own closing tag could end the block early, so the bracket of [/esc] is taken
// out: the block is closed, a doubled bracket is written, and the block is opened again before the
// rest.
TEST(hud2_MonitorRules, PeerTextsAddNoMarkupAndStopAtTheirField) {
  const struct {
    const char *name, *location;
    const char *nameLetters, *locationMarkup;
  } cases[] = {
      // The name goes letter by letter onto its clips: its brackets stay
      // characters.
      {"[c:F00]x", "SHOP", "[c:F00]x", "[c:FFF][sz:16][esc:]SHOP[/esc]"},
      {"ABCDEFGHI", "a[/esc][sz:99]b", "ABCDEFGH",
       "[c:FFF][sz:16][esc:]a[/esc][[[esc:]/esc][sz:99]b[/esc]"},
  };
  for (const auto &c : cases) {
    PlayerEntryRecord entry;
    entry.bytes[0] = 1;
    // The name field starts at byte 1 and the location at byte 10, so at most nine bytes are
    // copied. The reader keeps eight letters: ABCDEFGHI fills the field completely and comes back
    // as ABCDEFGH.
    std::memcpy(entry.bytes + 1, c.name, std::min<size_t>(std::strlen(c.name), 9));
    std::memcpy(entry.bytes + 10, c.location, std::strlen(c.location));
    entry.bytes[105] = 2;
    MatchPanelRecord panel = ReadMatchPanelRecord(entry);
    EXPECT_TRUE(panel.present);
    EXPECT_EQ(panel.name, c.nameLetters);
    EXPECT_EQ(panel.location, c.locationMarkup);
    EXPECT_EQ(panel.gaugeKind, 2);
  }
  // A record whose first byte is zero is an empty slot and yields a panel that is not present,
  // whatever its other bytes hold.
  EXPECT_FALSE(ReadMatchPanelRecord(PlayerEntryRecord{}).present);
  EXPECT_EQ(EscapedMarkup(nullptr, 8), "[esc:][/esc]");
}

// SetPanel stores a panel and marks its cell if something differs from before; Render redraws the
// marked cells and returns how many there were. The skill badge is an intermediate picture with
// its own render target pass, redrawn when the skill changes. A cell's first drawing thus switches
// targets four times, and a later change with the same skill twice.
TEST_F(hud2_Monitors, ThePanelTargetDrawsACellOnlyWhenItsPanelChanged) {
  PlayerPanelTarget target;
  ASSERT_TRUE(target.Create(49));
  EXPECT_NE(target.TextureId(), 0);
  MatchPanelRecord panel;
  panel.present = true;
  panel.score = 1200;
  Forget();
  target.SetPanel(2, panel);
  EXPECT_EQ(target.Render(), 1);
  EXPECT_EQ(Count("SetRenderTarget"), 4) << "into the cell's skill badge and back, into the target and back";
  target.SetPanel(2, panel);
  EXPECT_EQ(target.Render(), 0);
  panel.dimmed = true;
  target.SetPanel(2, panel);
  // Index 7 names no cell and must be ignored: the Render below still counts one cell, the dimmed
  // one.
  target.SetPanel(7, panel);
  Forget();
  EXPECT_EQ(target.Render(), 1);
  EXPECT_EQ(Count("SetRenderTarget"), 2) << "the same skill: its badge is not drawn again";
  // A target that was never made draws nothing and takes no device call.
  PlayerPanelTarget none;
  Forget();
  none.SetPanel(0, panel);
  EXPECT_EQ(none.Render(), 0);
  EXPECT_EQ(Count("SetRenderTarget"), 0);
}

// The images a cell lays out, in order (texts left out).
std::vector<std::string> CellImages(const std::vector<PanelCellItem> &items) {
  std::vector<std::string> names;
  for (const PanelCellItem &item : items)
    if (!item.text) names.push_back(item.content);
  return names;
}

// Digits are laid out from the lowest upwards, each further left than the one before. For 1200
// this gives 0, 0, 2, 1 from the small pictures and then four zeros from the score_mb set. Values
// beyond eight digits are shown as 99999999, so 123456789 comes out as eight nines. A rank of 0
// means there is no ranking, and then the score is left out together with the rank picture.
TEST(hud2_MonitorRules, ACellShowsItsRankAndScoreDigitsRightToLeftInsideItsBox) {
  const struct {
    bool own;
    int32_t rank, score, difference;
    std::vector<std::string> images;
  } cases[] = {
      // A side panel's eight digits, leading zeros included, the high four
      // from their own pictures.
      {false, 2, 1200, 0, {"moni_02nd", "score_m00", "score_m00", "score_m02", "score_m01", "score_mb00",
                            "score_mb00", "score_mb00", "score_mb00"}},
      {false, 1, 123456789, 0, {"moni_01st", "score_m09", "score_m09", "score_m09", "score_m09", "score_mb09",
                                 "score_mb09", "score_mb09", "score_mb09"}},
      {false, 0, 500, 0, {}},
      // The own difference: no leading zeros, closed by its sign.
      {true, 3, 0, -1234, {"moni_03rd", "score_m04", "score_m03", "score_m02", "score_m01", "moji_minus"}},
      {true, 1, 0, 0, {"moni_01st", "score_m00", "moji_plus"}},
      {true, 4, 0, -2000000000, {"moni_04th", "score_m09", "score_m09", "score_m09", "score_m09", "score_mb09",
                                  "score_mb09", "score_mb09", "score_mb09", "moji_minus"}},
  };
  for (int32_t cell = 0; cell < kMatchMonitors; ++cell) {
    for (const auto &c : cases) {
      MatchPanelRecord panel;
      panel.present = true;
      panel.name = "[c:FFF][sz:16][esc:]N[/esc]";
      panel.location = "[c:FFF][sz:16][esc:]L[/esc]";
      panel.own = c.own;
      panel.rank = c.rank;
      panel.score = c.score;
      panel.difference = c.difference;
      std::vector<PanelCellItem> items = LayoutPanelCell(cell, panel);
      EXPECT_EQ(CellImages(items), c.images) << cell << " " << c.score << " " << c.difference;
      PanelBox box = PanelCellBox(cell), line = PanelLocationBox(cell);
      // Starting at the largest value lets the first digit pass; from then on each digit must
      // stand left of the last one. The sign is laid out after the digits and so ends up leftmost.
      int32_t lastDigitX = INT32_MAX;
      for (const PanelCellItem &item : items) {
        // The location is the one item outside the cell's box: it has a line of its own on the
        // target, so it is checked against that line's box.
        bool location = item.content == panel.location;
        const PanelBox &in = location ? line : box;
        EXPECT_TRUE(item.x >= in.x && item.x < in.x + in.width && item.y >= in.y && item.y < in.y + in.height)
            << cell << " " << item.content << " at " << item.x << "," << item.y;
        // The prefix test catches both digit sets, since score_mb also begins with score_m, and
        // the signs as well. The rank picture begins with moni_ and stays out of the order check.
        if (item.content.rfind("score_m", 0) == 0 || item.content.rfind("moji_", 0) == 0) {
          EXPECT_LT(item.x, lastDigitX) << "right to left";
          lastDigitX = item.x;
        }
      }
      // The name is set on the panel and still adds no item. It is shown on the letter clips of
      // the panel's movie, so the location is the only text laid out here.
      EXPECT_EQ(items.size(), c.images.size() + 1) << "the location";
    }
  }
  EXPECT_TRUE(LayoutPanelCell(0, MatchPanelRecord{}).empty()) << "no player, nothing drawn";
}

// SetState(-1) moves a monitor on to its next state. A side monitor walks from 0 to 5 and stays
// there; the own monitor skips state 1, since it has no player to wait for, and goes from 0
// straight to 2. Monitor 2 starts at 6 and ends in 7. States 5 and 7 are resting points that a
// further step does not leave.
TEST(hud2_MonitorRules, MonitorStatesStepOnAndOpenOrCloseTheirMessages) {
  const struct {
    int32_t monitor, from;
    std::vector<int32_t> steps;
  } cases[] = {
      {0, 0, {1, 2, 3, 4, 5, 5}}, {2, 6, {7, 7}}, {3, 0, {2, 3, 4, 5, 5}}, {3, 1, {2}},
  };
  for (const auto &c : cases) {
    MonitorMessage message;
    MatchingMonitor monitor;
    monitor.Create(c.monitor, c.from, &message);
    for (int32_t expected : c.steps) {
      monitor.SetState(-1);
      EXPECT_EQ(monitor.State(), expected) << c.monitor << " from " << c.from;
    }
  }
  const struct {
    int32_t monitor, state;
    bool enabled;
  } messages[] = {{0, 2, true}, {0, 3, false}, {0, 5, true}, {1, 6, false}, {3, 2, true}, {3, 3, false}};
  for (const auto &m : messages) {
    MonitorMessage message;
    // The message is first put into the opposite of the expected setting, so the check can pass
    // only if entering the state really changed it. Where the state should close the message, one
    // is opened beforehand to show that it goes out as well.
    message.Enable(!m.enabled);
    if (!m.enabled) message.Show(1, 0, false);
    MatchingMonitor monitor;
    monitor.Create(m.monitor, m.state, &message);
    EXPECT_EQ(message.IsEnabled(), m.enabled) << m.monitor << " " << m.state;
    if (!m.enabled) {
      EXPECT_EQ(message.Shown(), -1) << "the open message goes out";
    }
  }
}

// A matched play's waiting panel as the monitors' parent, and the panels'
// target they stand their panels on.
struct WaitingRoom {
  PlayerPanelTarget panels;
  GraphicUtility::CLayerSet rows;
  TL2D::CLayer *waiting = nullptr;
  // If any step fails, waiting stays null and the result is false, so a test must assert Open
  // before it uses the layer.
  bool Open() {
    if (!panels.Create(49) || !rows.Allocate(1)) return false;
    waiting = rows.CreateLayerAt(0, 31, "maching_ue", 40, 1, true);
    return waiting != nullptr;
  }
};

// A side monitor goes from state 0 to 1 once its parent stands, then waits there until the panels
// hold a player for its index. It reads that player from the panel target it is handed, so
// SetPanel has to come before the Step that should notice it. Entering state 2 moves its own layer
// to the moni_match label.
TEST_F(hud2_Monitors, AWaitingSideMonitorStandsOnItsOwnLayerWithItsPlayersCrew) {
  WaitingRoom room;
  ASSERT_TRUE(room.Open());
  PlayerPanelTarget &panels = room.panels;
  TL2D::CLayer *waiting = room.waiting;
  MonitorMessage messages[kMatchMonitors];
  MatchingMonitor side, own;
  own.Create(kOwnMatchMonitor, 0, &messages[3]);
  own.CreateOwnLayer(50);
  EXPECT_EQ(own.OwnLayer(), nullptr) << "the own monitor has none";
  side.Create(0, 0, &messages[0]);
  side.CreateOwnLayer(50);
  TL2D::CLayer *layer = side.OwnLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->IsVisible());
  side.SetParent(waiting);
  // Monitor 0 stands on the waiting panel's "moni02_usr" (280, 500), its
  // panel on its own clip there.
  side.Step(&panels);
  EXPECT_EQ(side.State(), 1);
  EXPECT_TRUE(layer->IsVisible()) << "it plays in state 1";
  float m[6] = {};
  // Entries 4 and 5 of the layer's matrix are its translation, which is how these tests read where
  // a layer ended up on the screen.
  ixa_layer_get_matrix(layer->GetLayerId(), m);
  EXPECT_FLOAT_EQ(m[4], 280);
  EXPECT_FLOAT_EQ(m[5], 500);
  TL2D::CMovieClip place;
  ASSERT_TRUE(place.Init(layer->GetLayerId(), "moni01_usr"));
  EXPECT_EQ(place.GetPositionX(), 280) << "the panel's place is the waiting panel's";
  EXPECT_EQ(place.GetPositionY(), 500);
  EXPECT_FALSE(panels.IsOnScreen(0)) << "no player yet";
  MatchPanelRecord player;
  player.present = true;
  player.crew = 1;
  player.crewRarity = 2;
  panels.SetPanel(0, player);
  side.Step(&panels);
  EXPECT_EQ(side.State(), 2);
  EXPECT_EQ(layer->GetCurrentFrame(), layer->GetLabelFrame("moni_match"));
  TL2D::CMovieClip waitingMessage;
  ASSERT_TRUE(waitingMessage.Init(waiting->GetLayerId(), "moni01_mes_usr"));
  EXPECT_FALSE(waitingMessage.IsVisible()) << "monitor 0's message frame takes its place";
  side.Step(&panels);
  EXPECT_TRUE(panels.IsOnScreen(0));
  TL2D::CMovieClip icon, frame;
  ASSERT_TRUE(icon.Init(layer->GetLayerId(), "chara_icon_usr"));
  ASSERT_TRUE(frame.Init(layer->GetLayerId(), "icon_flame_usr"));
  EXPECT_TRUE(icon.IsVisible() && frame.IsVisible()) << "the crew's icon in its rarity's frame";
  // Entering the gone state merely hides the layer; the pointer remains until ReleaseOwnLayer
  // clears it.
  side.SetState(MatchingMonitor::kSideGone);
  EXPECT_FALSE(layer->IsVisible());
  side.ReleaseOwnLayer();
  EXPECT_EQ(side.OwnLayer(), nullptr);
}

// ShowSkip returns true only on the call that brings the mark up. It returns false when no skip
// layer has been created, when no skip is asked for, and when the mark is already showing, so a
// caller can tie a one-time effect to the result.
TEST_F(hud2_Monitors, ASkipMarkComesUpOnceOnItsMonitorsPlaceAndGoesWithThePlayer) {
  WaitingRoom room;
  ASSERT_TRUE(room.Open());
  TL2D::CLayer *waiting = room.waiting;
  const struct {
    int32_t monitor;
    const char *clip;
    float x, y;  // the centre of the parent's clip
  } cases[] = {{0, "skip01_usr", 360, 636}, {1, "skip02_usr", 120, 636}, {kOwnMatchMonitor, "skip00_usr", 85, 196}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.monitor);
    MonitorMessage message;
    MatchingMonitor monitor;
    monitor.Create(c.monitor, 2, &message);
    monitor.SetParent(waiting);
    EXPECT_FALSE(monitor.ShowSkip(true)) << "no mark without its layer";
    monitor.CreateSkipLayer(51);
    TL2D::CLayer *mark = monitor.SkipLayer();
    ASSERT_NE(mark, nullptr);
    EXPECT_STREQ(mark->GetName(), c.monitor == kOwnMatchMonitor ? "skip_player" : "skip_other");
    EXPECT_FALSE(mark->IsVisible());
    EXPECT_FALSE(monitor.ShowSkip(false));
    EXPECT_FALSE(mark->IsVisible());
    EXPECT_TRUE(monitor.ShowSkip(true));
    EXPECT_TRUE(mark->IsVisible());
    float m[6] = {};
    ixa_layer_get_matrix(mark->GetLayerId(), m);
    EXPECT_FLOAT_EQ(m[4], c.x);
    EXPECT_FLOAT_EQ(m[5], c.y);
    EXPECT_FALSE(monitor.ShowSkip(true)) << "once";
    // The own monitor never leaves the room, so the checks on leaving apply to the side monitors
    // alone.
    if (c.monitor == kOwnMatchMonitor) continue;
    monitor.SetState(MatchingMonitor::kSideGone);
    EXPECT_FALSE(mark->IsVisible());
    TL2D::CMovieClip place;
    ASSERT_TRUE(place.Init(waiting->GetLayerId(), c.clip));
    EXPECT_FALSE(place.IsVisible()) << "the parent's place goes too";
  }
}

// Gauge kinds 0, 1 and 2 have movies of their own, 3 and above share the last one, and a negative
// kind falls back to the movie of kind 0. The bar's width is the player's percentage of the
// panel's gauge box: 50 percent of 240 is 120.
TEST_F(hud2_Monitors, ASideMonitorsGaugeStandsBesideItsPlaceAndShowsThePlayersShare) {
  const struct {
    int32_t kind;
    const char *movie;
  } movies[] = {{0, "moni_gauge_yoko"}, {1, "moni_skill_gauge_yoko"}, {2, "moni_excessive_gauge_yoko"},
                {3, "moni_blastive_gauge_yoko"}, {7, "moni_blastive_gauge_yoko"}, {-1, "moni_gauge_yoko"}};
  for (const auto &m : movies) EXPECT_STREQ(MatchingMonitor::GaugeMovie(m.kind), m.movie) << m.kind;
  GraphicUtility::CLayerSet rows;
  ASSERT_TRUE(rows.Allocate(1));
  TL2D::CLayer *top = rows.CreateLayerAt(0, 161, "top_frame", 56, 1, true);
  ASSERT_NE(top, nullptr);
  PlayerPanelTarget panels;
  ASSERT_TRUE(panels.Create(49));
  MatchPanelRecord player;
  player.present = player.game = true;
  player.gaugeKind = 2;
  player.gaugePercent = 50;
  panels.SetPanel(0, player);
  EXPECT_EQ(panels.Render(), 1);
  EXPECT_EQ(panels.GaugeBox(0).width, 240) << "the playing panel's gauge box";
  EXPECT_EQ(panels.GaugeBox(0).height, 16);
  MonitorMessage messages[kMatchMonitors];
  MatchingMonitor own, side;
  own.Create(kOwnMatchMonitor, MatchingMonitor::kPlaying, &messages[3]);
  own.CreateGaugeLayer(0, 48);
  EXPECT_EQ(own.GaugeLayer(), nullptr) << "the own monitor has none";
  // Starting in the done state with a parent that has no loop to wait for lets a single Step carry
  // the monitor into the playing state, where its gauge becomes visible.
  side.Create(0, MatchingMonitor::kMatchingDone, &messages[0]);
  side.SetParent(top);
  side.CreateGaugeLayer(player.gaugeKind, 48);
  TL2D::CLayer *gauge = side.GaugeLayer();
  ASSERT_NE(gauge, nullptr);
  EXPECT_STREQ(gauge->GetName(), "moni_excessive_gauge_yoko");
  EXPECT_FALSE(gauge->IsVisible());
  // Monitor 0 plays on the top frame's "monitor01_usr" at (40, 220); the
  // frame has no "monitor_loop", so the monitor plays at once.
  side.Step(&panels);
  float m[6] = {};
  ixa_layer_get_matrix(gauge->GetLayerId(), m);
  EXPECT_FLOAT_EQ(m[4], 40 - 160);
  EXPECT_FLOAT_EQ(m[5], 220 + 53);
  EXPECT_EQ(side.GaugeWidth(), 120);
  EXPECT_EQ(side.State(), MatchingMonitor::kPlaying);
  EXPECT_TRUE(gauge->IsVisible());
  player.gaugePercent = 150;  // a peer's own byte
  // Step takes the percentage straight from the stored panel, so no Render is needed in between. A
  // value above 100 is held at the full box: 150 percent would be 360 and is shown as 240.
  panels.SetPanel(0, player);
  side.Step(&panels);
  EXPECT_EQ(side.GaugeWidth(), 240);
  // The player's hard gauge gives way: the effective gauge's bar plays on
  // in its place, once.
  ASSERT_TRUE(side.FallBackToEffectiveGauge());
  // The layer is fetched again because the fallback puts another movie in its place. Position and
  // visibility must carry over, or the bar would jump or vanish in the middle of play.
  gauge = side.GaugeLayer();
  ASSERT_NE(gauge, nullptr);
  EXPECT_STREQ(gauge->GetName(), "moni_gauge_yoko");
  EXPECT_TRUE(gauge->IsVisible());
  ixa_layer_get_matrix(gauge->GetLayerId(), m);
  EXPECT_FLOAT_EQ(m[4], 40 - 160);
  EXPECT_FLOAT_EQ(m[5], 220 + 53);
  // A second fallback has nothing to replace, so it returns false and leaves the current layer
  // alone.
  EXPECT_FALSE(side.FallBackToEffectiveGauge());
  EXPECT_EQ(side.GaugeLayer(), gauge);
  side.ReleaseGaugeLayer();
  EXPECT_EQ(side.GaugeLayer(), nullptr);
}

// The message object counts its own time, and the monitor's Step watches it and drives the frame:
// a new message starts the frame at 0, an expired one sends it to its mes_out label, and once that
// has played out both the frame and the text on the panel target disappear. The layer is moved on
// by TL2D::Advance, so both calls are needed for each frame of the animation.
TEST_F(hud2_Monitors, AMessagesFramePlaysFromItsStartForEachMessageAndGoesOutAfterIt) {
  WaitingRoom room;
  ASSERT_TRUE(room.Open());
  MonitorMessage message;
  MatchingMonitor side;
  side.Create(1, 2, &message);
  side.SetParent(room.waiting);
  side.CreateOwnLayer(50);
  side.CreateMessageFrame(48);
  TL2D::CLayer *frame = side.MessageFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->IsVisible());
  side.Step(&room.panels);
  EXPECT_FALSE(frame->IsVisible()) << "no message yet";
  EXPECT_FALSE(room.panels.IsMessageShown(1));
  // Monitor 1 waits on "moni01_usr" (40, 500); its own layer's message
  // place is 100 right of the panel's and 20 above it.
  float m[6] = {};
  ixa_layer_get_matrix(frame->GetLayerId(), m);
  EXPECT_FLOAT_EQ(m[4], 140);
  EXPECT_FLOAT_EQ(m[5], 480);
  ASSERT_TRUE(message.Show(2, 0, false));
  side.Step(&room.panels);
  EXPECT_TRUE(frame->IsVisible());
  EXPECT_EQ(frame->GetCurrentFrame(), 0);
  TL2D::CMovieClip inner;
  ASSERT_TRUE(inner.Init(frame->GetLayerId(), "message_naka_usr"));
  EXPECT_FALSE(inner.IsVisible()) << "the text stands there";
  EXPECT_TRUE(room.panels.IsMessageShown(1));
  EXPECT_FALSE(room.panels.IsMessageShown(0));
  // Half a second of animation moves the frame away from its start; otherwise the return to frame
  // 0 after the repeated message would prove nothing.
  for (int32_t i = 0; i < 30; ++i) {
    TL2D::Advance(1.0f / 60.0f);
    side.Step(&room.panels);
  }
  ASSERT_GT(frame->GetCurrentFrame(), 0);
  // The same message again starts the frame over.
  ASSERT_TRUE(message.Show(2, 0, true));
  side.Step(&room.panels);
  EXPECT_EQ(frame->GetCurrentFrame(), 0);
  // Only the message is stepped here, not the monitor. The frame therefore learns of the expiry in
  // the single Step that follows, which has to land exactly on mes_out.
  for (int32_t i = 0; i < MonitorMessage::kShowFrames; ++i) message.Step();
  ASSERT_EQ(message.Shown(), -1);
  side.Step(&room.panels);
  EXPECT_EQ(frame->GetCurrentFrame(), frame->GetLabelFrame("mes_out"));
  // The limit of 40 frames keeps a closing animation that never ends from hanging the test; the
  // checks after the loop then fail instead.
  for (int32_t i = 0; i < 40 && frame->IsVisible(); ++i) {
    TL2D::Advance(1.0f / 60.0f);
    side.Step(&room.panels);
  }
  EXPECT_FALSE(frame->IsVisible()) << "played out";
  EXPECT_FALSE(room.panels.IsMessageShown(1)) << "its text with it";
}

// Entering the end layout exchanges the side monitors' message frame for message_frame_gameend,
// while the own monitor keeps message_frame at a new place. The three side frames stand 330 apart
// at 200, 530 and 860. The own one stands at 1420 - 80 = 1340. The priority is kept, so the
// drawing order against the other layers does not change.
TEST_F(hud2_Monitors, TheEndLayoutsPutTheMessageFramesOverTheEndsMonitors) {
  GraphicUtility::CLayerSet rows;
  ASSERT_TRUE(rows.Allocate(2));
  TL2D::CLayer *top = rows.CreateLayerAt(0, 161, "top_frame", 56, 1, true);
  TL2D::CLayer *side = rows.CreateLayerAt(1, 161, "monitor_side", 56, 1, true);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(side, nullptr);
  PlayerPanelTarget panels;
  ASSERT_TRUE(panels.Create(49));
  // A side monitor's end frame stands centred on its row of the top
  // frame; the own one 80 above the side frame's message place (870, 1420).
  const struct {
    int32_t monitor;
    TL2D::CLayer *parent;
    const char *movie;
    float x, y;
  } cases[] = {{0, top, "message_frame_gameend", 200, 300}, {1, top, "message_frame_gameend", 530, 300},
               {2, top, "message_frame_gameend", 860, 300}, {kOwnMatchMonitor, side, "message_frame", 870, 1340}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.monitor);
    MonitorMessage message;
    MatchingMonitor monitor;
    monitor.Create(c.monitor, MatchingMonitor::kPlaying, &message);
    monitor.SetParent(c.parent);
    monitor.CreateMessageFrame(48);
    ASSERT_NE(monitor.MessageFrame(), nullptr);
    int32_t priority = monitor.MessageFrame()->GetPriority();
    monitor.SetState(MatchingMonitor::kEndLayout);
    // The pointer is read anew after SetState, because for a side monitor the layer held before is
    // no longer the message frame.
    TL2D::CLayer *frame = monitor.MessageFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetName(), c.movie);
    EXPECT_EQ(frame->GetPriority(), priority) << "where the waiting frame stood";
    EXPECT_FALSE(frame->IsVisible()) << "until a message shows";
    monitor.Step(&panels);
    float m[6] = {};
    ixa_layer_get_matrix(frame->GetLayerId(), m);
    EXPECT_FLOAT_EQ(m[4], c.x);
    EXPECT_FLOAT_EQ(m[5], c.y);
    ASSERT_TRUE(message.Show(1, 1, false));
    monitor.Step(&panels);
    EXPECT_TRUE(frame->IsVisible());
    EXPECT_TRUE(panels.IsMessageShown(c.monitor));
  }
}

TEST_F(hud2_Monitors, APanelsLinesStandBelowItUntilTheMatchingIsDone) {
  PlayerPanelTarget panels;
  ASSERT_TRUE(panels.Create(49));
  MatchPanelRecord player;
  player.present = true;
  player.location = "[c:FFF][sz:16]SHOP";
  player.title = "[sz:16]TITLE";
  panels.SetPanel(1, player);
  // The scale follows from the width alone, which is why the box is given with height 0. A cell is
  // 396 wide, so 198 means one half: its height of 290 becomes 145 and a line of 20 becomes 10.
  // The location then starts at 200 + 145 = 345 and the title ten lower, at 355.
  panels.Render();
  // A panel at half its size: its lines are 10 high below its 145.
  panels.ShowOnScreen(1, PanelBox{100, 200, 198, 0}, 1.0f);
  const struct {
    PanelBox shown;
    int32_t x, y, width, height;
  } lines[] = {{panels.LocationOnScreen(1), 100, 345, 198, 10}, {panels.TitleOnScreen(1), 100, 355, 198, 10}};
  for (const auto &l : lines) {
    EXPECT_EQ(l.shown.x, l.x);
    EXPECT_EQ(l.shown.y, l.y);
    EXPECT_EQ(l.shown.width, l.width);
    EXPECT_EQ(l.shown.height, l.height);
  }
  panels.HideOnScreen(1);
  EXPECT_EQ(panels.TitleOnScreen(1).width, 0) << "hidden with the panel";
  // Waiting, a monitor keeps its lines; once the matching is done they are
  // given back and the panel shows alone.
  MonitorMessage message;
  MatchingMonitor side;
  side.Create(1, 2, &message);
  // The monitor has no parent here; giving back the lines depends on its state alone.
  side.Step(&panels);
  EXPECT_TRUE(panels.HasLines(1));
  side.SetState(MatchingMonitor::kMatchingDone);
  side.Step(&panels);
  EXPECT_FALSE(panels.HasLines(1));
  // Showing the panel again must not bring the lines back: it is on screen while both line boxes
  // keep a width of 0.
  panels.ShowOnScreen(1, PanelBox{100, 200, 198, 0}, 1.0f);
  EXPECT_TRUE(panels.IsOnScreen(1));
  EXPECT_EQ(panels.LocationOnScreen(1).width, 0);
  EXPECT_EQ(panels.TitleOnScreen(1).width, 0);
  EXPECT_TRUE(panels.HasLines(0)) << "the other monitors keep theirs";
}

// Step places the panel on a clip of the parent that is chosen by monitor and state. If the player
// is missing, or the current parent has no such clip, the panel is hidden rather than left at its
// last place.
TEST_F(hud2_Monitors, AMonitorStandsOnItsParentsClipWhileItsPlayerIsThere) {
  WaitingRoom room;
  ASSERT_TRUE(room.Open());
  PlayerPanelTarget &panels = room.panels;
  TL2D::CLayer *waiting = room.waiting;
  MonitorMessage messages[kMatchMonitors];
  MatchingMonitor side, own;
  side.Create(1, 0, &messages[1]);
  own.Create(kOwnMatchMonitor, 0, &messages[3]);
  side.SetParent(waiting);
  own.SetParent(waiting);
  // Without its player a side monitor waits in state 1, its panel hidden.
  side.Step(&panels);
  side.Step(&panels);
  EXPECT_EQ(side.State(), 1);
  EXPECT_FALSE(panels.IsOnScreen(1));
  MatchPanelRecord player;
  player.present = true;
  panels.SetPanel(1, player);
  panels.SetPanel(kOwnMatchMonitor, player);
  side.Step(&panels);
  EXPECT_EQ(side.State(), 2);
  EXPECT_TRUE(panels.IsOnScreen(1));
  EXPECT_STREQ(side.PanelClip(), "moni01_usr");
  // The own monitor comes in with the waiting panel's loop.
  own.Step(&panels);
  EXPECT_TRUE(panels.IsOnScreen(kOwnMatchMonitor));
  EXPECT_EQ(own.State(), 2);
  // Leaving, a side monitor hides its panel; it is gone once its parent
  // has played out, and at once without a parent.
  side.SetState(MatchingMonitor::kSideLeaving);
  side.Step(&panels);
  EXPECT_FALSE(panels.IsOnScreen(1));
  // Without a parent there is no closing animation to wait for, so the leaving state ends in the
  // very next Step.
  side.SetParent(nullptr);
  side.Step(&panels);
  EXPECT_EQ(side.State(), MatchingMonitor::kSideGone);
  // The play's clip is not on the waiting panel: hidden, not misplaced.
  own.SetState(MatchingMonitor::kPlaying);
  own.Step(&panels);
  EXPECT_FALSE(panels.IsOnScreen(kOwnMatchMonitor));
}

// Replacing a filled panel with an empty one counts as a change, so the cell is rendered once more
// to wipe the old picture. This takes clears without any drawing: 1 for the cell, 2 for its lines
// and 8 for its card texts, 11 in all.
TEST_F(hud2_Monitors, ACellsItemsAreDrawnIntoTheTargetOnly) {
  PlayerPanelTarget target;
  ASSERT_TRUE(target.Create(49));
  MatchPanelRecord panel;
  panel.present = true;
  panel.name = "[c:FFF][sz:16][esc:]N[/esc]";
  panel.rank = 2;
  panel.score = 1200;
  target.SetPanel(0, panel);
  Forget();
  ASSERT_EQ(target.Render(), 1);
  int32_t drawn = Count("DrawPrimitive");
  EXPECT_GT(drawn, 0) << "the rank and the digits";
  // An empty cell is only cleared.
  target.SetPanel(0, MatchPanelRecord{});
  Forget();
  ASSERT_EQ(target.Render(), 1);
  EXPECT_EQ(Count("DrawPrimitive"), 0);
  EXPECT_EQ(Count("Clear"), 11) << "the cell, its location and title lines, its eight card texts";
}

// The icons follow the gauge kind from modeicon03 for kind 0 to modeicon06 for kind 3. Higher
// kinds, such as 12, stay at modeicon06, so an unexpected value from a peer cannot ask for a
// picture outside the set.
TEST(hud2_MonitorRules, APanelsMovieByMonitorAndFormAndItsGaugeIcon) {
  EXPECT_STREQ(PanelMovieName(true, false), "moni_side_usr");
  EXPECT_STREQ(PanelMovieName(true, true), "moni_side_game");
  EXPECT_STREQ(PanelMovieName(false, false), "moni_usr_mat");
  EXPECT_STREQ(PanelMovieName(false, true), "moni_usr_game");
  const struct {
    int32_t gaugeKind;
    const char *icon;
  } icons[] = {{0, "modeicon03"}, {1, "modeicon04"}, {2, "modeicon05"}, {3, "modeicon06"}, {12, "modeicon06"}};
  for (const auto &c : icons) EXPECT_STREQ(PanelModeIcon(c.gaugeKind), c.icon) << c.gaugeKind;
}

// In the playing form only the gauge that fits the kind stays: kind 0 shows gauge_usr and hides
// skil_gauge, kind 2 does the reverse. The own panel also hides its score, as its cell shows the
// difference instead. Cells 2 and 3 are in the lower row, 290 down; cell 1 is at the top and, in
// the waiting form, stands at 0 + 2.
TEST_F(hud2_Monitors, APanelsMovieStandsInItsCellWithTheClipsDrawnApartHidden) {
  const struct {
    int32_t cell;
    bool own, game;
    int32_t gaugeKind, top;
    bool scoreShown, gaugeShown, skillGaugeShown;
  } cases[] = {
      // The waiting form stands two pixels lower and keeps both gauges
      // as the layout has them.
      {1, false, false, 0, 2, true, true, true},
      {2, false, true, 0, 290, true, true, false},
      {3, true, true, 2, 290, false, false, true},
  };
  for (const auto &c : cases) {
    MatchPanelRecord panel;
    panel.present = true;
    panel.own = c.own;
    panel.game = c.game;
    panel.gaugeKind = c.gaugeKind;
    // The clip pool is emptied before each movie, so every case starts with the whole pool and
    // with no clips left over from the movie before.
    TL2D::ResetClipPool(TL2D::GetClipPool());
    TL2D::CLayer *movie = CreatePanelMovie(c.cell, panel, 9);
    ASSERT_NE(movie, nullptr) << c.cell;
    EXPECT_EQ(movie->GetPivotX(), PanelCellBox(c.cell).x) << c.cell;
    EXPECT_EQ(movie->GetPivotY(), c.top) << c.cell;
    // A path that finds no clip counts as not shown, so the checks for false accept a missing clip
    // as well as a hidden one. The checks for true need the clip to be there.
    auto shown = [movie](const char *path) {
      TL2D::CMovieClip clip;
      return clip.Init(movie->GetLayerId(), path) && clip.IsVisible();
    };
    for (const char *clip : {"ranking_usr", "location_usr", "sub_name_usr", "mode02_usr", "premium_usr"})
      EXPECT_FALSE(shown(clip)) << c.cell << " " << clip;
    EXPECT_TRUE(shown("mode01_usr")) << c.cell;
    EXPECT_EQ(shown("score_moni_usr"), c.scoreShown) << c.cell;
    EXPECT_EQ(shown("gauge_usr"), c.gaugeShown) << c.cell;
    EXPECT_EQ(shown("skil_gauge"), c.skillGaugeShown) << c.cell;
    EXPECT_FALSE(shown("level_usr")) << "no level plate without the track";
    movie->Destroy();
  }
  // The level plate in the own panel's form or the side panels', a
  // difficulty frame's picture on it (the placeholders are 100 and 60
  // wide).
  for (bool own : {true, false}) {
    MatchPanelRecord panel;
    panel.present = true;
    panel.own = own;
    panel.levelKind = 3;
    panel.level = 17;
    TL2D::ResetClipPool(TL2D::GetClipPool());
    TL2D::CLayer *movie = CreatePanelMovie(0, panel, 9);
    ASSERT_NE(movie, nullptr);
    TL2D::CMovieClip frame, tens;
    ASSERT_TRUE(frame.Init(movie->GetLayerId(), "level_usr/level_usr")) << own;
    // A width other than the placeholder's shows that a real picture was put on the clip. The
    // placeholder is 100 wide in the own panel's form and 60 in the side panels'.
    EXPECT_NE(frame.GetWidth(), own ? 100 : 60) << own;
    EXPECT_TRUE(tens.Init(movie->GetLayerId(), "level_usr/level_00_usr")) << own;
    movie->Destroy();
  }
}

// A member's entry with its marks: the name, the skill name, the appeal
// card, the rating class, the crew at its level and rarity, the title.
PlayerEntryRecord MarkedEntry(const char *name, int32_t crew, int32_t rarity, int32_t titlePart) {
  PlayerEntryRecord entry;
  entry.bytes[0] = 1;
  std::memcpy(entry.bytes + 1, name, std::min<size_t>(std::strlen(name), 9));
  // The card number is stored low byte first: 0xA1 is 161 and 0x0F counts 15 times 256, or 3840,
  // which together make 4001.
  entry.bytes[74] = 0xA1, entry.bytes[75] = 0x0F;  // card 4001
  entry.bytes[104] = 7;
  entry.bytes[112] = 3;
  entry.bytes[113] = 0;
  // Crew, rarity and title part are each written as a single byte, so the helper carries values
  // from 0 to 255; larger ones would be cut off.
  entry.bytes[114] = (uint8_t)crew;
  entry.bytes[119] = (uint8_t)rarity;
  entry.bytes[132] = (uint8_t)titlePart;
  return entry;
}

// The record is read back from the same byte places that MarkedEntry fills. Each mark has a
// different value, so two fields that were swapped would show up.
TEST(hud2_MonitorRules, APanelRecordReadsTheMembersMarks) {
  MatchPanelRecord panel = ReadMatchPanelRecord(MarkedEntry("AB", 5, 2, 9));
  EXPECT_EQ(panel.name, "AB");
  EXPECT_EQ(panel.appealCard, 4001);
  EXPECT_EQ(panel.skillName, 7);
  EXPECT_EQ(panel.ratingClass, 3);
  EXPECT_EQ(panel.crew, 5);
  EXPECT_EQ(panel.crewRarity, 2);
  EXPECT_EQ(panel.titleParts[0], 0);
  EXPECT_EQ(panel.titleParts[1], 9) << "the second part, little-endian";
}

// Each letter picks its own picture: the sprite name uses the lower-case letter, and a space has
// the picture moji_sp, so in Q Z the middle clip is visible too. The clips after the last letter
// are hidden. The crew's icon needs a crew, and the frame needs a crew as well as a high enough
// rarity: crew 0 with rarity 3 shows neither.
TEST_F(hud2_Monitors, APanelsMovieShowsTheNameLetterByLetterAndTheCrewInItsFrame) {
  ASSERT_NE(GetCrewIconName(1, 0), nullptr) << "the demo's first crew has an icon";
  const struct {
    const char *name;
    int32_t cell, crew, rarity;
    bool icon, frame;
  } cases[] = {
      {"AB", 1, 1, 2, true, true},
      {"Q Z", 0, 1, 0, true, false},  // the lower rarities have no frame
      {"ABCDEFGH", 2, 0, 3, false, false},  // no crew, no icon nor frame
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MatchPanelRecord panel = ReadMatchPanelRecord(MarkedEntry(c.name, c.crew, c.rarity, 0));
    TL2D::ResetClipPool(TL2D::GetClipPool());
    TL2D::CLayer *movie = CreatePanelMovie(c.cell, panel, 9);
    ASSERT_NE(movie, nullptr);
    auto clip = [movie](const char *path) {
      TL2D::CMovieClip found;
      EXPECT_TRUE(found.Init(movie->GetLayerId(), path)) << path;
      return found;
    };
    // What a picture shows on a clip of the movie, given it directly.
    auto widthOf = [movie, &clip](const char *picture) {
      EXPECT_TRUE(GraphicUtility::SetMovieClipTexture(movie, "sub_name_usr", picture)) << picture;
      return clip("sub_name_usr").GetContentWidth();
    };
    size_t length = std::strlen(c.name);
    for (size_t i = 0; i < 8; ++i) {
      TL2D::CMovieClip letter = clip(kPanelNameClips[i]);
      EXPECT_EQ(letter.IsVisible(), i < length) << i;
      if (i >= length) continue;
      std::string sprite = c.name[i] == ' ' ? "moji_sp" : std::string("name_") + (char)std::tolower(c.name[i]);
      EXPECT_EQ(letter.GetContentWidth(), widthOf(sprite.c_str())) << i << " " << sprite;
    }
    EXPECT_EQ(clip("chara_icon_usr").IsVisible(), c.icon);
    EXPECT_EQ(clip("icon_flame_usr").IsVisible(), c.frame);
    for (const char *further : {"chara_icon02_usr", "chara_icon03_usr", "chara_icon04_usr", "chara_icon05_usr"})
      EXPECT_FALSE(clip(further).IsVisible()) << further;
    char badge[16];
    // Every cell has its own badge picture, named after its index, such as b01_skill for cell 1.
    // Panels with different skills can thus be shown side by side without overwriting each other's
    // badge.
    std::snprintf(badge, sizeof badge, "b%02d_skill", c.cell);
    EXPECT_EQ(clip("rank_usr").GetContentWidth(), widthOf(badge)) << "the cell's own badge";
    // The rating and title events are off in the tests' data.
    EXPECT_FALSE(clip("icon_usr").IsVisible());
    EXPECT_FALSE(clip("fuki_huta_mat_usr").IsVisible());
    movie->Destroy();
  }
}

TEST_F(hud2_Monitors, APanelShowsItsAppealCardsPictureOrHidesItsPlace) {
  MatchPanelRecord panel = ReadMatchPanelRecord(MarkedEntry("AB", 0, 0, 0));
  TL2D::ResetClipPool(TL2D::GetClipPool());
  TL2D::CLayer *movie = CreatePanelMovie(0, panel, 9);
  ASSERT_NE(movie, nullptr);
  auto shown = [movie]() {
    TL2D::CMovieClip clip;
    return clip.Init(movie->GetLayerId(), "card_usr") && clip.IsVisible();
  };
  PutPanelCard(movie, ThreadedTextureLoader::TextureAndInfo{});
  EXPECT_FALSE(shown()) << "no picture";
  movie->Destroy();
  ThreadedTextureLoader::TextureAndInfo card = GetAppealCardTexture(panel.appealCard);
  ASSERT_TRUE(card.texture && card.texture->GetTextureId() != 0) << "the demo's card 4001 has its picture";
  // The second half uses a new movie, so the place hidden by the empty picture cannot affect the
  // result.
  TL2D::ResetClipPool(TL2D::GetClipPool());
  movie = CreatePanelMovie(0, panel, 9);
  ASSERT_NE(movie, nullptr);
  PutPanelCard(movie, card);
  EXPECT_TRUE(shown());
  movie->Destroy();
}

// The own waiting panel tells the titles apart, and the champion goes before the artist when both
// bits are set. The smaller forms are coarser: in the own playing form and the waiting side form
// any of the titles tried gives the same special floor, while the playing side form keeps a
// separate one for the champion.
TEST(hud2_MonitorRules, ATitleFloorFollowsThePanelsFormAndTheCreatorTitle) {
  enum : uint32_t { kArtist = 1u << 5, kStaff = 1u << 6, kChampion = 1u << 9, kFinalist = 1u << 10 };
  const struct {
    bool own, game;
    uint32_t bits;
    const char *floor;
  } cases[] = {
      {true, false, 0, "ap_floor"},
      {true, false, kArtist, "qrne_artist"},
      {true, false, kStaff, "qrne_staff"},
      {true, false, kChampion | kArtist, "vqt_campion"},
      {true, false, kFinalist, "vqt_fainalist"},
      {true, true, 0, "s_ap_floor_game"},
      {true, true, kStaff, "s_qrne_game"},
      {false, false, 0, "s_ap_floor_mathing"},
      {false, false, kFinalist, "s_qrne_mathing"},
      {false, true, 0, "s_ap_floor_game_side"},
      {false, true, kArtist, "s_qrne_game_side"},
      {false, true, kChampion, "s_qrne_vqt_side"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(PanelFloorMovie(c.own, c.game, c.bits), c.floor) << c.own << c.game << " " << c.bits;
  MatchPanelRecord panel = ReadMatchPanelRecord(MarkedEntry("AB", 0, 0, 0));
  EXPECT_EQ(panel.titleBits, 0u);
  PlayerEntryRecord entry = MarkedEntry("AB", 0, 0, 0);
  // The creator items begin at byte 96, so byte 97 holds bits 8 to 15. The value 0x02 is bit 1 of
  // that byte, which makes it bit 8 + 1 = 9.
  entry.bytes[97] = 0x02;  // bit 9 of the little-endian creator items
  EXPECT_EQ(ReadMatchPanelRecord(entry).titleBits, (uint32_t)kChampion);
}

// The emblem and the floor are layers of their own over the panel's movie, so their places have to
// be worked out on the target. For cell 1 in its waiting form the badge stands at 0 + 2 + 110 =
// 112 down; for cell 2 in its playing form the card stands at 290 + 0 + 200 = 490. The emblem is
// drawn at twice the badge's scale. The floor takes the card's scale, except on a playing side
// panel, where it is fixed at 0.7.
TEST_F(hud2_Monitors, TheEmblemAndTheFloorStandOverTheBadgeAndTheCardOfTheirCell) {
  ThreadedTextureLoader::TextureAndInfo card = GetAppealCardTexture(4001);
  ASSERT_TRUE(card.texture && card.texture->GetTextureId() != 0);
  struct Placed {
    float x, y, scaleX, scaleY;
  };
  auto placed = [](TL2D::CLayer *layer) {
    Placed p = {};
    float m[6] = {};
    ixa_layer_get_matrix(layer->GetLayerId(), m);
    p.x = m[4], p.y = m[5];
    layer->GetRootClip()->GetScale(&p.scaleX, &p.scaleY);
    return p;
  };
  // Where a clip of the movie stands on the target, at its scale: the
  // movie stands at its cell, a waiting panel 2 pixels lower, and the
  // manifests put the badge at (200, 110) and the card at (24, 200).
  auto atClip = [](TL2D::CLayer *movie, int32_t cell, bool game, const char *path) {
    TL2D::CMovieClip clip;
    EXPECT_TRUE(clip.Init(movie->GetLayerId(), path)) << path;
    Placed at = {};
    clip.GetScale(&at.scaleX, &at.scaleY);
    bool badge = std::string(path) == "rank_usr";
    PanelBox box = PanelCellBox(cell);
    at.x = (float)box.x + (badge ? 200 : 24);
    at.y = (float)box.y + (game ? 0 : 2) + (badge ? 110 : 200);
    return at;
  };
  const struct {
    int32_t cell, skill;
    bool own, game, withCard;
    float floorScale;  // 0: the clip's
  } cases[] = {
      {1, 4, false, false, true, 0},
      {2, 12, false, true, true, 0.7f},
      {3, 1, true, true, true, 0},
      {0, 0, false, false, false, 0},  // no emblem for level 0, no floor without a card
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cell);
    MatchPanelRecord panel = ReadMatchPanelRecord(MarkedEntry("AB", 0, 0, 0));
    panel.skill = c.skill;
    panel.own = c.own;
    panel.game = c.game;
    TL2D::ResetClipPool(TL2D::GetClipPool());
    TL2D::CLayer *movie = CreatePanelMovie(c.cell, panel, 9);
    ASSERT_NE(movie, nullptr);
    // The card has to be placed before the marks are created. Create is given no card itself and
    // makes a floor only if the movie already shows one.
    PutPanelCard(movie, c.withCard ? card : ThreadedTextureLoader::TextureAndInfo{});
    PanelMarkLayers marks;
    marks.Create(movie, panel, 9);
    ASSERT_EQ(marks.emblem != nullptr, c.skill > 0);
    if (marks.emblem) {
      Placed badge = atClip(movie, c.cell, c.game, "rank_usr"), emblem = placed(marks.emblem);
      EXPECT_EQ(std::string(marks.emblem->GetName()), GetSkillLevelSpriteName(c.skill, true));
      EXPECT_FLOAT_EQ(emblem.x, badge.x);
      EXPECT_FLOAT_EQ(emblem.y, badge.y);
      EXPECT_FLOAT_EQ(emblem.scaleX, 2 * badge.scaleX);
      EXPECT_FLOAT_EQ(emblem.scaleY, 2 * badge.scaleY);
    }
    ASSERT_EQ(marks.floor != nullptr, c.withCard);
    if (marks.floor) {
      Placed cardAt = atClip(movie, c.cell, c.game, "card_usr"), floor = placed(marks.floor);
      EXPECT_EQ(std::string(marks.floor->GetName()), PanelFloorMovie(c.own, c.game, 0));
      EXPECT_FLOAT_EQ(floor.x, cardAt.x);
      EXPECT_FLOAT_EQ(floor.y, cardAt.y);
      EXPECT_FLOAT_EQ(floor.scaleX, c.floorScale > 0 ? c.floorScale : cardAt.scaleX);
      EXPECT_FLOAT_EQ(floor.scaleY, c.floorScale > 0 ? c.floorScale : cardAt.scaleY);
    }
    // Destroy also clears both pointers, so the marks can be created anew without holding on to
    // dead layers. They go before the movie they stand on.
    marks.Destroy();
    EXPECT_EQ(marks.emblem, nullptr);
    EXPECT_EQ(marks.floor, nullptr);
    movie->Destroy();
  }
}

// All three conditions must hold together. An empty package name counts as no package, just like a
// null one.
TEST(hud2_MonitorRules, TheCrewPictureNeedsTheCrewsPackageTheMatchingModeAndAMatchedPlay) {
  const struct {
    const char *package;
    bool mode, matched, used;
  } cases[] = {
      {"chara/chara_01a_c001.ifs", true, true, true},
      {"chara/chara_01a_c001.ifs", false, true, false},
      {"chara/chara_01a_c001.ifs", true, false, false},
      {"", true, true, false},
      {nullptr, true, true, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(UsesMatchingCrewPicture(c.package, c.mode, c.matched), c.used) << c.mode << c.matched;
}

// A crew's package is put on the mode_chara_usr clip of the row, enlarged to 1.7 and started at
// its in label; sending it out moves that clip to out. If the package has no movie of the
// requested sort, as with the special one here, the clip is hidden instead of showing its
// placeholder.
TEST_F(hud2_Monitors, TheCrewPictureTakesTheCrewsMovieAndSendsItOut) {
  TL2D::PackageSlot *crew = TL2D::GetPackageSlotTable()->LoadByName(nullptr, "chara/chara_01a_c001.ifs", 0, false);
  ASSERT_NE(crew, nullptr) << "crew 1's character animation";
  for (bool special : {false, true}) {
    SCOPED_TRACE(special);
    TL2D::ResetClipPool(TL2D::GetClipPool());
    TL2D::CLayer *row = nullptr;
    ASSERT_TRUE(GraphicUtility::CreateLayerByPackageId(&row, 31, "chara_usr", 52, 1, false));
    PutMatchingCrewPicture(row, crew, special);
    EXPECT_EQ(row->GetCurrentFrame(), row->GetLabelFrame("mat_in"));
    // The constant has its top bit set and does not fit a positive 32-bit integer, so it is cast
    // to the signed type of the field before the comparison.
    EXPECT_EQ(row->GetEffectBlock().flags, (int32_t)0x80000001);
    TL2D::CMovieClip mode, match;
    ASSERT_TRUE(mode.Init(row->GetLayerId(), "mode_chara_usr"));
    ASSERT_TRUE(match.Init(row->GetLayerId(), "mach_chara_usr"));
    // Crew 1's package holds the animation, not the special crew's movie.
    EXPECT_EQ(mode.IsVisible(), !special);
    if (!special) {
      EXPECT_FLOAT_EQ(mode.GetScaleX(), 1.7f);
      EXPECT_FLOAT_EQ(mode.GetScaleY(), 1.7f);
      ASSERT_GE(mode.GetLabelFrame("out"), 0) << "the animation stands on the clip";
      EXPECT_EQ(mode.GetCurrentFrame(), mode.GetLabelFrame("in"));
      SendMatchingCrewPictureOut(row, false);
      EXPECT_EQ(mode.GetCurrentFrame(), mode.GetLabelFrame("out"));
    }
    row->Destroy();
  }
  // A null row must be accepted and do nothing, so a caller whose row could not be created needs
  // no check of its own.
  PutMatchingCrewPicture(nullptr, crew, false);
  TL2D::CLayer *row = nullptr;
  ASSERT_TRUE(GraphicUtility::CreateLayerByPackageId(&row, 31, "chara_usr", 52, 1, false));
  PutMatchingCrewPicture(row, nullptr, false);
  EXPECT_EQ(row->GetCurrentFrame(), 0) << "no crew package: the picture stays as it is";
  row->Destroy();
}

// The title lines are 20 high and stacked from 660, one for each cell, so cell 3 starts at 720 and
// they end at 740. Below them the card texts share one grid: text t of cell c has index 8c + t,
// with six to a row, columns 156 wide and rows 56 apart. Text 5 of cell 1 has index 13, which is
// row 2 and column 1: x = 156 and y = 740 + 112 = 852.
TEST(hud2_MonitorRules, ACellsTitleAndCardTextsStandInTheStripsBelowTheCells) {
  MatchPanelRecord panel;
  panel.present = true;
  panel.title = "[sz:16]T";
  panel.appealTexts[0] = "A0";
  panel.appealTexts[5] = "A5";
  const struct {
    int32_t cell;
    PanelBox title, first, sixth;  // card texts 0 and 5 (row 1, column 1)
  } cases[] = {
      {0, {0, 660, 396, 20}, {0, 740, 156, 54}, {780, 740, 156, 54}},
      {1, {0, 680, 396, 20}, {312, 796, 156, 54}, {156, 852, 156, 54}},
      {3, {0, 720, 396, 20}, {0, 964, 156, 54}, {780, 964, 156, 54}},
  };
  auto same = [](const PanelBox &a, const PanelBox &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  };
  for (const auto &c : cases) {
    std::vector<PanelTextItem> texts = LayoutPanelTexts(c.cell, panel);
    // Empty texts produce no item, so the list is shorter than the grid and a text's place in the
    // list does not tell its number: the last entry here is card text 5.
    ASSERT_EQ(texts.size(), 3u) << c.cell << ": the title and the two card texts there are";
    EXPECT_EQ(texts[0].markup, panel.title);
    EXPECT_FALSE(texts[0].centred);
    EXPECT_TRUE(same(texts[0].box, c.title)) << c.cell << " " << texts[0].box.x << "," << texts[0].box.y;
    EXPECT_TRUE(texts[1].centred && texts[2].centred);
    EXPECT_TRUE(same(texts[1].box, c.first)) << c.cell << " " << texts[1].box.x << "," << texts[1].box.y;
    EXPECT_TRUE(same(texts[2].box, c.sixth)) << c.cell << " " << texts[2].box.x << "," << texts[2].box.y;
  }
  // The 32 card texts' boxes fill six columns below the title lines,
  // inside the target and each apart from the others.
  for (int32_t a = 0; a < 32; ++a) {
    PanelBox box = PanelAppealTextBox(a);
    EXPECT_GE(box.y, PanelTitleBox(3).y + PanelTitleBox(3).height) << a;
    EXPECT_LE(box.x + box.width, (int32_t)PlayerPanelTarget::kWidth) << a;
    for (int32_t b = a + 1; b < 32; ++b) EXPECT_FALSE(same(box, PanelAppealTextBox(b))) << a << " " << b;
  }
  panel.title.clear();
  EXPECT_EQ(LayoutPanelTexts(0, panel).size(), 2u) << "no title line without titles";
  EXPECT_TRUE(LayoutPanelTexts(0, MatchPanelRecord{}).empty()) << "no player, no texts";
  // A text that fits keeps its size, and a wider one is narrowed to box / width, such as 156 / 312
  // = 0.5. A width of 0 gives 1 and must not lead to a division.
  const struct {
    int32_t width, box;
    float squeeze;
  } squeezes[] = {{100, 156, 1.0f}, {156, 156, 1.0f}, {312, 156, 0.5f}, {792, 396, 0.5f}, {0, 156, 1.0f}};
  for (const auto &c : squeezes) EXPECT_FLOAT_EQ(PanelTextSqueeze(c.width, c.box), c.squeeze) << c.width;
}

// A line that fits its box always returns to offset 0, even if it was moved before, as with offset
// 5 here. A wider one moves by one pixel per call. With width 500 it wraps when the next offset
// reaches 500 plus the gap: a second copy then stands where the first one started, so the jump
// back to 0 cannot be seen.
TEST(hud2_MonitorRules, ALineWiderThanItsBoxScrollsAndWrapsAtOneCopyAndItsGap) {
  const struct {
    int32_t offset, width, box, next;
  } cases[] = {{0, 300, 396, 0}, {5, 396, 396, 0}, {0, 500, 396, 1}, {10, 500, 396, 11},
               {500 + kPanelLineGap - 1, 500, 396, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(NextPanelLineOffset(c.offset, c.width, c.box), c.next) << c.offset << " " << c.width;
}

// Alone, the player has position 0 and so monitor 3. With a single player there is nothing to
// rank, so the rank and the difference stay 0, and the panel layout then leaves out the rank
// picture and the digits.
TEST_F(hud2_Monitors, ASinglePlayersHudHasItsPanelTargetAndNoRanking) {
  auto hud = Make();
  EXPECT_TRUE(hud->Panels().IsMade());
  EXPECT_EQ(hud->MonitorMap().PositionMonitor(0), 3);
  for (int32_t i = 0; i < 16; ++i) Frame(*hud, 100 + i);
  EXPECT_EQ(hud->Panels().Panel(3).rank, 0);
  EXPECT_EQ(hud->OwnDifference(), 0);
  EXPECT_STREQ(cPlayHud::TopFrameMovie(1), "top_frame_single");
  // The own panel stands on the side frame, the side monitors are gone.
  EXPECT_EQ(hud->Monitor(kOwnMatchMonitor).State(), MatchingMonitor::kPlaying);
  EXPECT_TRUE(hud->Panels().IsOnScreen(kOwnMatchMonitor));
  EXPECT_TRUE(hud->Panels().Panel(kOwnMatchMonitor).own);
  EXPECT_TRUE(hud->Panels().Panel(kOwnMatchMonitor).game) << "drawn in its playing form";
  for (int32_t monitor = 0; monitor < kOwnMatchMonitor; ++monitor) {
    EXPECT_EQ(hud->Monitor(monitor).State(), MatchingMonitor::kSideGone) << monitor;
    EXPECT_FALSE(hud->Panels().IsOnScreen(monitor)) << monitor;
  }
}

// The waiting room's sounds on the null back end over the demo's system
// and background music banks.
TEST_F(hud2_Monitors, TheWaitingRoomIsHeard) {
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  ASSERT_TRUE(BootNullSound());
  ASSERT_TRUE(sound.LoadBank(3, "/data/sound/sys_sd.q7w", 0));
  ASSERT_TRUE(sound.LoadBank(8, "/data/sound/ver5/bgm_00.t8p", 0));
  // The banks are checked for the highest voice numbers used below, 43 and 8, so a missing voice
  // is reported here and not as a silent monitor later on.
  ASSERT_GT(sound.GetBankVoices(3).size(), 43u);
  ASSERT_GT(sound.GetBankVoices(8).size(), 8u);
  // A partner's monitor greets the room as its player comes in.
  MonitorMessage message;
  MatchingMonitor side;
  side.Create(0, 1, &message);
  EXPECT_FALSE(sound.IsVoicePlaying(3, 43));
  side.SetState(-1);
  EXPECT_TRUE(sound.IsVoicePlaying(3, 43));
  // The room's music by the play's music flag, looped until the matching
  // is done.
  cGameSceneWork *work = GetGameSceneWork();
  const struct {
    bool flag;
    int32_t voice, other;
  } musics[] = {{false, 5, 8}, {true, 8, 5}};
  for (const auto &m : musics) {
    SCOPED_TRACE(m.flag);
    // The bank is stopped before each case, or the music of the case before could still be playing
    // and be taken for this one's.
    sound.StopBank(8);
    work->musicFlag = m.flag;
    ResetPlayMatching();
    auto hud = std::make_unique<cPlayHud>(work);
    hud->SetMatchedPlayers(2);
    const float colours[4][4] = {};
    ASSERT_TRUE(hud->Init(0, 14, "", 16, colours, 0, 0));
    Frame(*hud, -10);
    ASSERT_EQ(hud->state, 1);
    EXPECT_TRUE(sound.IsVoicePlaying(8, m.voice));
    EXPECT_FALSE(sound.IsVoicePlaying(8, m.other));
    hud->Release();
  }
  // The scene work and the sound controller are shared by the whole test program, so the flag is
  // put back and the sound shut down before the next test runs.
  work->musicFlag = false;
  sound.Shutdown();
}

// The device's texture memory taken up to less than the panels' target
// needs; what it took is given back with it.
struct FullTextureMemory {
  std::vector<IDirect3DTexture9 *> taken;
  explicit FullTextureMemory(IDirect3DDevice9 *device) {
    // Big blocks come first for speed, then smaller ones for a finer end. A 1024 texture takes 4
    // MiB and the loop goes on while twice that is free, so it normally ends with less than 8 MiB
    // available. A failed creation ends just the loop for that size, and the next size is still
    // tried.
    for (UINT side : {2048u, 1024u})
      while (device->GetAvailableTextureMem() >= 2 * side * side * 4) {
        IDirect3DTexture9 *texture = nullptr;
        if (device->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr) != D3D_OK)
          break;
        taken.push_back(texture);
      }
  }
  ~FullTextureMemory() {
    for (IDirect3DTexture9 *texture : taken) texture->Release();
  }
};

TEST_F(hud2_Monitors, APanelTargetThatCannotBeMadeLeavesThePanelsUndrawnAndThePlayEnds) {
  std::unique_ptr<cPlayHud> hud;
  {
    FullTextureMemory full(device());
    // This confirms the premise of the test: if the target still fitted, the checks below would
    // say nothing about a failed creation.
    ASSERT_LT(device()->GetAvailableTextureMem(), (UINT)PlayerPanelTarget::kWidth * PlayerPanelTarget::kHeight * 4);
    // Only Make runs while the memory is full. The closing brace gives the textures back, so what
    // follows tests a missing panel target and not a device that is still out of memory.
    hud = Make();
  }
  EXPECT_FALSE(hud->Panels().IsMade());
  for (int32_t i = 0; i < 16; ++i) Frame(*hud, 100 + i);
  EXPECT_FALSE(hud->Panels().IsOnScreen(kOwnMatchMonitor));
  // The record is cleared before the end sequence, so the count of target switches covers exactly
  // the frames of the play's end.
  Forget();
  hud->ShowClearMark(1);
  int32_t finish = hud->GetFinishState();
  // The number of frames is limited so that a HUD which never finishes fails the check below
  // instead of hanging the test.
  for (int32_t i = 0; i < 1000 && finish != kHudFinishDone; ++i) {
    Frame(*hud, 200 + i);
    finish = hud->GetFinishState();
  }
  EXPECT_EQ(finish, kHudFinishDone) << "the play still ends";
  EXPECT_EQ(Count("SetRenderTarget"), 0) << "nothing drawn into a target that is not there";
  hud->Release();
}

// The HUD is taken through a whole matched play in order: waiting panel, wait display, matching
// done, intro over, play, clear mark and end layouts. Each stage depends on the one before, so a
// failure early on makes later checks fail too. Both players are announced but no peer ever joins,
// which is why the side monitors have to clear themselves away.
TEST_F(hud2_Monitors, AMatchedIntroWaitsThenSendsItsEmptyMonitorsAway) {
  cGameSceneWork *work = GetGameSceneWork();
  // The matching state outlives a HUD, so it is reset first; the mode and sub-state checked below
  // then come from this Init and not from an earlier test.
  ResetPlayMatching();
  auto hud = std::make_unique<cPlayHud>(work);
  // The player count must be set before Init, which creates the side monitors' layers and enters
  // the own player into the matching.
  hud->SetMatchedPlayers(2);
  const float colours[4][4] = {};
  ASSERT_TRUE(hud->Init(0, 14, "", 16, colours, 0, 0));
  int32_t subState = 0;
  EXPECT_EQ(GetPlayMatchingState(&subState), kMatchModePlay) << "the own entry started the matching";
  EXPECT_EQ(subState, 1);
  for (int32_t monitor = 0; monitor < kMatchMonitors; ++monitor) EXPECT_EQ(hud->Monitor(monitor).State(), 0);
  for (int32_t monitor = 0; monitor < kOwnMatchMonitor; ++monitor)
    EXPECT_NE(hud->Monitor(monitor).OwnLayer(), nullptr) << "side monitor " << monitor << " waits on its own layer";
  Frame(*hud, -10);
  EXPECT_EQ(hud->state, 1) << "the waiting panel is in";
  ASSERT_NE(hud->Headphone(), nullptr);
  EXPECT_TRUE(hud->Headphone()->IsActive());
  EXPECT_FALSE(MatchingState().skipAllowed);
  // The second frame does two things at once: it puts up the wait display, which allows skipping,
  // and it receives the report that everyone is ready, which moves the HUD to state 2.
  Frame(*hud, -10);
  EXPECT_TRUE(MatchingState().skipAllowed) << "the wait display is up";
  EXPECT_EQ(hud->state, 2) << "the matching reports everyone ready";
  EXPECT_EQ(hud->UpperPanel()->GetMessage(), 3);
  EXPECT_EQ(hud->Monitor(kOwnMatchMonitor).State(), 2);
  for (int32_t i = 0; i < 400 && hud->state == 2; ++i) Frame(*hud, -10);
  EXPECT_EQ(hud->Monitor(0).State(), MatchingMonitor::kMatchingDone);
  EXPECT_FALSE(hud->Headphone()->IsActive()) << "the matching is over";
  for (int32_t i = 0; i < 200 && !hud->IsIntroDone(); ++i) Frame(*hud, -10);
  ASSERT_TRUE(hud->IsIntroDone());
  // One more frame after the intro carries the monitors over into play; only then are the empty
  // side monitors gone and their own layers released.
  Frame(*hud, 0);
  // No peer entered the slots: every side monitor has left, its own layer
  // with it.
  for (int32_t monitor = 0; monitor < kOwnMatchMonitor; ++monitor) {
    EXPECT_EQ(hud->Monitor(monitor).State(), MatchingMonitor::kSideGone) << monitor;
    EXPECT_EQ(hud->Monitor(monitor).OwnLayer(), nullptr) << monitor;
  }
  EXPECT_EQ(hud->Monitor(kOwnMatchMonitor).State(), MatchingMonitor::kPlaying);
  EXPECT_STREQ(cPlayHud::TopFrameMovie(2), "top_frame");
  // The track's end: the matched end's message, then the end layouts.
  hud->ShowClearMark(1);
  ASSERT_NE(hud->RowLayer(4), nullptr);
  EXPECT_TRUE(hud->RowLayer(4)->IsVisible());
  // The loop ends when the HUD reaches state 6, where the end layouts stand. GetFinishState is
  // called every frame, as a play scene does, but its result is not needed here.
  for (int32_t i = 0; i < 200 && hud->state < 6; ++i) {
    Frame(*hud, 100 + i);
    hud->GetFinishState();
  }
  EXPECT_EQ(hud->Monitor(kOwnMatchMonitor).State(), MatchingMonitor::kEndLayout);
  EXPECT_EQ(hud->Monitor(0).State(), MatchingMonitor::kSideGone);
  ASSERT_NE(hud->RowLayer(5), nullptr);
  EXPECT_TRUE(hud->RowLayer(5)->IsPastLabel("monitor_end")) << "the side frame's end layout";
  hud->Release();
}

}  // namespace
