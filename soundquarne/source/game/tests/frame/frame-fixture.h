// The play frame over the headless play: a chart text at 120 in 4/4 and an
// input script written to a fresh folder served as "/data", with the first
// demo track as its sound, played frame by frame through the harness's
// session. Script frames are found from the chart's ticks by a first run
// that notes the play tick of every frame.
#ifndef PLAY_TESTS_FRAME_FIXTURE_H
#define PLAY_TESTS_FRAME_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "chartload/load-fixture.h"
#include "kzm-test-core.h"
#include "play-work.h"
#include "playtest.h"

namespace frame_test {

constexpr const char *kDemoSound = KZM_CONTENT_DATA "/music/0101_demo_a/0101_demo_a.t8v";

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.emplace();
    folder_.emplace("play-frame");
    ASSERT_FALSE(folder_->path().empty());
    std::filesystem::copy_file(kDemoSound, folder_->file("music.t8v"));
  }
  void TearDown() override {
    session_.Close();
    core_->shutdown();
  }

  // Opens the play of a chart body (see CurrentChart) with an input script.
  void Open(const std::string &body, const std::string &script, bool autoplay = false,
            int endMeasure = 6) {
    folder_->write("music/chart.qel", play_test::CurrentChart(body, endMeasure));
    folder_->write("input.txt", script);
    playtest::Options options;
    options.data = folder_->path();
    options.chart = "/data/music/chart.qel";
    options.sound = "/data/music.t8v";
    options.input = folder_->file("input.txt");
    options.autoplay = autoplay;
    std::string error;
    ASSERT_TRUE(session_.Open(options, &error)) << error;
  }

  // The script frames (as the cabinet input counts them) of the steps in
  // which the play tick first reaches each tick, from a run without input.
  std::vector<int32_t> ScriptFramesOfTicks(const std::string &body,
                                           const std::vector<int32_t> &ticks) {
    Open(body, "");
    std::vector<int32_t> frames;
    for (int32_t step = 0; step < 20000 && frames.size() < ticks.size(); ++step) {
      session_.Step();
      while (frames.size() < ticks.size() && GetGameSceneWork()->playTick >= ticks[frames.size()])
        frames.push_back(step + kFirstStepFrame);
    }
    session_.Close();
    return frames;
  }

  // The cabinet input's frames before the first step: the board's bring-up.
  static constexpr int32_t kFirstStepFrame = 0;

  std::optional<kzm_test::booted_core> core_;
  std::optional<kzm_test::host_folder> folder_;
  playtest::Session session_;
};

}  // namespace frame_test

#endif
