// Every operation callers use, each called once: the forms the other
// tests leave out (package ids, drawing, colour triggers, font sets).
#include <gtest/gtest.h>

#include "app-component-life.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "app-stage-loading.h"
#include "component-fixture.h"
#include "tl2d-package-table.h"
#include "ui-default-font-set.h"

namespace app_component_test {
namespace {

// Makes single calls on the component and on the shared screens over the fixture's test package,
// checking what each call reports straight away. The first test gives its ProbeComponent no plan,
// so the layer and then the text that hangs on it are added by hand, and one frame and one update
// come before the drawing calls. The second brings up the shared screens and expects one release
// call to end them together.
TEST_F(ComponentTest, FormsByPackageIdDrawingAndColourTriggers) {
  // No package table: an id names no package.
  EXPECT_EQ(C2DComponent::FindPackage(7, GraphicUtility::kStageFromTable), nullptr);
  // The cast selects the form that takes a path, next to the form that takes a number.
  EXPECT_EQ(C2DComponent::FindPackage(static_cast<const char *>(nullptr), 5), nullptr);
  EXPECT_NE(C2DComponent::FindPackage(kTestPackage, 5), nullptr);
  ProbeComponent component(nullptr);
  EXPECT_FALSE(component.AddLayerComponent("byid", 7, "scene", 10, 0, nullptr));
  CLayerComponent byId;
  EXPECT_FALSE(byId.Create(7, "scene", 10, true));
  ASSERT_TRUE(component.AddLayerComponent("main", kTestPackage, "scene", 10, 0, nullptr));
  CLayerComponent *main = component.GetLayerComponent("main");
  EXPECT_FALSE(main->SetClipTexture("name_usr", 7, "swatch"));
  EXPECT_FALSE(main->AttachClipMovie("name_usr", 7, "part"));
  main->Show();
  ASSERT_TRUE(component.AddFontComponent("name", 0, "main", "name_usr", kWhiteText, false, "%s", "x"));
  CFontComponent *font = component.GetFontComponent("name");
  font->SetColor(0.5f, 0.25f, 1.0f, 1.0f);
  // Green is 0.25 while red is 0.5 and blue 1.0, so mixed-up channels would show.
  EXPECT_FLOAT_EQ(font->GetFont()->GetColor().green, 0.25f);
  font->SetFontSet(GetDefaultFontSet());
  EXPECT_EQ(font->GetFont()->GetFontSet(), GetDefaultFontSet());
  component.SetColorUpTrigger("main", "/");
  // A trigger counts as pending work from the call itself, before any Update.
  EXPECT_FALSE(component.IsIdle());
  component.SetColorDownTrigger("main", "/");
  Frame();
  component.Update();
  component.Draw();
  component.DrawFonts();
  TL2D::RenderAll();
}

TEST_F(ComponentTest, SharedComponentsGoTogether) {
  // Close is needed here: a shutter that was only fetched is not active either, and the check
  // after the release would prove nothing.
  CShutter::GetInstance()->Close(false, true, 0);
  CMenuBG2::Open(0);
  CStageLoading::Create(10);
  ReleaseSharedComponents();
  EXPECT_FALSE(CShutter::IsActive());
  EXPECT_EQ(CMenuBG2::GetInstance(), nullptr);
  EXPECT_EQ(GetStageLoading(), nullptr);
}

}  // namespace
}  // namespace app_component_test
