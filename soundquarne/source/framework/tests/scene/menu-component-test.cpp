// The menu component base: its defaults and what Create and the setters
// store.
#include "app-menu-component.h"
#include "gtest/gtest.h"

namespace {

TEST(MenuComponentTest, DefaultsAndSetters) {
  CMenuComponentBase component;
  EXPECT_TRUE(component.IsVisible());
  EXPECT_TRUE(component.IsActive());
  component.SetActive(false);
  component.SetVisible(false);
  // Update answers false while the component is switched off.
  EXPECT_FALSE(component.Update());
  // Create stores its argument as the priority and turns both flags back on, so the Update below
  // answers true although SetActive(false) and SetVisible(false) came before.
  EXPECT_TRUE(component.Create(12));
  EXPECT_EQ(component.GetPriority(), 12);
  EXPECT_TRUE(component.IsActive() && component.IsVisible());
  EXPECT_TRUE(component.Update());
  component.SetPosition(10, 20);
  EXPECT_EQ(component.GetX(), 10);
  EXPECT_EQ(component.GetY(), 20);
  component.SetX(3);
  component.SetY(4);
  EXPECT_EQ(component.GetX(), 3);
  EXPECT_EQ(component.GetY(), 4);
  // The priority can still be changed after Create.
  component.SetPriority(5);
  EXPECT_EQ(component.GetPriority(), 5);
}

}  // namespace
