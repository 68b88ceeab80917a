// The HUD texts' font set holds a glyph texture of the device: the shell
// releases it before the device goes, and a later scene gets a new one.
#include <gtest/gtest.h>

#include "fontset/fontset-fixture.h"
#include "ui-holder-stars.h"

namespace {

class HudFontSetTest : public ui_test::SharedFontSetTest {
 protected:
  void TearDown() override { ReleaseHudFontSet(); }
};

TEST_F(HudFontSetTest, IsReleasedAndMadeAgain) {
  FontSetHandle *handle = GetHudFontSet();
  ASSERT_NE(handle->set, nullptr);
  EXPECT_EQ(GetHudFontSet(), handle) << "one set";
  ReleaseHudFontSet();
  EXPECT_EQ(handle->set, nullptr);
  ReleaseHudFontSet();
  EXPECT_EQ(handle->set, nullptr) << "a second release does nothing";
  EXPECT_NE(GetHudFontSet()->set, nullptr);
}

}  // namespace
