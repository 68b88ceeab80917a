// The policy break select drawn by the 2D engine on the graphics layer's
// GL executor (headless, over Mesa) at the portrait screen's size over the
// content's station packages: while the list scrolls back by a turn of the
// knob, the panel above the selected one reaches over the list's top edge
// at y 300 and shows below it only. The held power window, which stands
// over that edge, is hidden for the check.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "component/component-fixture.h"
#include "device-input.h"
#include "device-script-board.h"
#include "device-knob-steps.h"
#include "gamedata-manager.h"
#include "gamedata-policy-break.h"
#include "gamehelper-player.h"
#include "ixa-layer.h"
#include "network-answers.h"
#include "picture-check.h"
#include "result-gl-fixture.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"

namespace {

const std::initializer_list<const char *> kPolicyBreakManifests = {"station.xml", "connect.xml"};
constexpr int32_t kListTop = 300, kBand = 16;
constexpr int kTurnFrame = 60;
constexpr uint32_t kPlayerLayerVisible = 0x1;

void PolicyBreakPackages(std::vector<layoutgen::Package> *out) {
  entry_test::ManifestPackages(kPolicyBreakManifests, out);
}

std::string Typed(const char *name, const char *type, int64_t value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + std::to_string(value) + "</" + name + ">";
}

// One open entry (power 100 of 600) and 50 power held for its target.
void LoadOneEntry() {
  network_testing::AnswerDocument answer(
      "<qn5_load><pb><info>" + Typed("id", "s32", 7) + Typed("target_id", "s32", 1) + Typed("exp", "s32", 100) +
      Typed("start_date", "u64", 1546300800000ll) + Typed("end_date", "u64", 1548979200000ll) + "<music>" +
      Typed("no", "s32", 0) + Typed("point", "s32", 600) + Typed("music_id", "s32", -1) + "</music></info><energy>" +
      Typed("target_id", "s32", 1) + Typed("energy", "s32", 50) + "</energy></pb></qn5_load>");
  GetPolicyBreakGameData()->Reset();
  GetPolicyBreakGameData()->ReadResponse(answer.top);
}

class PolicyBreakPictureTest : public result_gl_test::ResultGlTest {
 protected:
  PolicyBreakPictureTest() : ResultGlTest("policybreak-gl", PolicyBreakPackages, kPolicyBreakManifests) {}
  void TearDown() override {
    SetKnobStepReader(nullptr);
    if (board_) device_test::EndScriptBoard();
    ResultGlTest::TearDown();
  }
  // The select's frame with the held power window and its power art
  // hidden once the select has placed them, drawn.
  void Frame(station::CStationPolicyBreakSelect *select, bool render) {
    select->Update();
    select->Draw();
    ixa_layer_set_flags(ixa_layer_find("x_pb_total_pw"), kPlayerLayerVisible, 0);
    for (int32_t art : {6, 7}) select->GetLayer(art)->SetVisible(false);
    UpdateIODevices();
    if (render) entry_test::RenderScreenFrame(device);
    else TL2D::Period(1.0f / 60.0f);
  }
  bool board_ = false;
};

TEST_F(PolicyBreakPictureTest, APanelScrollingOverTheListsTopEdgeShowsOnlyBelowIt) {
  // A turn back of four units: eight steps, to the entry's copy before it.
  ASSERT_NO_FATAL_FAILURE(device_test::StartScriptBoard(
      "0 knob 0 512\n" + std::to_string(kTurnFrame) + " knob 0 508\n", "policy-break-knob"));
  board_ = true;
  SetKnobStepReader([](int32_t knob, int32_t) { return GetKnobMovement(knob); });
  const int32_t packages[] = {station::kShopPackage, 75};
  LoadPackages(packages, (int32_t)std::size(packages));
  GetPlayerInfoRecord()->entered = 1;
  LoadOneEntry();
  station::CStationPolicyBreakSelect select;
  ASSERT_TRUE(select.Create(41));
  select.Start(nullptr);
  for (int frame = 0; frame < kTurnFrame; ++frame) Frame(&select, false);
  ASSERT_TRUE(select.IsSelecting());
  const int32_t before = select.GetSelected();
  Frame(&select, true);
  const picture_check::Picture still = entry_test::ReadScreen(device);
  for (int frame = 0; frame < 3 && select.GetSelected() == before; ++frame) Frame(&select, true);
  ASSERT_NE(select.GetSelected(), before);
  const picture_check::Picture moved = entry_test::ReadScreen(device);

  const picture_check::Rect above = {100, kListTop - 2 - kBand, 860, kBand}, below = {100, kListTop + 2, 860, kBand};
  const uint32_t backdrop = picture_check::MeanColour(still, above);
  EXPECT_LT(picture_check::Coverage(still, above, backdrop, 16), 0.02) << "the backdrop above the list";
  EXPECT_LT(picture_check::Coverage(still, below, backdrop, 16), 0.02) << "no panel at rest below the edge";
  EXPECT_LT(picture_check::Coverage(moved, above, backdrop, 16), 0.02) << "no panel above the edge";
  EXPECT_GT(picture_check::Coverage(moved, below, backdrop, 16), 0.9) << "the panel below the edge";
  select.Release();
  GraphicUtility::ReleasePackages(packages, (int32_t)std::size(packages));
}

}  // namespace
