// The harvest field (the gauges kept for the player, the harvest and the
// revive, the rows of squares) and the music get pop-up.
#include <gtest/gtest.h>

#include <functional>

#include "gamedata-player-params.h"
#include "result-ikiiki-stamp.h"
#include "result-unlock-popup.h"
#include "stamps/stamps-fixture.h"
#include "ui-kazari-font.h"
#include "ui-music-unlock-window.h"

namespace result_stamps_test {
namespace {

class HarvestTest : public StampWindowTest {
 protected:
  void SetUp() override {
    StampWindowTest::SetUp();
    ASSERT_TRUE(unlock.Create(60));
    ASSERT_TRUE(field.CreateWithWindow(56, &unlock));
  }
  void TearDown() override {
    field.Release();
    unlock.Release();
    StampWindowTest::TearDown();
  }
  static PlayerParamData *Gauges() { return GetPlayerParamGameData()->GetList(4, 7); }
  int RunToIdle(int limit, const std::function<void()> &after = [] {}) {
    int frames = 0;
    do {
      Run(1, [&] {
        field.Update();
        field.Draw();
        unlock.Update();
        unlock.Draw();
        packets += field.TakePackets(false);
        blocks += field.TakeBlocks(false);
        after();
      });
      ++frames;
    } while (frames < limit && !field.IsIdle());
    packets += field.TakePackets(true);
    blocks += field.TakeBlocks(true);
    return frames;
  }

