// The event dimension list over the store's event data: the next-page gate
// opens with the group's first step and leads to page 1, the cursor skips
// empty and closed cells, a track's panel shows its reach when the list's
// difficulty is above it, and the list refuses moves before it is entered.
#include "gamedata-records.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"
#include "model/grid-fixture.h"
#include "musicselect-dimension-list.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::COmegaDimensionList;

// Groups 1 and 2 of the event data: eight first-step tracks each, then
// group 1's two second-step tracks (9, 10) and group 2's one (19).
const int32_t kGroupOne[] = {1105, 1107, 1106, 1103, 1101, 1108, 1104, 1102};
const int32_t kGroupOneLater[] = {1100, 1099};
const int32_t kGroupTwo[] = {1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147};
constexpr int32_t kGroupTwoLater = 1148, kGroupTwoFolder = 96, kGroupOneFolder = 95;

class DimensionListTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // The event charts count as cleared only for an entered player.
    GetPlayerInfoRecord()->entered = 1;
    for (const int32_t *ids : {kGroupOne, kGroupTwo})
      for (int32_t k = 0; k < 8; ++k) AddMusic({ids[k], "\xB1", "\xB1", {0, 4, 9, -1, 14}, 20200101, 3, 1});
    for (int32_t id : {kGroupOneLater[0], kGroupOneLater[1], kGroupTwoLater})
      AddMusic({id, "\xB1", "\xB1", {1, 5, 10, -1, 15}, 20200101, 3, 1});
    // The event's charts are open to the player here.
    for (const int32_t *ids : {kGroupOne, kGroupTwo})
      for (int32_t k = 0; k < 8; ++k) ForceOpen(ids[k]);
    for (int32_t id : {kGroupOneLater[0], kGroupOneLater[1], kGroupTwoLater}) ForceOpen(id);
    list_.Setup();
  }
  static void ForceOpen(int32_t music_id) {
    for (int32_t d = 0; d < 5; ++d) GetMusicRecordGameData()->GetRecord(music_id, d)->forced_open = 1;
  }
  static void Clear(const int32_t *ids, int32_t count, int32_t up_to) {
    for (int32_t k = 0; k < count; ++k)
      for (int32_t d = 0; d <= up_to; ++d) GetMusicRecordGameData()->SetChartOpenState(ids[k], d, 2);
  }
  void EnterIdle(int32_t folder, int32_t difficulty) {
    list_.Prepare(folder, difficulty, false, false);
    // Without the packages nothing is drawn and no label holds the entrance.
    list_.Update();
    for (int32_t f = 0; f < 10 && !list_.IsIdle(); ++f) list_.Update();
    ASSERT_TRUE(list_.IsIdle());
  }

  COmegaDimensionList list_;
};

TEST_F(DimensionListTest, TheNextGateOpensWithTheFirstStepAndLeadsToPageOne) {
  EnterIdle(kGroupOneFolder, 0);
  EXPECT_EQ(list_.GetCells(), (std::vector<int32_t>{1, 2, 3, 4, kDimensionClosed, 5, 6, 7, 8}));
  EXPECT_EQ(list_.GetFolderId(), kGroupOneFolder);
  Clear(kGroupOne, 8, 0);
  EnterIdle(kGroupOneFolder, 0);
  EXPECT_EQ(GetEventGroupStep(1), 1);
  EXPECT_EQ(GetEventGroupShownStep(1), 1);
  ASSERT_EQ(list_.GetCells()[4], kDimensionNextGate);
  while (list_.GetCursor() != 4) ASSERT_TRUE(list_.MoveCursor(1));
  EXPECT_TRUE(list_.IsCursorOnSpecialCell());
  list_.PassGate();
  EXPECT_EQ(list_.GetPage(), 1);
  EXPECT_EQ(list_.GetCells(), (std::vector<int32_t>{0, 0, 0, 9, kDimensionPreviousGate, 10, 0, 0, 0}));
  EXPECT_EQ(list_.GetCursorCell(), kDimensionPreviousGate);
  EXPECT_EQ(list_.GetSelection().difficulty, kNoReachableDifficulty);
  list_.Update();  // the flip
  list_.Update();
  EXPECT_TRUE(list_.IsIdle());
}

