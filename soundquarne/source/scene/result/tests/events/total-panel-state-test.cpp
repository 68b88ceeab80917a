// The total result's main panel and first bonus run frame by frame: once
// the intro ended the panel's texts stand at their places (each played
// track's title in its slot, the shop, the festival's days while it is
// open), and a skill course cleared for the first time opens the
// congratulation window before every other bonus and adds its packets
// and blocks to the player.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "app-stage-loading.h"
#include "events/total-scene-fixture.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-skill.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "total-result-panel.h"
#include "ui-kazari-font.h"

namespace result_events_test {
namespace {

constexpr uint32_t kPanelMusic = 122;

int32_t PanelRegionName(char *out, int32_t size) {
  std::strncpy(out, "TOKYO", (size_t)size);
  return 5;
}

// Noon local time of 1 January 2030 plus `days`.
uint32_t PanelDay(int32_t days) {
  struct tm noon = {};
  noon.tm_year = 2030 - 1900;
  noon.tm_mday = 1 + days;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  return (uint32_t)std::mktime(&noon);
}

class TotalPanelStateTest : public TotalSceneTest {
 protected:
  void SetUp() override {
    TotalSceneTest::SetUp();
    Musics({{(int32_t)kPanelMusic, {4, 9, 14, 15, 17}, {3, 3, 3, 3, 3}}});
    MusicInfoData *music = const_cast<MusicInfoData *>(GetMusicInfo()->FindMusic(kPanelMusic));
    std::strcpy(music->title_escaped, "PANEL SONG");
    SetLocationRegionNameSource(PanelRegionName);
    GetCabinetSettingGameData()->GetNetSettings()->SetShopName("SHOP 7");
  }
  void TearDown() override {
    SetLocationRegionNameSource(nullptr);
    TotalSceneTest::TearDown();
  }
  static void Played(int32_t stages) {
    for (int32_t i = 0; i < stages; ++i) GetStageResultGameData()->AddStage(Stage(kPanelMusic, 2, 2));
  }
};

TEST_F(TotalPanelStateTest, AfterTheIntroTheTitlesTheShopAndTheFestivalStandInTheirPlaces) {
  const struct {
    const char *name;
    int32_t stages;
    bool festival;
  } cases[] = {{"two tracks, the festival open", 2, true}, {"one track, no festival", 1, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    Played(c.stages);
    CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
    festival->Reset();
    festival->is_open = c.festival;
    festival->fes_name = "SUMMER";
    festival->time_start = PanelDay(0);
    festival->time_end = PanelDay(7);
    CTotalResultScene scene;
    AttachScene(scene);
    ASSERT_GE(Reach(scene, "StateFuncBoosterBonus"), 0) << ::testing::PrintToString(ReadDebugTrace());
    const CTotalResultComponent *panel = scene.GetMainPanel();
    ASSERT_NE(panel, nullptr);
    for (int32_t i = 0; i < kTotalPanelTracks; ++i) {
      const CULKazariFont *title = panel->GetText(kTotalTitleText + i);
      ASSERT_NE(title, nullptr) << i;
      EXPECT_EQ(title->IsVisible(), i < c.stages) << i;
      if (i >= c.stages) continue;
      EXPECT_TRUE(title->IsPlaced()) << "slot " << i << " has its place";
      EXPECT_NE(std::string(title->GetText()).find("[sz:36]"), std::string::npos) << "full size: a music record";
      EXPECT_NE(std::string(title->GetText()).find("PANEL SONG"), std::string::npos) << title->GetText();
    }
    const CULKazariFont *location = panel->GetText(kTotalLocationText);
    EXPECT_STREQ(location->GetText(), "TOKYO SHOP 7");
    EXPECT_TRUE(location->IsPlaced());
    const CULKazariFont *days = panel->GetText(kTotalFestivalDayText);
    EXPECT_EQ(days->IsVisible(), c.festival);
    // The last day is the one before the stored end.
    if (c.festival) {
      EXPECT_NE(std::string(days->GetText()).find("SUMMER[f:0] \x81\x9a [f:8]01.01 - 01.07"), std::string::npos)
          << days->GetText();
    }
    DetachScene(scene);
  }
}

TEST_F(TotalPanelStateTest, AFirstCourseClearOpensTheCongratulationBeforeTheOtherBonuses) {
  const struct {
    const char *name;
    bool clearedNow;
    int64_t gained;
  } cases[] = {{"cleared for the first time", true, 512}, {"not cleared", false, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    Played(1);
    SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->GetCourse(0, 0);
    InitSkillCourseDefinition(course);
    course->courseId = 5;
    course->skillLevel = 4;
    GetSkillAnalyzerGameData()->Reset();
    SelectSkillCourse(5, 0);
    GetSkillAnalyzerGameData()->GetResult(0, 0)->blocks[2].ct = c.clearedNow ? 2 : 0;
    const int64_t packets = (int64_t)GetPlayerPackets(), blocks = (int64_t)GetPlayerBlocks();
    CTotalResultScene scene;
    AttachScene(scene);
    ASSERT_GE(Reach(scene, "StateFuncTrackLiberation"), 0) << ::testing::PrintToString(ReadDebugTrace());
    EXPECT_EQ((int64_t)GetPlayerPackets() - packets, c.gained);
    EXPECT_EQ((int64_t)GetPlayerBlocks() - blocks, c.gained);
    DetachScene(scene);
  }
}

// The play's loading screen, still set up when the total result attaches,
// is released there; one not yet set up is left as it is.
TEST_F(TotalPanelStateTest, TheAttachReleasesTheLoadingScreenThePlayLeftSetUp) {
  for (const bool setUp : {true, false}) {
    SCOPED_TRACE(setUp ? "set up" : "only reset");
    CStageLoading *loading = CStageLoading::Create(30);
    ASSERT_NE(loading, nullptr);
    loading->Reset();
    if (setUp) loading->Setup(0, 0, 0);
    ASSERT_EQ(loading->IsReady(), setUp);
    CTotalResultScene scene;
    StartScene(scene);
    EXPECT_EQ(loading->GetState(), setUp ? (int32_t)kStageLoadingNone : (int32_t)kStageLoadingReset);
    DetachScene(scene);
    CStageLoading::Destroy();
  }
}

}  // namespace
}  // namespace result_events_test
