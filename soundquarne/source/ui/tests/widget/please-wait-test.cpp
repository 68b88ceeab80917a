// The please-wait panel over its package written at test time.
#include <gtest/gtest.h>

#include "ui-please-wait.h"
#include "widget/widget-fixture.h"

namespace {

using PleaseWaitFrame::CPleaseWaitFrame;

class PleaseWaitTest : public ui_test::WidgetTest {
 protected:
  void Step(CPleaseWaitFrame &panel, int count = 1) {
    for (int i = 0; i < count; i++) {
      panel.Update();
      panel.Draw();
      Frame();
    }
  }
  // Steps until the condition holds, at most two seconds; whether it did.
  template <class Condition>
  bool StepUntil(CPleaseWaitFrame &panel, Condition done) {
    for (int i = 0; i < 120 && !done(); i++) Step(panel);
    return done();
  }
};

TEST_F(PleaseWaitTest, OpensWaitsAndCloses) {
  CPleaseWaitFrame panel;
  ASSERT_TRUE(panel.Create(10));
  EXPECT_TRUE(panel.IsClosed());
  EXPECT_FALSE(panel.GetLayer()->IsVisible());
  panel.OpenWait();
  panel.Open("text_other");  // only the message changes
  Step(panel);
  EXPECT_FALSE(panel.IsClosed());
  EXPECT_TRUE(panel.GetLayer()->IsVisible());
  EXPECT_STREQ(panel.GetMessage().GetTextureName(), "text_other");
  EXPECT_FALSE(panel.GetMessage().IsVisible());

  panel.Close();  // still opening: ignored
  ASSERT_TRUE(StepUntil(panel, [&] { return panel.IsWaiting(); }));
  EXPECT_TRUE(panel.GetMessage().IsVisible());
  EXPECT_GE(panel.GetLayer()->GetCurrentFrame(), 20);

  panel.Close();
  ASSERT_TRUE(StepUntil(panel, [&] { return panel.IsClosed(); }));
  EXPECT_FALSE(panel.GetLayer()->IsVisible());
  EXPECT_FALSE(panel.GetMessage().IsVisible());
}

// Opening an open panel only changes its picture; closing a closed one
// does nothing.
TEST_F(PleaseWaitTest, OpenWhenOpenAndCloseWhenClosedChangeNothingElse) {
  CPleaseWaitFrame panel;
  ASSERT_TRUE(panel.Create(10));
  panel.Close();
  Step(panel);
  EXPECT_TRUE(panel.IsClosed());
  EXPECT_FALSE(panel.GetLayer()->IsVisible());

  panel.OpenWait();
  ASSERT_TRUE(StepUntil(panel, [&] { return panel.IsWaiting(); }));
  Step(panel);
  const int32_t frame = panel.GetLayer()->GetCurrentFrame();
  panel.Open("text_other");
  Step(panel);
  EXPECT_TRUE(panel.IsWaiting());
  EXPECT_STREQ(panel.GetMessage().GetTextureName(), "text_other");
  EXPECT_TRUE(panel.GetMessage().IsVisible());
  EXPECT_GE(panel.GetLayer()->GetCurrentFrame(), frame);
}

TEST_F(PleaseWaitTest, ANullTextHidesOnlyTheMessage) {
  CPleaseWaitFrame panel;
  ASSERT_TRUE(panel.Create(10));
  panel.Open(nullptr);
  ASSERT_TRUE(StepUntil(panel, [&] { return panel.IsWaiting(); }));
  EXPECT_EQ(panel.GetMessage().GetMultiplyPercent(), 0);
  EXPECT_TRUE(panel.GetLayer()->IsVisible());
  int32_t frame = panel.GetLayer()->GetCurrentFrame();
  Step(panel, 3);
  EXPECT_NE(panel.GetLayer()->GetCurrentFrame(), frame);  // still animating
  panel.SetText("text_wait");
  EXPECT_EQ(panel.GetMessage().GetMultiplyPercent(), 100);
}

TEST_F(PleaseWaitTest, AFailedCreateStaysOpening) {
  ClearGraphicPackageTable();  // package 75 cannot be found
  CPleaseWaitFrame panel;
  EXPECT_FALSE(panel.Create(10));
  panel.OpenWait();
  Step(panel, 90);
  EXPECT_FALSE(panel.IsWaiting());
  EXPECT_FALSE(panel.IsClosed());
  panel.Close();
  Step(panel);
  EXPECT_FALSE(panel.IsClosed());
}

}  // namespace