TEST_F(DimensionListTest, TheCursorSkipsEmptyAndClosedCells) {
  EnterIdle(kGroupOneFolder, 0);
  const int32_t kPageZero[][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 5}, {-1, 3}, {4, 8}, {1, 0}};
  for (const auto &m : kPageZero) {
    list_.MoveCursor(m[0]);
    EXPECT_EQ(list_.GetCursor(), m[1]) << "by " << m[0];
  }
  Clear(kGroupOne, 8, 0);
  EnterIdle(kGroupOneFolder, 0);
  while (list_.GetCursor() != 4) list_.MoveCursor(1);
  list_.PassGate();
  list_.Update();
  const int32_t kPageOne[][2] = {{1, 5}, {1, 3}, {1, 4}, {-1, 3}};
  for (const auto &m : kPageOne) {
    EXPECT_TRUE(list_.MoveCursor(m[0]));
    EXPECT_EQ(list_.GetCursor(), m[1]) << "by " << m[0];
  }
}

TEST_F(DimensionListTest, ATrackPanelShowsItsReachWhenTheListIsAbove) {
  Clear(kGroupTwo, 8, 1);
  EXPECT_EQ(GetReachableDifficulty(2, 1), 1);
  EXPECT_EQ(GetReachableDifficulty(2, 0), 4);
  EXPECT_EQ(list_.Prepare(kGroupTwoFolder, 2, false, false), 2);
  list_.Update();
  EXPECT_EQ(list_.GetPage(), 2);
  ASSERT_EQ(list_.GetCells()[4], 19);
  for (int32_t cell = 0; cell < kDimensionCells; ++cell)
    EXPECT_EQ(list_.GetPanelDifficulty(cell), cell == 4 ? 1 : 2) << cell;
  while (list_.GetCursor() != 4) list_.MoveCursor(1);
  EXPECT_EQ(list_.GetSelection(), MakeSelection(kGroupTwoLater, 1));
  // Nothing of group 2 cleared: the later track is closed and the rest
  // reach maximum.
  for (int32_t k = 0; k < 8; ++k)
    for (int32_t d = 0; d < 5; ++d) GetMusicRecordGameData()->SetChartOpenState(kGroupTwo[k], d, 0);
  EXPECT_EQ(GetReachableDifficulty(2, 0), 4);
  EXPECT_EQ(GetReachableDifficulty(2, 1), kNoReachableDifficulty);
}

// The game helpers' phase test walks this list's page grid once the
// shell has installed it.
TEST_F(DimensionListTest, APhaseIsCompleteWhenEveryChartOfItsGridCellsIsOwned) {
  Clear(kGroupOne, 8, 0);
  EXPECT_FALSE(IsOmegaPhaseComplete(1, 0)) << "no grid installed";
  SetOmegaPanelGrid(GetDimensionPageCell);
  EXPECT_FALSE(IsOmegaPhaseComplete(1, 0)) << "the second step's tracks are not owned";
  Clear(kGroupOneLater, 2, 0);
  EXPECT_TRUE(IsOmegaPhaseComplete(1, 0));
  EXPECT_FALSE(IsOmegaPhaseComplete(1, 1));
  EXPECT_FALSE(IsOmegaPhaseComplete(2, 0));
  EXPECT_TRUE(IsOmegaPhaseComplete(0, 3));
  SetOmegaPanelGrid(nullptr);
}

TEST_F(DimensionListTest, MovesAreRefusedBeforeTheListIsEnteredAndForNoStep) {
  EXPECT_TRUE(list_.IsEmpty());
  EXPECT_FALSE(list_.MoveCursor(1));
  EXPECT_FALSE(list_.StepDifficulty(1));
  EnterIdle(kGroupOneFolder, 0);
  EXPECT_FALSE(list_.MoveCursor(0));
  EXPECT_FALSE(list_.StepDifficulty(0));
  EXPECT_TRUE(list_.StepDifficulty(1));
  EXPECT_EQ(list_.GetDifficulty(), 1);
  list_.Leave();
  list_.Update();  // leaving
  list_.Update();
  EXPECT_TRUE(list_.IsEmpty());
  EXPECT_FALSE(list_.MoveCursor(1));
}

}  // namespace
}  // namespace musicselect_test
