// The total result's festival bonus cut-in, run frame by frame with no
// game server: a play of an open festival earned its start bonus and a
// track bonus a stage, which the panel sums into its cards under the
// festival's name; it holds until its time is up or START is held, and
// leaves nothing on the screen for the memorial offer. A play that earned
// nothing passes the state on at once.
#include <gtest/gtest.h>

#include <string>

#include "events/total-scene-fixture.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-stage-result.h"
#include "gamehelper-play-mode.h"
#include "tl2d-layer.h"
#include "ui-bonus-panel.h"
#include "words/sjis.h"

namespace result_events_test {
namespace {

// The text after the markup prefix (everything up to the last ']').
std::string Shown(const CULKazariFontMcOff &font) {
  std::string text = font.GetText();
  size_t end = text.rfind(']');
  return end == std::string::npos ? text : text.substr(end + 1);
}

class TotalSpecialBonusStateTest : public TotalSceneTest {
 protected:
  void TearDown() override {
    SetStartKind(0);
    TotalSceneTest::TearDown();
  }
  // Two stages played at the light start, the festival open or closed.
  static void Play(bool festivalOpen) {
    CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
    festival->fes_id = festivalOpen ? 4 : 0;
    festival->fes_name = "FES";
    festival->time_start = 1796083200u;
    festival->time_end = festival->time_start + 9 * 86400u;
    festival->is_open = festivalOpen;
    GetPlayerInfoRecord()->live_energy_history.clear();
    GetStageResultGameData()->Reset();
    for (uint32_t music : {1001u, 1002u}) GetStageResultGameData()->AddStage(Stage(music, 1, 2));
    SetStartKind(0);
  }
};

TEST_F(TotalSpecialBonusStateTest, TheCutInShowsWhatTheFestivalGaveAndHoldsUntilTimeOrStart) {
  struct Case {
    const char *name;
    bool festivalOpen, startHeld;
    int32_t minFrames, maxFrames;  // from the state's first frame to the next state's
  } cases[] = {
      {"nothing earned", false, false, 0, 1},
      // In, the 300 frames' hold, out.
      {"shown to its end", true, false, 330, 345},
      // In, then out on the hold's first frame.
      {"START held", true, true, 30, 40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Play(c.festivalOpen);
    CTotalResultScene scene;
    AttachScene(scene);
    const int32_t state = Reach(scene, "StateFuncSpecialBonus");
    ASSERT_GE(state, 0) << ::testing::PrintToString(ReadDebugTrace());
    const CBonusPointPanel *panel = scene.GetSpecialBonus();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetLayer(), nullptr);
    if (c.startHeld) Script("1 button 3 down\n");
    if (c.festivalOpen) {
      for (int32_t i = 0; i < 5; ++i) StepScene(scene);
      EXPECT_TRUE(panel->GetLayer()->IsVisible());
      EXPECT_TRUE(panel->GetTotalText().IsPlaced());
      EXPECT_TRUE(panel->GetCardTitle(1).IsPlaced());
      EXPECT_TRUE(panel->GetFestivalText().IsPlaced());
      EXPECT_EQ(Shown(panel->GetTotalText()), "+ 120");
      EXPECT_EQ(Shown(panel->GetCardTitle(0)), ui_test::Sjis("LIGHT START ボーナス"));
      EXPECT_EQ(Shown(panel->GetCardPoints(0)), "100");
      EXPECT_EQ(Shown(panel->GetCardTitle(1)), ui_test::Sjis("TRACK プレー ボーナス"));
      EXPECT_EQ(Shown(panel->GetCardPoints(1)), "20");
      EXPECT_STREQ(panel->GetCardMovie(), "bd_fuda2");
      EXPECT_TRUE(panel->GetFestivalText().IsVisible());
      EXPECT_EQ(Shown(panel->GetFestivalText()).rfind("FES  ", 0), 0u) << Shown(panel->GetFestivalText());
    }
    const int32_t next = Reach(scene, "StateFuncMemorialSetup");
    ASSERT_GE(next, 0);
    EXPECT_GE(next - state, c.minFrames);
    EXPECT_LE(next - state, c.maxFrames);
    EXPECT_TRUE(panel->IsFinished());
    EXPECT_FALSE(panel->GetLayer()->IsVisible()) << "nothing of the panel stays over the memorial offer";
    if (c.startHeld) {
      device_test::EndScriptBoard();
      scripted_ = false;
    }
    DetachScene(scene);
  }
}

}  // namespace
}  // namespace result_events_test
