// The first demo chart on auto-play on the GL device with the whole
// screen drawn as the shell draws it, opened once for a suite, and the
// screen read back at a frame: only the frames read back are drawn. The
// layout of every manifest in the content gives the regions.
#ifndef PLAY_TESTS_DEMO_SCREEN_H
#define PLAY_TESTS_DEMO_SCREEN_H

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kzm-test-core.h"
#include "picture-check.h"
#include "playtest.h"

namespace picture_swatch {

// The first demo chart on auto-play, drawn whole on the GL device where it
// is read back; with `hud` the HUD's packages too.
inline playtest::Options DemoPlayOptions(bool hud) {
  playtest::Options options;
  options.data = KZM_CONTENT_DATA;
  options.chart = "/data/music/0101_demo_a/0101_demo_a_1n.qel";
  options.sound = "/data/music/0101_demo_a/0101_demo_a.t8v";
  options.music = 101;
  options.background = 12;
  options.autoplay = true;
  options.gl = true;
  options.drawScreen = true;
  options.drawPicturedOnly = true;
  options.hud = hud;
  return options;
}

// The screen of the session's last frame, read back through a file of the
// folder; drawn again when the session left the frame's drawing out.
inline picture_check::Picture ReadScreen(playtest::Session *session, const kzm_test::host_folder &folder) {
  if (!session->ScreenDrawn()) {
    session->DrawNextFrame();
    session->DrawScreen();
  }
  std::string path = folder.file("screen-" + std::to_string(session->FramesStepped()) + ".png"), error;
  EXPECT_TRUE(session->SaveScreen(path, &error)) << error;
  picture_check::Picture picture;
  EXPECT_TRUE(picture_check::ReadPng(path, &picture, &error)) << error;
  return picture;
}

class DemoScreen : public ::testing::Test {
 protected:
  // With `hud` the HUD's packages too, so that the screen shows the HUD.
  static void OpenDemoScreen(const char *folder, bool hud) {
    core_.emplace();
    folder_.emplace(folder);
    ASSERT_FALSE(folder_->path().empty());
    std::string error;
    ASSERT_TRUE(picture_check::ReadLayout(KZM_CONTENT_GRAPHICS, &layout_, &error)) << error;
    session_ = new playtest::Session;
    ASSERT_TRUE(session_->Open(DemoPlayOptions(hud), &error)) << error;
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
    folder_.reset();
    core_.reset();
  }

  // The screen as the play's frame draws it, read back.
  static picture_check::Picture ScreenAt(int64_t frame) {
    if (frame > session_->FramesStepped()) {
      session_->Run(frame - session_->FramesStepped() - 1);
      session_->DrawNextFrame();
      session_->Run(1);
    }
    return ReadScreen(session_, *folder_);
  }

  static inline std::optional<kzm_test::booted_core> core_;
  static inline std::optional<kzm_test::host_folder> folder_;
  static inline playtest::Session *session_ = nullptr;
  static inline picture_check::Layout layout_;
};

}  // namespace picture_swatch

#endif
