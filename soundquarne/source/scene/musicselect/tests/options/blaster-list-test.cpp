// The blaster list over the fixture's charts and gates of its own, on
// package 35: which gates are listed and in which order, the wheel's rows
// and glide, the cursor, the candidate switch, the reopening and what a
// panel shows of its gate.
#include "gamedata-blaster.h"
#include "gamedata-manager.h"
#include "gamehelper-play-mode.h"
#include "graphics/graphics-fixture.h"
#include "musicselect-blaster-list.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::CBlasterList;
using MusicSelectComponent::CBlasterPanel;

class BlasterListTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    GetBlasterInfoGameData()->Targets().clear();
  }
  void TearDown() override {
    list_.Release();
    GraphicsTest::TearDown();
  }
  // A gate on music 10's maximum chart needing `required`, its candidates
  // the charts given (music, difficulty, stars).
  static void AddGate(int32_t id, int32_t points, int32_t required, std::vector<BlasterGateChart> candidates,
                      int32_t music = 10) {
    GetBlasterInfoGameData()->Targets().emplace_back(id, music, 4, required, 20200101, std::move(candidates),
                                                     std::vector<BlasterChartKey>{});
    GetPlayerItemGameData()->FindItem(3, id)->param = points;
  }
  static void OpenChart(int32_t music, int32_t difficulty) {
    MusicRecordData *record = GetMusicRecordGameData()->GetRecord(music, difficulty);
    record->music_id = music;
    record->open_state = 2;
  }
  void OpenShown() {
    list_.Setup();
    list_.Open();
    for (int32_t f = 0; f < 120 && !list_.IsShown(); ++f) {
      list_.Update();
      Frame();
    }
    ASSERT_TRUE(list_.IsShown());
  }
  std::vector<int32_t> RowGates() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < kBlasterRows; ++i) ids.push_back(list_.GetRow(i)->GetBlasterId());
    return ids;
  }

  CBlasterList list_;
};

TEST_F(BlasterListTest, GatesAreListedNotUsedUpFirstThenByEnergyAndId) {
  AddGate(5, 1000, 1000, {{11, 0, 1}});  // used up
  AddGate(3, 200, 1000, {{11, 0, 1}});
  AddGate(4, 500, 1000, {{11, 0, 1}});
  AddGate(2, 200, 1000, {{11, 0, 1}});
  AddGate(6, 0, 1000, {{300, 0, 1}});      // no playable candidate
  AddGate(7, 0, 1000, {{11, 0, 1}}, 300);  // no playable gate chart
  AddGate(8, 0, 1000, {{11, 0, 1}}, 12);
  OpenChart(12, 4);
  // Music 12 has no maximum chart: gate 8 is not valid either.
  EXPECT_EQ(ListBlasterGates(0), (std::vector<int32_t>{4, 2, 3, 5}));
  // Play mode 4 lists a gate whose chart is open; other modes do not.
  OpenChart(10, 4);
  EXPECT_TRUE(ListBlasterGates(0).empty());
  EXPECT_EQ(ListBlasterGates(4), (std::vector<int32_t>{4, 2, 3, 5}));
}

TEST_F(BlasterListTest, RowsFollowTheTableBetweenTheirPlaces) {
  struct Case {
    float position;
    int32_t x, y;
    float opacity;
  };
  const Case cases[] = {{-3, 40, 484, 0.0f}, {-1, 10, 732, 1.0f}, {0, 0, 980, 0.0f}, {0.5f, 5, 1104, 0.5f},
                        {3, 40, 1476, 0.0f}, {-2.5f, 30, 546, 0.35f}};
  for (const Case &c : cases) {
    BlasterRowPlace place = BlasterRowPlacement(c.position);
    EXPECT_EQ(place.x, c.x) << c.position;
    EXPECT_EQ(place.y, c.y) << c.position;
    EXPECT_NEAR(place.opacity, c.opacity, 1e-4) << c.position;
  }
}

