// The total result scene, drawn, run frame by frame through its campaign
// lottery with no game server (the event save fails), START pressed and a
// knob turned now and then: the board shows the table's draws, what the
// revealed draws won reaches the player once the window has ended, and an
// empty table passes the state at once with nothing granted.
#include <gtest/gtest.h>

#include <string>

#include "events/total-scene-fixture.h"
#include "gamehelper-player.h"
#include "result-campaign-window.h"

namespace result_events_test {
namespace {

class TotalCampaignStateTest : public TotalSceneTest {
 protected:
  void TearDown() override {
    ClearCampaignLotteryTable();
    TotalSceneTest::TearDown();
  }
  void Hurry() {
    std::string lines = "0 knob 0 512\n1 knob 1 512\n";
    for (int32_t frame = 10; frame < 4 * kTotalSceneFrameLimit; frame += 20)
      lines += musicselect_test::ScriptPress(frame, kInputStart) + std::to_string(frame + 5) + " knob 0 " +
               (frame / 20 % 2 ? "600" : "512") + "\n";
    Script(lines);
  }
};

TEST_F(TotalCampaignStateTest, TheBoardShowsTheDrawsAndTheirPointsReachThePlayer) {
  struct Case {
    const char *name;
    int32_t draws;
    uint32_t packets, blocks;
  } cases[] = {{"two draws of points and a blank", 3, 30, 10}, {"an empty table", 0, 0, 0}};
  Hurry();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const CampaignDraw draws[] = {{1, 1, 0, 0, 30, 2}, {2, 1, 0, 0, 0, 0}, {3, 1, 0, 0, 0, 8}};
    ClearCampaignLotteryTable();
    for (int32_t i = 0; i < c.draws; ++i) GetCampaignLotteryTable()->draws[i] = draws[i];
    CTotalResultScene scene;
    AttachDrawnScene(scene);
    const int32_t lottery = Reach(scene, "StateFuncCampaignLottery");
    ASSERT_GE(lottery, 0) << ::testing::PrintToString(ReadDebugTrace());
    const uint32_t packets = GetPlayerPackets(), blocks = GetPlayerBlocks();
    bool boardShown = false;
    for (; frame_ < kTotalSceneFrameLimit && !Traced("StateFuncSpecialBonus"); StepScene(scene)) {
      const TL2D::CLayer *board = scene.GetCampaign()->GetLayer(kCampaignBoard);
      if (board && board->IsVisible()) boardShown = true;
      // Nothing is granted while the window runs.
      if (scene.GetCampaign()->IsActive()) {
        EXPECT_EQ(GetPlayerPackets(), packets);
      }
    }
    ASSERT_TRUE(Traced("StateFuncSpecialBonus"));
    EXPECT_EQ(boardShown, c.draws > 0);
    if (c.draws == 0) {
      EXPECT_LE(frame_ - lottery, 3);
    }
    EXPECT_EQ(GetPlayerPackets() - packets, c.packets);
    EXPECT_EQ(GetPlayerBlocks() - blocks, c.blocks);
    EXPECT_EQ(CountCampaignDraws(), 0);
    DetachScene(scene);
  }
}

}  // namespace
}  // namespace result_events_test
