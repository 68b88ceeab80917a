// The play screen's picture on the GL device: the first demo chart on
// auto-play, the whole screen drawn as the shell draws it at frames 300
// and 600, and the effect pictures found on it where the lanes picture
// puts the lanes target: the judgement line, a laser's cursor and the
// button flashes, each showing its swatch (regions, not goldens).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "frame/effect-layers.h"
#include "picture-check.h"
#include "picture/demo-screen.h"
#include "picture/picture-swatch.h"
#include "play-effects.h"
#include "play-frame.h"
#include "playtest.h"

namespace {

using picture_swatch::At;
using picture_swatch::Near;
using picture_swatch::SwatchAt;

// The lanes target's point (1536, 376) stands at (540, 660) of the screen,
// the lanes turned about it.
constexpr double kTargetPivotX = 1536, kTargetPivotY = 376, kScreenPivotX = 540, kScreenPivotY = 660;
// The judgement line's layer: its position and its origin.
constexpr double kLineX = 1536 - 900, kLineY = 1066 - 260;

class ScreenPicture : public picture_swatch::DemoScreen {
 protected:
  static void SetUpTestSuite() { OpenDemoScreen("play-screen-picture", false); }

  // A point of the lanes target on the screen, turned by the lanes' angle
  // (the tilt follows the lasers) and moved by their shake.
  struct Point {
    double x, y;
  };
  static Point OnScreen(double x, double y) {
    double a = Effects()->LaneAngle(), c = std::cos(a), s = std::sin(a);
    double dx = x - kTargetPivotX, dy = y - kTargetPivotY;
    return {dx * c - dy * s + kScreenPivotX + Effects()->LaneShake(), dx * s + dy * c + kScreenPivotY};
  }
  static const PlayEffects *Effects() { return session_->Frame()->GetEffects(); }

  // The region's image at its points (u, v) of each across and each down.
  static void ExpectImage(const picture_check::Picture &picture, const std::string &region,
                          double targetX, double targetY, std::initializer_list<double> across,
                          std::initializer_list<double> down) {
    picture_check::Rect rect;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &rect, &error)) << error;
    std::string image = region.substr(region.rfind('/') + 1);
    for (double u : across)
      for (double v : down) {
        auto [x, y] = OnScreen(targetX + rect.x + u * rect.width, targetY + rect.y + v * rect.height);
        uint32_t found = At(picture, x, y), swatch = SwatchAt(layout_, image, u, v);
        EXPECT_TRUE(Near(found, swatch)) << std::hex << found << " for " << swatch << std::dec << " of "
                                         << region << " at " << x << ", " << y;
      }
  }

  void ExpectFrame(int64_t frame) {
    picture_check::Picture picture = ScreenAt(frame);
    ASSERT_EQ(picture.width, 1080);
    ASSERT_EQ(picture.height, 1920);
    // The demo chart has no spin: only the tilt turns the lanes, a little.
    ASSERT_LT(std::abs(Effects()->LaneAngle()), 0.2);
    ASSERT_TRUE(Effects()->IsJudgementLineShown());
    // Near its ends, beyond where the cursors and their effects reach.
    ExpectImage(picture, "hantei_line/hantei_line_pic", kLineX, kLineY, {0.05, 0.95}, {0.3, 0.7});
    const PlayEffectLayers *layers = session_->Frame()->GetEffectLayers();
    ASSERT_NE(layers, nullptr);
    int32_t cursors = 0;
    for (int32_t side = 0; side < 2; ++side) {
      const CursorLayers &cursor = layers->Cursor(side);
      if (!cursor.wasActive) continue;
      ++cursors;
      // Centred on the cursor's point, the corner effect over its right half.
      const char *loop = side == 0 ? "l_vol_loop/vol_loop_l_pic" : "r_vol_loop/vol_loop_r_pic";
      picture_check::Rect rect;
      std::string error;
      ASSERT_TRUE(picture_check::FindRegion(layout_, loop, &rect, &error)) << error;
      auto [x, y] = OnScreen(cursor.lastX - rect.width / 4.0, cursor.lastY + rect.height / 2.0);
      uint32_t found = At(picture, x, y);
      uint32_t swatch = SwatchAt(layout_, side == 0 ? "vol_loop_l_pic" : "vol_loop_r_pic", 0.25, 0.5);
      EXPECT_TRUE(Near(found, swatch)) << std::hex << found << " for " << swatch << std::dec << " side "
                                       << side << " at " << x << ", " << y;
    }
    EXPECT_GT(cursors, 0) << "no laser at frame " << frame;
    // Flashes add to what is under them (two of one lane add up), so only
    // their place is checked: drawn over the black below the lanes.
    picture_check::Rect flashRect;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, "btn_all/btn_flash_pic", &flashRect, &error)) << error;
    for (int32_t slot = 0; slot < kFlashSlots; ++slot) {
      const FlashSlot &flash = Effects()->Flash(slot);
      if (!flash.visible) continue;
      // Its middle where the turn puts it; a small turn leaves the rest
      // of it about upright.
      Point middle = OnScreen(flash.x + flashRect.x + flashRect.width / 2.0, flash.y + flashRect.y + flashRect.height / 2.0);
      picture_check::Rect at = {(int)(middle.x - flashRect.width / 2.0) + 4, (int)(middle.y - flashRect.height / 2.0) + 16,
                                flashRect.width - 8, flashRect.height - 24};
      EXPECT_GT(picture_check::Coverage(picture, at, 0xFF000000u, 24), 0.9) << "flash " << slot << " at "
                                                                             << at.x << ", " << at.y;
    }
  }

};

using field_ScreenPicture = ScreenPicture;

TEST_F(field_ScreenPicture, TheEffectPicturesStandOnTheLanesAtFrames300And600) {
  ExpectFrame(300);
  ExpectFrame(600);
}

}  // namespace