TEST_F(BlasterListTest, TheWheelShowsItsGatesAndGlidesOneRowPerStep) {
  // One gate: every row shows it, and a step still glides and refreshes.
  AddGate(2, 0, 1000, {{11, 0, 1}});
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  EXPECT_EQ(RowGates(), std::vector<int32_t>(kBlasterRows, 2));
  EXPECT_TRUE(list_.MoveCursor(1));
  EXPECT_EQ(list_.GetCursor(), 0);
  EXPECT_FLOAT_EQ(list_.GetScrollOffset(), -1.0f);
  int32_t frames = 0;
  for (; list_.GetScrollOffset() != 0 && frames < 30; ++frames) list_.Update();
  EXPECT_EQ(frames, 11);
  list_.Release();

  // Two gates alternate down the rows.
  AddGate(3, 0, 1000, {{12, 1, 1}});
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  EXPECT_EQ(RowGates(), (std::vector<int32_t>{3, 2, 3, 2, 3, 2, 3}));
  list_.Release();

  // Five gates: back from the first is the last.
  for (int32_t id : {4, 5, 6}) AddGate(id, 0, 1000, {{13, 0, 1}});
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  EXPECT_TRUE(list_.MoveCursor(-1));
  EXPECT_EQ(list_.GetCursor(), 4);
  EXPECT_EQ(list_.GetSelectedBlasterId(), list_.GetGateIds()[4]);
  EXPECT_EQ(list_.GetCentre()->GetBlasterId(), list_.GetGateIds()[4]);
  EXPECT_FALSE(list_.MoveCursor(0));
}

TEST_F(BlasterListTest, OpeningAShownListClosesAndRebuildsIt) {
  AddGate(2, 0, 1000, {{11, 0, 1}});
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  AddGate(3, 500, 1000, {{12, 1, 1}});
  list_.Open();
  list_.Update();
  EXPECT_TRUE(list_.IsClosing());
  for (int32_t f = 0; f < 120 && !list_.IsShown(); ++f) {
    list_.Update();
    Frame();
  }
  ASSERT_TRUE(list_.IsShown());
  EXPECT_EQ(list_.GetCentre()->GetBlasterId(), 3);
  EXPECT_EQ(list_.GetGateIds(), (std::vector<int32_t>{3, 2}));
}

TEST_F(BlasterListTest, TheCandidateChangesOnlyToAnotherPlayableChart) {
  AddGate(2, 0, 1000, {{11, 0, 1}, {300, 0, 2}});
  AddGate(3, 0, 1000, {{11, 0, 1}, {12, 1, 2}});
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  ASSERT_EQ(list_.GetSelectedBlasterId(), 2);
  EXPECT_FALSE(list_.ChangeTarget(1));
  EXPECT_EQ(list_.GetSelectedChart(), MakeSelection(11, 0));
  list_.MoveCursor(1);
  EXPECT_TRUE(list_.ChangeTarget(1));
  EXPECT_EQ(list_.GetSelectedChart(), MakeSelection(12, 1));
  EXPECT_FALSE(list_.ChangeTarget(0));
}

TEST_F(BlasterListTest, AnEmptyListOffersNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  EXPECT_TRUE(list_.GetGateIds().empty());
  EXPECT_EQ(list_.GetSelectedChart(), MakeEmptySelection());
  EXPECT_EQ(list_.GetSelectedBlasterId(), 0);
  EXPECT_FALSE(list_.MoveCursor(1));
  EXPECT_FALSE(list_.ChangeTarget(1));
}

TEST_F(BlasterListTest, ThePanelShowsTheLifeMarkAndTheStars) {
  struct Case {
    int32_t points, stars;
    const char *slash, *star;
  };
  // Remaining life 999 and 1000; stars 0 and 12 clamp into 1..10.
  const Case cases[] = {{1001, 0, "ib_slash_r", "s1"}, {1000, 12, "ib_slash_", "s10"}, {0, 5, "ib_slash_", "s5"}};
  for (const Case &c : cases) {
    GetBlasterInfoGameData()->Targets().clear();
    AddGate(2, c.points, 2000, {{11, 0, c.stars}});
    CBlasterPanel panel;
    panel.Setup(kBlasterPanelCentre);
    panel.SetBlasterId(2, true);
    EXPECT_STREQ(panel.GetPicture(9).GetTextureName(), c.slash) << c.points;
    EXPECT_STREQ(panel.GetStarLabel(), c.star) << c.stars;
    EXPECT_EQ(panel.GetNumber(2).GetTargetValue(), 2000 - c.points) << c.points;
    EXPECT_EQ(panel.GetNumber(3).GetTargetValue(), 2000) << c.points;
  }
  CBlasterPanel row;
  row.Setup(7);
  EXPECT_EQ(row.GetKind(), kBlasterPanelRow);
  row.SetBlasterId(2000, true);
  EXPECT_EQ(row.GetBlasterId(), 0);
}

}  // namespace
}  // namespace musicselect_test
