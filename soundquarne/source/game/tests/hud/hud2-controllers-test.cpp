// The layer controllers: the headphone indicator's volume labels and its
// own layer, and the laser cursor guide's hold counter and rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/hud-fixture.h"
#include "play-layer-controllers.h"
#include "tl2d-layer.h"

namespace {

using hud2_Controllers = hud_test::HudTest;

// Lines are kept at file scope because the sink receives only the text, with no object to store it
// in. Each is copied into a string, so it outlives the call.
std::vector<std::string> g_status;
void KeepStatus(const char *line) { g_status.push_back(line); }

TEST_F(hud2_Controllers, HeadphoneLevelsClampToTheirLabels) {
  const struct {
    int32_t level;
    const char *label;
  } cases[] = {{12, "vol_10"}, {10, "vol_10"}, {5, "vol_05"}, {0, "vol_00"}, {-3, "vol_00"}};
  for (const auto &c : cases) {
    // The longest label here, "vol_10", takes 7 bytes with its terminator.
    char label[8];
    cLcHeadphone::VolumeLabel(c.level, label);
    EXPECT_STREQ(label, c.label) << c.level;
  }
  // On a layout without "_head_phone_usr" the own layer is still made and
  // takes its levels.
  auto hud = Make();
  TL2D::CLayer *bound = hud->RowLayer(2);
  ASSERT_NE(bound, nullptr);
  cLcHeadphone headphone;
  headphone.Init(2, bound);
  EXPECT_EQ(headphone.GetIndex(), 2);
  TL2D::CLayer *own = headphone.OwnLayer();
  ASSERT_NE(own, nullptr);
  headphone.SetVolumeLevel(12);
  // The frame is compared before any Update, so the level has to move the layer within the call
  // itself.
  EXPECT_EQ(own->GetCurrentFrame(), own->GetLabelFrame("vol_10"));
  headphone.SetVolumeLevel(-3);
  EXPECT_EQ(own->GetCurrentFrame(), own->GetLabelFrame("vol_00"));
  headphone.Update();
  EXPECT_STREQ(headphone.GetClassName(), "CLayerControler");
}

// A step is taken first and then held to 1..10: 10 up stays 10, 1 down stays 1, and 0 up gives 1.
// With both keys down, up wins (5 becomes 6); unplugged, the level is returned unchanged.
TEST(hud2_HeadphoneKeys, TheLevelStaysWithinOneToTenAndMovesOnlyWhilePlugged) {
  const struct {
    int32_t level;
    bool plugged, up, down;
    int32_t next;
  } cases[] = {{5, true, true, false, 6},  {10, true, true, false, 10}, {1, true, false, true, 1},
               {2, true, false, true, 1},  {5, false, true, false, 5},  {5, true, false, false, 5},
               {0, true, true, false, 1},  {5, true, true, true, 6}};
  for (const auto &c : cases)
    EXPECT_EQ(cPlayHud::NextHeadphoneLevel(c.level, c.plugged, c.up, c.down), c.next)
        << c.level << c.plugged << c.up << c.down;
}

TEST_F(hud2_Controllers, CursorHoldCountsDownAndRests) {
  auto hud = Make();
  TL2D::CLayer *layer = hud->RowLayer(2);
  ASSERT_NE(layer, nullptr);
  cGpCursor::SetStatusSink(KeepStatus);
  // The count of 10 below needs an empty list, also when the test is repeated in one process.
  g_status.clear();
  cGpCursor cursor(layer, "his_5_usr");
  cursor.Init(2, layer);
  EXPECT_STREQ(cursor.GetClassName(), "cGpBase");
  // A new value loads the hold with 5; repeating it takes one off per call and stops at 0.
  cursor.SetValue(7);
  EXPECT_EQ(cursor.HoldCount(), 5);
  for (int32_t expected : {4, 3, 2, 1, 0, 0}) {
    cursor.SetValue(7);
    EXPECT_EQ(cursor.HoldCount(), expected);
  }
  cursor.SetValue(8);
  EXPECT_EQ(cursor.HoldCount(), 5);
  // A showing state rests on a visible layer; state 3 is kept.
  layer->SetVisible(true);
  cursor.SetState(3);
  cursor.SetValue(8);
  EXPECT_EQ(cursor.GetState(), 3);
  // Unlike 3, state 1 falls back to 0 on the next SetValue, even though the hold is still running
  // (4, then 3).
  cursor.SetState(1);
  cursor.SetValue(8);
  EXPECT_EQ(cursor.GetState(), 0);
  // One line per SetValue: 1 + 6 + 1 for the hold, then 2 for the states. SetState adds none.
  ASSERT_EQ(g_status.size(), 10u);
  EXPECT_EQ(g_status.back(), "cursor 8 hold 3 state 0");
  // The sink belongs to the class and would otherwise stay set for later tests.
  cGpCursor::SetStatusSink(nullptr);
}

}  // namespace
