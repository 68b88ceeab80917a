// The event dimension list over its packages on the recording device,
// driven by the I/O board's script: the window about newly opened tracks
// waits for the scene's unlock, then for START, and the tracks it tells of
// are revealed after it; a gate flips the page to its back, a difficulty
// step refreshes the panels, and leaving takes the layers away; a group of
// the second kind comes in on its kind's packages.
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "musicselect-dimension-list.h"
#include "gamedata-music-records.h"
#include "panels/panels-fixture.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "widgets/clip-labels.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::COmegaDimensionList;

// The first group's first-step tracks and its two second-step ones.
const int32_t kGroupOne[] = {1105, 1107, 1106, 1103, 1101, 1108, 1104, 1102};
const int32_t kGroupOneLater[] = {1100, 1099};
constexpr int32_t kGroupOneFolder = 95, kGateCell = 4;

class EventListTest : public PanelsTest {
 protected:
  std::vector<ManifestPackage> Packages() const override {
    std::vector<ManifestPackage> packages = PanelsTest::Packages();
    packages.push_back({"event-dimension.xml", 198, "ver05/pkg_198.ifs"});
    packages.push_back({"event-dimension.xml", 200, "ver05/pkg_200.ifs"});
    return packages;
  }
  std::string PackageTable() const override {
    std::string table = PanelsTest::PackageTable();
    // The second kind's packages are the same files, as the content's
    // table has them.
    for (const char *row : {"198\" path=\"ver05/pkg_198", "199\" path=\"ver05/pkg_198", "200\" path=\"ver05/pkg_200",
                            "201\" path=\"ver05/pkg_200"})
      table.insert(table.rfind("</packages>"), std::string("<row id=\"") + row + ".ifs\" stage=\"5\" mode=\"1\"/>");
    return table;
  }
  // The first group's tracks open to an entered player, every first-step
  // one cleared at the first difficulty: the group has reached its next
  // step.
  void SetUp() override {
    PanelsTest::SetUp();
    GetPlayerInfoRecord()->entered = 1;
    for (int32_t id : kGroupOne) {
      data_.AddMusic({id, "\xB1", "\xB1", {0, 4, 9, -1, 14}, 20200101, 3, 1});
      for (int32_t d = 0; d < 5; ++d) GetMusicRecordGameData()->GetRecord(id, d)->forced_open = 1;
      GetMusicRecordGameData()->SetChartOpenState(id, 0, 2);
    }
    for (int32_t id : kGroupOneLater) {
      data_.AddMusic({id, "\xB1", "\xB1", {1, 5, 10, -1, 15}, 20200101, 3, 1});
      for (int32_t d = 0; d < 5; ++d) GetMusicRecordGameData()->GetRecord(id, d)->forced_open = 1;
    }
    list_.Setup();
  }
  void TearDown() override {
    list_.Release();
    PanelsTest::TearDown();
  }
  // Frames until the test holds; false past the bound.
  template <class Test>
  bool RunUntil(Test test, int32_t limit) {
    for (int32_t f = 0; f < limit && !test(); ++f) Frame(list_);
    return test();
  }
  bool Idle() { return RunUntil([this] { return list_.IsIdle(); }, 200); }

  COmegaDimensionList list_;
};

TEST_F(EventListTest, TheWindowWaitsForTheUnlockAndStartThenTheTracksAreRevealed) {
  Script("0 knob 0 512\n0 knob 1 512\n200 button 3 down\n201 button 3 up\n");
  ASSERT_LT(GetEventGroupShownStep(1), GetEventGroupStep(1));
  list_.Prepare(kGroupOneFolder, 0, true, false);
  while (frames_ < 100) Frame(list_);
  ASSERT_TRUE(list_.IsEntering());
  ASSERT_NE(list_.GetLayer(2), nullptr);
  EXPECT_FALSE(list_.GetLayer(2)->IsVisible()) << "the window came before the unlock";
  EXPECT_EQ(list_.GetPanel(0)->GetCell(), kDimensionClosed) << "a track of a step not yet shown";
  EXPECT_EQ(list_.GetPanel(kGateCell)->GetCell(), kDimensionNextGate);
  list_.Unlock();
  while (frames_ < 190) Frame(list_);
  ASSERT_TRUE(list_.IsEntering());
  EXPECT_TRUE(list_.GetLayer(2)->IsVisible());
  ASSERT_TRUE(Idle());
  EXPECT_LT(frames_, 260) << "START did not close the window";
  EXPECT_EQ(list_.GetLayer(2), nullptr);
  EXPECT_EQ(list_.GetPanel(0)->GetCell(), 1);
  EXPECT_STREQ(list_.GetPanel(0)->GetView().face, "clear");
  EXPECT_EQ(GetEventGroupShownStep(1), GetEventGroupStep(1));
}

