// The packet and block bonus window: what a bonus shows, the up marks,
// the image list, and a second bonus while one stands.
#include <gtest/gtest.h>

#include "events/events-fixture.h"
#include "result-packet-block-bonus.h"
#include "tl2d-layer.h"

namespace result_events_test {
namespace {

// Shows one bonus at a time in a fresh window and reads back the amounts, the panel, the text and
// the images it settled on. ShowBonus takes effect on an idle window only; the window then comes
// in over some frames, stands until Close and runs back to idle. The up marks are a separate
// switch on top of that.
class PacketBlockBonusTest : public EventWindowTest {
 protected:
  void Shown(CTotalResultPacketBlockBonusComponent &window) {
    RunUntil(window, [&] { return window.IsShown(); });
    ASSERT_TRUE(window.IsShown());
  }
};

TEST_F(PacketBlockBonusTest, AmountsUpMarksAndPanels) {
  struct Case {
    int32_t kind, packets, blocks;
    int32_t shownPackets, shownBlocks;
    bool packetUp, blockUp;
  } cases[] = {{kBonusEvent, 300, 0, 300, 0, true, false},
               {kBonusDaily, 0, 50, 0, 50, false, true},
               {kBonusSkill, 100000, 7, 99999, 7, true, true},
               {kBonusEvent, -4, 12, 0, 12, false, true}};
  for (const Case &c : cases) {
    CTotalResultPacketBlockBonusComponent window;
    ASSERT_TRUE(window.Create(60));
    window.ShowBonus(c.kind, c.packets, c.blocks, "bonus", nullptr);
    Shown(window);
    EXPECT_EQ(window.GetPackets(), c.shownPackets);
    EXPECT_EQ(window.GetBlocks(), c.shownBlocks);
    EXPECT_EQ(window.GetPanelLayer(), window.GetLayer(c.kind == kBonusDaily ? 3 : c.kind == kBonusEvent ? 2 : 4));
    EXPECT_STREQ(window.GetBonusText(), "[sz:24][c:4b4b4b]bonus");
    Frame(window);
    // Even with amounts to show, the marks stay away until SetUpShown turns them on.
    EXPECT_FALSE(window.IsPacketUpDrawn() || window.IsBlockUpDrawn());
    window.SetUpShown(true);
    Frame(window);
    EXPECT_EQ(window.IsPacketUpDrawn(), c.packetUp);
    EXPECT_EQ(window.IsBlockUpDrawn(), c.blockUp);
    window.Close();
    RunUntil(window, [&] { return window.IsIdle(); });
    EXPECT_TRUE(window.IsIdle());
  }
}

TEST_F(PacketBlockBonusTest, ASecondBonusWhileOneShowsChangesNothing) {
  CTotalResultPacketBlockBonusComponent window;
  ASSERT_TRUE(window.Create(60));
  window.ShowBonus(kBonusDaily, 10, 20, nullptr, nullptr);
  // One frame leaves the window still coming in, so the next two calls meet it before it is shown
  // and the call after Shown meets it standing.
  Frame(window);
  window.ShowBonus(kBonusSkill, 99, 99, "other", nullptr);
  window.ShowBonus(7, 1, 1, "other", nullptr);
  Shown(window);
  window.ShowBonus(kBonusSkill, 99, 99, "other", nullptr);
  EXPECT_EQ(window.GetBonusKind(), kBonusDaily);
  EXPECT_EQ(window.GetPackets(), 10);
  EXPECT_EQ(window.GetBlocks(), 20);
  // A null text leaves just the size and colour prefix.
  EXPECT_STREQ(window.GetBonusText(), "[sz:24][c:4b4b4b]");
  EXPECT_TRUE(window.IsShown());
}

TEST_F(PacketBlockBonusTest, ImageTokensDressThePanel) {
  struct Case {
    const char *images;
    int32_t applied;
  } cases[] = {{"", 0},
               {"no tokens here", 0},
               {"t:font_usr/pb_num3", 1},
               {"t:font_usr/pb_num3 t:bonus_bar01_usr/no_such_texture t:bonus_blo_up_usr/pb_num1", 2},
               {"t:/pb_num3 t:font_usr", 0}};
  for (const Case &c : cases) {
    CTotalResultPacketBlockBonusComponent window;
    ASSERT_TRUE(window.Create(60));
    window.ShowBonus(kBonusEvent, 1, 1, "", c.images);
    Frame(window);
    Frame(window);
    EXPECT_EQ(window.GetImagesApplied(), c.applied) << c.images;
  }
}

}  // namespace
}  // namespace result_events_test
