// The crew and appeal-card unlock windows over the content's packages on
// the 2D engine's recording device, stepped as their owner steps them: the
// text each item and region takes, an appeal card without
// a record closing before any picture, and the skips of the held window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app-layer-component.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-crews.h"
#include "scene-unlock-windows.h"
#include "support/entry-fixture.h"
#include "tl2d-guide-text.h"

namespace {

constexpr int32_t kSubCrew = 11, kCabinetCrew = 1;

std::string GuideText(int32_t id) {
  return GraphicUtility::GetGuideText(id, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
}

std::string WindowText(C2DComponent *window) {
  CFontComponent *text = window->GetFontComponent("text");
  return text != nullptr ? text->GetFont()->GetText() : "";
}

class UnlockWindowsTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    CreateAllGameData();
    app_component_test::WriteCachedPackages(root, "unlock-windows", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"total-result-events.xml", "crew-select.xml"}, out);
    });
  }
  void TearDown() override {
    ProcessCabinetQueryCache()->softRegion = -1;
    DestroyAllGameData();
    EntryTest::TearDown();
  }
  // One appeal card with a record.
  void CardRecord(int32_t id) {
    std::filesystem::create_directories(root + "/others");
    std::ofstream(root + "/others/appeal_card.xml")
        << "<appeal_card_data><card id=\"" << id
        << "\"><info><distribution_date __type=\"u32\">20190101</distribution_date><rarity __type=\"u8\">3"
           "</rarity><generator_no __type=\"u8\">1</generator_no></info></card></appeal_card_data>";
    ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
  }
  // Frames of the window's triggers, as its owner runs it.
  void Step(C2DComponent *window) {
    window->Update();
    window->Draw();
    Frame();
  }
  // Frames until the window's step counter reaches the step; -1 when not
  // within the limit.
  int StepsUntil(C2DComponent *window, int32_t step, int limit = 400) {
    for (int frame = 0; frame < limit; ++frame) {
      if (window->GetStep() == step) return frame;
      Step(window);
    }
    return -1;
  }
};

TEST_F(UnlockWindowsTest, TheCrewWindowTakesTheTextOfItsKindAndRegionAndTheCrewsIcon) {
  struct Case {
    int32_t crew, region;
    std::string text;
  } cases[] = {
      {kSubCrew, 0, GuideText(28)},
      {kCabinetCrew, 0, GuideText(29)},
      {kSubCrew, 1, "[sz:26][ol:6][olc:ffffff][c:f04180]You got a Sub Crew!!"},
      {kCabinetCrew, 1, "[sz:26][ol:6][olc:ffffff][c:f04180]You got a Tarsyl Crew!!"},
  };
  ASSERT_EQ(GetCrewKind(kSubCrew), 2);
  ASSERT_NE(GetCrewKind(kCabinetCrew), 2);
  for (const Case &c : cases) {
    ProcessCabinetQueryCache()->softRegion = c.region;
    CTarsylCrewUnlockWindow window;
    ShowCrewUnlock(&window, c.crew);
    ASSERT_NE(window.GetLayerComponent("base"), nullptr) << c.crew;
    EXPECT_EQ(WindowText(&window), c.text) << c.crew << " in region " << c.region;
    EXPECT_FALSE(window.IsIdle()) << "waiting for the loop";
  }
}

TEST_F(UnlockWindowsTest, TheAppealCardWindowShowsAPictureOnlyForACardWithARecord) {
  CardRecord(4002);
  ProcessCabinetQueryCache()->softRegion = 1;
  CAppealCardUnlockWindow unknown;
  ShowAppealCardUnlock(&unknown, 9999);
  EXPECT_EQ(WindowText(&unknown), "[sz:26][ol:6][olc:ffffff][c:f04180]You got this Appeal Card!!");
  EXPECT_TRUE(unknown.IsIdle()) << "its first step arms nothing";
  unknown.Setup();
  EXPECT_TRUE(unknown.IsIdle()) << "closed at step 1";
  EXPECT_EQ(unknown.GetLayerComponent("base"), nullptr);
  EXPECT_FALSE(unknown.GetPicture().texture) << "no picture fetched";

  ProcessCabinetQueryCache()->softRegion = 0;
  CAppealCardUnlockWindow known;
  ShowAppealCardUnlock(&known, 4002);
  EXPECT_EQ(WindowText(&known), GuideText(27));
  known.Setup();
  EXPECT_FALSE(known.IsIdle()) << "waiting for the loop with the picture";
  EXPECT_TRUE(known.GetPicture().texture);
  // On through the hold and the out to the end.
  EXPECT_GE(StepsUntil(&known, -1), 0);
  EXPECT_TRUE(known.IsIdle());
  EXPECT_EQ(known.GetLayerComponent("base"), nullptr);
}

TEST_F(UnlockWindowsTest, StartAfterTwentyStepsOrBothFxAfterFiveCutTheHoldShort) {
  // The hold's length without input, and the board frame it begins on.
  int hold_start = 0, full_hold = 0;
  {
    CTarsylCrewUnlockWindow window;
    ShowCrewUnlock(&window, kCabinetCrew);
    hold_start = StepsUntil(&window, 2);
    ASSERT_GT(hold_start, 0);
    full_hold = StepsUntil(&window, 3);
    EXPECT_GE(full_hold, 180);
  }
  struct Case {
    const char *what;
    std::string buttons;
    bool cut;
  } cases[] = {
      {"START on the 19th step", std::to_string(hold_start + 18) + " button 3 down\n", false},
      {"START on the 20th step", std::to_string(hold_start + 19) + " button 3 down\n", true},
      {"both FX held from the start", "0 button 8 down\n0 button 9 down\n", true},
  };
  for (const Case &c : cases) {
    ScriptButtons(c.buttons);
    CTarsylCrewUnlockWindow window;
    ShowCrewUnlock(&window, kCabinetCrew);
    ASSERT_EQ(StepsUntil(&window, 2), hold_start) << c.what;
    const int hold = StepsUntil(&window, 3);
    EXPECT_EQ(hold < full_hold, c.cut) << c.what << ": held " << hold;
    EXPECT_GE(hold, c.cut ? 6 : full_hold) << c.what;
    // Out to its end, then reset.
    EXPECT_GE(StepsUntil(&window, -1), 0) << c.what;
    EXPECT_TRUE(window.IsIdle()) << c.what;
  }
}

}  // namespace
