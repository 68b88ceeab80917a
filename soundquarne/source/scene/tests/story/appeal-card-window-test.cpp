// The appeal-card get window in the components' test loop (the engine's
// frame, the board's input script, then Update) over its package from the
// content's manifest: it opens only with a card, closes after 31 steps of
// its show while START is held and after 240 without input, and shows the
// message of the cabinet's region.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "component/component-fixture.h"
#include "gamehelper-cabinet.h"
#include "layoutgen.h"
#include "scene-appeal-card-window.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"

namespace {

class AppealCardWindowTest : public app_component_test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    layoutgen::Table table;
    std::string error;
    ASSERT_TRUE(layoutgen::ReadTable(std::string(APP_CONTENT_GRAPHICS) + "/packages.xml", &table, &error)) << error;
    layoutgen::CompleteTable(&table);
    app_component_test::WriteCachedPackages(root, "story-rewards", [&table](std::vector<layoutgen::Package> *out) {
      std::string why;
      ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/story-rewards.xml", out, &why)) << why;
      for (layoutgen::Package &package : *out) package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
    });
    const std::string xml = layoutgen::TableXml(table);
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    const int32_t ids[] = {CAppealCardGetWindow::kPackage};
    ASSERT_TRUE(GraphicUtility::LoadPackages(ids, 1));
  }
  void TearDown() override {
    ProcessCabinetQueryCache()->softRegion = -1;
    ClearGraphicPackageTable();
    ComponentTest::TearDown();
  }
  // The step of the show (counted from 0 on its entry) on which the window
  // began to close; -1 when it did not close within the frames.
  int32_t ShowStepAtClose(CAppealCardGetWindow *window, int32_t frames) {
    int32_t last = -1;
    for (int32_t i = 0; i < frames; ++i) {
      Frame();
      const int32_t before = window->GetShowSteps();
      window->Update();
      window->Draw();
      if (before >= 0) last = before;
      if (before >= 0 && window->GetShowSteps() < 0) return last - 1;
    }
    return -1;
  }
};

TEST_F(AppealCardWindowTest, OpenWithoutACardStaysDone) {
  CAppealCardGetWindow window;
  EXPECT_TRUE(window.IsDone());
  window.Open();
  EXPECT_TRUE(window.IsDone()) << "not created";
  ASSERT_TRUE(window.Create(30));
  ASSERT_NE(window.GetLayer(), nullptr);
  window.Open();
  window.Update();
  EXPECT_TRUE(window.IsDone()) << "no card";
  EXPECT_FALSE(window.IsVisible());
}

TEST_F(AppealCardWindowTest, TheShowEndsOnStep31WithStartHeldAndOn240Without) {
  struct Case {
    const char *what, *buttons;
    int32_t closes_at;
  } cases[] = {
      {"no input", "", 240},
      {"START held throughout", "0 button 3 down\n", 31},
  };
  for (const Case &c : cases) {
    if (c.buttons[0] != '\0') ScriptButtons(c.buttons);
    CAppealCardGetWindow window;
    ASSERT_TRUE(window.Create(30));
    window.SetCard(2564);
    window.Open();
    EXPECT_FALSE(window.IsDone()) << c.what;
    EXPECT_EQ(ShowStepAtClose(&window, 400), c.closes_at) << c.what;
    for (int32_t i = 0; i < 30 && !window.IsDone(); ++i) {
      Frame();
      window.Update();
    }
    EXPECT_TRUE(window.IsDone()) << c.what << ": out to its end";
    EXPECT_FALSE(window.IsVisible()) << c.what;
  }
}

TEST_F(AppealCardWindowTest, ARequestedCloseHoldsForLaterCards) {
  CAppealCardGetWindow window;
  ASSERT_TRUE(window.Create(30));
  window.RequestClose();
  for (int32_t card : {2564, 2565}) {
    window.SetCard(card);
    window.Open();
    EXPECT_EQ(ShowStepAtClose(&window, 400), 31) << card;
    for (int32_t i = 0; i < 30 && !window.IsDone(); ++i) {
      Frame();
      window.Update();
    }
    EXPECT_TRUE(window.IsDone()) << card;
  }
}

TEST_F(AppealCardWindowTest, TheMessageFollowsTheRegion) {
  for (int32_t region : {0, 1}) {
    ProcessCabinetQueryCache()->softRegion = region;
    CAppealCardGetWindow window;
    ASSERT_TRUE(window.Create(30));
    ASSERT_NE(window.GetMessage(), nullptr);
    const bool english = std::strstr(window.GetMessage()->GetText(), "You got this Appeal Card!!") != nullptr;
    EXPECT_EQ(english, region == 1) << region;
  }
}

}  // namespace