  CMusicUnlockWindow unlock;
  CTotalResultIkiikiStampBonusComponent field;
  int32_t packets = 0, blocks = 0;
};

// Without a stamp the field revives and one more gauge grows; with one,
// the square is harvested, its amounts paid and a gauge taken.
TEST_F(HarvestTest, AHarvestTakesAGaugeAndARevivalGrowsOne) {
  struct Case {
    int32_t stamps, stored, wantedLevel, wantedPackets, wantedBlocks;
  } cases[] = {{0, 4, 5, 0, 0}, {1, 4, 3, 30, 7}};
  for (const Case &c : cases) {
    Gauges()->SetValue(0, c.stored);
    ASSERT_TRUE(field.SetupSheet(10, 2, "FIELD", "EXPLAIN", c.stamps, 10));
    for (int32_t i = 0; i < 10; ++i) field.SetSquare(i, i == 2 ? 30 : 1, i == 2 ? 7 : 0, -1, 0, true);
    EXPECT_EQ(field.GetStampsToAdd(), c.stamps);
    HoldStart(0, 10000);
    field.Start();
    packets = blocks = 0;
    RunToIdle(5000);
    EXPECT_EQ(field.GetGaugeLevel(), c.wantedLevel) << c.stamps;
    EXPECT_EQ(Gauges()->GetValue(0), c.wantedLevel) << c.stamps;
    EXPECT_EQ(packets, c.wantedPackets) << c.stamps;
    EXPECT_EQ(blocks, c.wantedBlocks) << c.stamps;
    EXPECT_FALSE(field.IsActive());
    field.Reset();
  }
}

// A stored count outside the ten gauges still plays one of them; the
// count itself is kept as read and moved by one.
TEST_F(HarvestTest, AGaugeCountOutsideTheGaugesPlaysTheNearestGauge) {
  EXPECT_EQ(IkiikiGaugeLayer(0), 2);
  EXPECT_EQ(IkiikiGaugeLayer(1), 2);
  EXPECT_EQ(IkiikiGaugeLayer(10), 11);
  EXPECT_EQ(IkiikiGaugeLayer(11), 11);
  struct Case {
    int32_t stored, stamps, wantedLayer, wantedLevel;
  } cases[] = {{0, 1, 2, -1}, {11, 1, 11, 10}, {0, 0, 2, 1}, {11, 0, 11, 12}};
  for (const Case &c : cases) {
    Gauges()->SetValue(0, c.stored);
    ASSERT_TRUE(field.SetupSheet(5, 0, "FIELD", "EXPLAIN", c.stamps, 10));
    for (int32_t i = 0; i < 5; ++i) field.SetSquare(i, 5, 0, -1, 'p', true);
    EXPECT_EQ(field.GetGaugeLevel(), c.stored);
    HoldStart(0, 10000);
    field.Start();
    RunToIdle(5000);
    EXPECT_EQ(field.GetPlayedGaugeLayer(), c.wantedLayer) << c.stored << " " << c.stamps;
    EXPECT_EQ(field.GetGaugeLevel(), c.wantedLevel) << c.stored << " " << c.stamps;
    field.Reset();
  }
}

// The squares of the current row show their bonuses; a harvest at the end
// of a row shows the next row as the current one.
TEST_F(HarvestTest, AHarvestAtARowsEndShowsTheNextRow) {
  Gauges()->SetValue(0, 3);
  ASSERT_TRUE(field.SetupSheet(15, 4, "FIELD", "EXPLAIN", 1, 10));
  for (int32_t i = 0; i < 15; ++i) field.SetSquare(i, i % 2 ? 10 : 0, i % 3 ? 4 : 0, -1, 0, true);
  field.SetSquare(6, 10, 4, -1, 'b', true);
  HoldStart(0, 10000);
  field.Start();
  Run(2, [&] { field.Update(); });
  EXPECT_EQ(field.GetCurrentRowEnd(), 5);
  EXPECT_EQ(field.GetSquareLabel(4), "b01");
  EXPECT_EQ(field.GetSquareLabel(6), "");
  RunToIdle(5000);
  EXPECT_EQ(field.GetCurrentRowEnd(), 10);
  // Both amounts on one square: "b04".
  EXPECT_EQ(field.GetSquareLabel(6), "b04");
  EXPECT_EQ(packets, 0);
  EXPECT_EQ(blocks, 4);
}

TEST_F(HarvestTest, ATrackOfFiveNewChartsOpensTheUnlockWindowTwice) {
  AddMusic(600, {4, 9, 14, 17, 19});
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  ASSERT_TRUE(field.SetupSheet(5, 0, "FIELD", "EXPLAIN", 1, 10));
  field.SetSquare(0, 0, 0, 600 * 100 + 31, 'e', true);
  field.Start();
  RunToIdle(5000);
  EXPECT_EQ(unlock.GetShownNotices().size(), 2u);
  EXPECT_TRUE(field.GetRewards().IsEmpty());
}

class MusicGetTest : public StampWindowTest {
 protected:
  void TearDown() override {
    popup.Release();
    StampWindowTest::TearDown();
  }
  CTotalResultUnlockWindow popup;
};

TEST_F(MusicGetTest, FiveDifficultiesShowTheFirstFourAndAnUnknownMusicNothing) {
  AddMusic(700, {0, 9, 15, 17, 18});
  ASSERT_TRUE(popup.Create(60));
  popup.SetMusic({true, 700, {true, true, true, true, true}, 4});
  for (int32_t m = 0; m < kMusicGetMonitors; ++m) EXPECT_TRUE(popup.GetMonitor(m).shown) << m;
  EXPECT_EQ(popup.GetMonitor(0).level, 1);
  EXPECT_EQ(popup.GetMonitor(3).level, 18);
  EXPECT_NE(std::string(popup.GetTitle()->GetText()).find("T700"), std::string::npos);
  popup.SetMusic({true, 701, {true, true, false, false, false}, 2});
  for (int32_t m = 0; m < kMusicGetMonitors; ++m) EXPECT_FALSE(popup.GetMonitor(m).shown) << m;
  EXPECT_STREQ(popup.GetTitle()->GetText(), "");
  EXPECT_STREQ(popup.GetArtist()->GetText(), "");
}

// It opens, waits for START from frame 30 (240 at most) and closes.
TEST_F(MusicGetTest, ItOpensWaitsAndClosesBackToIdle) {
  AddMusic(700, {0, 9, -1, -1, -1});
  ASSERT_TRUE(popup.Create(60));
  struct Case {
    int startAt, atLeast, atMost;
  } cases[] = {{-1, 240, 320}, {70, 70, 140}};
  for (const Case &c : cases) {
    PressStartAt(c.startAt);
    popup.SetMusic({true, 700, {true, true, false, false, false}, 3});
    popup.Open();
    int frames = 0;
    do {
      Run(1, [&] {
        popup.Update();
        popup.Draw();
      });
      ++frames;
    } while (frames < 1000 && !popup.IsIdle());
    EXPECT_TRUE(popup.IsIdle());
    EXPECT_GE(frames, c.atLeast) << c.startAt;
    EXPECT_LE(frames, c.atMost) << c.startAt;
  }
}

}  // namespace
}  // namespace result_stamps_test
