// The play HUD's picture on the GL device: the first demo chart on
// auto-play with the HUD's packages, the whole screen drawn as the shell
// draws it. While the HUD comes in its hi-speed panel shows where the
// matching panels' manifest puts it; at frame 600 the single player's top
// frame stands over the play and the intro's panels have gone (regions,
// not goldens).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kzm-test-core.h"
#include "picture-check.h"
#include "picture/picture-swatch.h"
#include "play-hud.h"
#include "play-layer-controllers.h"
#include "playtest.h"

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

class HudPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core_.emplace();
    folder_.emplace("play-hud-picture");
    ASSERT_FALSE(folder_->path().empty());
    std::string error;
    ASSERT_TRUE(picture_check::ReadLayout(KZM_CONTENT_GRAPHICS, &layout_, &error)) << error;
    playtest::Options options;
    options.data = KZM_CONTENT_DATA;
    options.chart = "/data/music/0101_demo_a/0101_demo_a_1n.qel";
    options.sound = "/data/music/0101_demo_a/0101_demo_a.t8v";
    options.autoplay = true;
    options.gl = true;
    options.drawScreen = true;
    options.hud = true;
    session_ = new playtest::Session;
    ASSERT_TRUE(session_->Open(options, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
    folder_.reset();
    core_.reset();
  }

  static picture_check::Picture ScreenAt(int64_t frame) {
    session_->Run(frame - session_->FramesStepped());
    std::string path = folder_->file("hud-" + std::to_string(frame) + ".png"), error;
    EXPECT_TRUE(session_->SaveScreen(path, &error)) << error;
    picture_check::Picture picture;
    EXPECT_TRUE(picture_check::ReadPng(path, &picture, &error)) << error;
    return picture;
  }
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

  static inline std::optional<kzm_test::booted_core> core_;
  static inline std::optional<kzm_test::host_folder> folder_;
  static inline playtest::Session *session_ = nullptr;
  static inline picture_check::Layout layout_;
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
