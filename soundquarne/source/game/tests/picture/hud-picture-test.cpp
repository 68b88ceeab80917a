// The play HUD's picture on the GL device: the first demo chart on
// auto-play with the HUD's packages, the whole screen drawn as the shell
// draws it. While the HUD comes in its hi-speed panel shows where the
// matching panels' manifest puts it; at frame 600 the single player's top
// frame stands over the play and the intro's panels have gone (regions,
// not goldens).
#include <gtest/gtest.h>

#include "picture/demo-screen.h"
#include "picture/picture-swatch.h"
#include "play-hud.h"
#include "play-layer-controllers.h"

namespace {

using picture_swatch::At;
using picture_swatch::Near;
using picture_swatch::SwatchAt;

// Where the manifests put the pictures, each drawn twice as wide as its
// image: the hi-speed panel (540 x 120 at (0, 1440)) and the single
// player's top frame (540 x 96 at (0, 120)).
struct Placed {
  const char *image;
  double left, top;
  int32_t width, height;
};
constexpr Placed kHiSpeedPanel = {"hi_speed_panel", 0, 1440, 540, 120};
constexpr Placed kTopFrame = {"top_frame_single_pic", 0, 120, 540, 96};

class HudPicture : public picture_swatch::DemoScreen {
 protected:
  static void SetUpTestSuite() { OpenDemoScreen("play-hud-picture", true); }

  // Whether the picture shows the placed image at the image's points
  // between the digits and texts the layouts put over it.
  static bool Shows(const picture_check::Picture &picture, const Placed &placed) {
    for (double u : {0.45, 0.5, 0.75})
      for (double v : {0.1, 0.9}) {
        uint32_t found = At(picture, placed.left + u * placed.width * 2, placed.top + v * placed.height);
        if (!Near(found, SwatchAt(layout_, placed.image, u, v))) return false;
      }
    return true;
  }
};

using field_HudPicture = HudPicture;

TEST_F(field_HudPicture, TheHiSpeedPanelShowsWhileTheHudComesIn) {
  ASSERT_NE(session_->Hud()->HiSpeedPanel(), nullptr);
  EXPECT_TRUE(Shows(ScreenAt(2), kHiSpeedPanel));
}

TEST_F(field_HudPicture, AtFrame600TheTopFrameStandsOverThePlayAndTheIntroPanelsHaveGone) {
  picture_check::Picture picture = ScreenAt(600);
  EXPECT_TRUE(Shows(picture, kTopFrame));
  EXPECT_FALSE(Shows(picture, kHiSpeedPanel));
  EXPECT_EQ(session_->Hud()->HiSpeedPanel(), nullptr);
  EXPECT_EQ(session_->Hud()->Headphone(), nullptr);
  EXPECT_TRUE(session_->Hud()->Panels().IsMade());
}

}  // namespace