TEST_F(EventListTest, AGateFlipsThePageADifficultyRefreshesThePanelsAndLeavingTakesTheLayers) {
  SetEventGroupShownStep(1, GetEventGroupStep(1));
  list_.Prepare(kGroupOneFolder, 0, false, false);
  Frame(list_);
  ASSERT_TRUE(Idle());
  ASSERT_EQ(list_.GetLayer(2), nullptr) << "no window for a step shown before";
  ASSERT_EQ(list_.GetCursor(), 0);
  ASSERT_TRUE(list_.StepDifficulty(1));
  Frame(list_);
  EXPECT_FALSE(list_.IsIdle()) << "the panels refresh";
  ASSERT_TRUE(Idle());
  EXPECT_EQ(list_.GetPanel(0)->GetDifficulty(), 1);
  EXPECT_STREQ(list_.GetPanel(0)->GetView().face, "no") << "cleared at the first difficulty only";
  while (list_.GetCursor() != kGateCell) ASSERT_TRUE(list_.MoveCursor(1));
  list_.PassGate();
  Frame(list_);
  ASSERT_TRUE(list_.IsFlipping());
  ASSERT_TRUE(Idle());
  TL2D::CMovieClip *content = FindChildClip(list_.GetLayer(1), "content");
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->IsPastLabel("reverse")) << "page 1 shows the back";
  const MusicSelectComponent::COmegaDimensionPanel *gate = list_.GetPanel(kGateCell);
  EXPECT_EQ(gate->GetCell(), kDimensionPreviousGate);
  EXPECT_STREQ(gate->GetView().base, "o_music_bossbase_reverse");
  // The second step's track reaches only the first difficulty.
  EXPECT_EQ(list_.GetPanel(3)->GetCell(), 9);
  EXPECT_EQ(list_.GetPanel(3)->GetDifficulty(), 0);
  EXPECT_STREQ(list_.GetPanel(3)->GetView().base, "o_music_base");
  list_.Leave();
  ASSERT_TRUE(RunUntil([this] { return list_.IsEmpty(); }, 100));
  EXPECT_EQ(list_.GetLayer(1), nullptr);
  EXPECT_EQ(list_.GetPanel(0), nullptr);
}

// Group 3 is of the second kind: packages 199 and 201, here the first
// kind's files; entering it from group 1 leaves and comes in again.
TEST_F(EventListTest, AGroupOfTheSecondKindComesInOnItsKindsPackages) {
  for (int32_t id : {1183, 1181, 1187, 1179, 1180, 1186, 1178, 1177, 1185}) {
    data_.AddMusic({id, "\xB1", "\xB1", {0, 4, 9, -1, 14}, 20200101, 3, 1});
    for (int32_t d = 0; d < 5; ++d) GetMusicRecordGameData()->GetRecord(id, d)->forced_open = 1;
  }
  const int32_t kGroupThreeFolder = GetEventFolderPhaseId(3);
  SetEventGroupShownStep(1, GetEventGroupStep(1));
  SetEventGroupShownStep(3, GetEventGroupStep(3));
  list_.Prepare(kGroupOneFolder, 0, false, false);
  Frame(list_);
  ASSERT_TRUE(Idle());
  list_.Enter(kGroupThreeFolder, 0);
  Frame(list_);
  ASSERT_TRUE(RunUntil([this] { return list_.IsIdle() && list_.GetFolderId() == GetEventFolderPhaseId(3); }, 200));
  ASSERT_NE(list_.GetLayer(1), nullptr);
  EXPECT_EQ(list_.GetPanel(0)->GetCell(), 20);
  EXPECT_STREQ(list_.GetPanel(0)->GetView().jacket, "img_01");
}

}  // namespace
}  // namespace musicselect_test
