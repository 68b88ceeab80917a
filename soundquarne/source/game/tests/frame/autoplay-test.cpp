// Whole headless plays of the demo content: every kzm-chartgen demo chart
// and the dense chart on full auto-play reach the top score with every
// object critical and the perfect chain mark; one input script played
// twice gives the same tallies, and so does it over the music loaded
// without its effect voices.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chartload/dense-chart.h"
#include "frame/frame-fixture.h"
#include "play-hud.h"
#include "play-note-data.h"
#include "play-work.h"

namespace frame_test {
namespace {

struct DemoChart {
  std::string chart, sound;  // below "/data"
};

// The demo charts beside their music, in name order.
std::vector<DemoChart> DemoCharts() {
  std::vector<DemoChart> charts;
  std::filesystem::path music = std::filesystem::path(KZM_CONTENT_DATA) / "music";
  for (const auto &folder : std::filesystem::directory_iterator(music)) {
    std::string name = folder.path().filename().string();
    for (const auto &file : std::filesystem::directory_iterator(folder.path()))
      if (file.path().extension() == ".qel")
        charts.push_back({"/data/music/" + name + "/" + file.path().filename().string(),
                          "/data/music/" + name + "/" + name + ".t8v"});
  }
  std::sort(charts.begin(), charts.end(),
            [](const DemoChart &a, const DemoChart &b) { return a.chart < b.chart; });
  return charts;
}

class AutoplayTest : public FrameTest {
 protected:
  // Plays to the end on full auto-play and checks the perfect result.
  void ExpectPerfect(const playtest::Options &base, const std::string &name) {
    playtest::Options options = base;
    options.autoplay = true;
    std::string error;
    ASSERT_TRUE(session_.Open(options, &error)) << error;
    int32_t objects = session_.NoteData()->objectCount;
    EXPECT_GT(objects, 0) << name;
    EXPECT_TRUE(session_.Run(options.frames)) << name;
    playtest::Tallies t = session_.GetTallies();
    EXPECT_EQ(t.score, kScoreMax) << name;
    EXPECT_EQ(t.critical[0] + t.critical[1] + t.critical[2], objects) << name;
    for (int32_t k = 0; k < playtest::kLaneKinds; ++k) {
      EXPECT_EQ(t.nearCount[k], 0) << name << " " << k;
      EXPECT_EQ(t.error[k], 0) << name << " " << k;
    }
    EXPECT_EQ(t.maxChain, objects) << name;
    EXPECT_EQ(t.chainMark, kChainMarkPerfect) << name;
    session_.Close();
  }
};

using judge_AutoplayDemo = AutoplayTest;
using judge_AutoplayDense = AutoplayTest;
using judge_PlaytestScript = AutoplayTest;

TEST_F(judge_AutoplayDemo, EveryDemoChartPlaysPerfect) {
  std::vector<DemoChart> charts = DemoCharts();
  ASSERT_GE(charts.size(), 3u);
  for (const DemoChart &c : charts) {
    playtest::Options options;
    options.data = KZM_CONTENT_DATA;
    options.chart = c.chart;
    options.sound = c.sound;
    ExpectPerfect(options, c.chart);
  }
}

TEST_F(judge_AutoplayDense, DenseChartPlaysPerfectPlainAndMirrored) {
  std::string text = play_test::DenseChartText();
  ASSERT_FALSE(text.empty());
  folder_->write("music/dense.qel", text);
  for (bool mirror : {false, true}) {
    playtest::Options options;
    options.data = folder_->path();
    options.chart = "/data/music/dense.qel";
    options.sound = "/data/music.t8v";
    options.mirror = mirror;
    ExpectPerfect(options, mirror ? "mirrored" : "plain");
  }
}

TEST_F(judge_PlaytestScript, SameScriptGivesTheSameLines) {
  // Presses on every lane and turns of both knobs at an uneven beat.
  std::string script;
  for (int32_t f = 30, n = 0; f < 1800; f += 7 + n % 5, ++n) {
    int32_t button = 4 + n % 6;
    script += std::to_string(f) + " button " + std::to_string(button) + " down\n";
    script += std::to_string(f + 3 + n % 4) + " button " + std::to_string(button) + " up\n";
    script += std::to_string(f) + " knob " + std::to_string(n % 2) + " " +
              std::to_string((n * 97) % 1024) + "\n";
  }
  folder_->write("input.txt", script);
  std::vector<DemoChart> charts = DemoCharts();
  ASSERT_FALSE(charts.empty());
  playtest::Options options;
  options.data = KZM_CONTENT_DATA;
  options.chart = charts.back().chart;
  options.sound = charts.back().sound;
  options.input = folder_->file("input.txt");
  // Twice as the play scene loads the music, then without its effect voices.
  const bool withEffects[] = {true, true, false};
  std::string lines[3];
  for (int run = 0; run < 3; ++run) {
    std::string &out = lines[run];
    options.effects = withEffects[run];
    std::string error;
    ASSERT_TRUE(session_.Open(options, &error)) << error;
    EXPECT_TRUE(session_.Run(options.frames));
    playtest::Tallies t = session_.GetTallies();
    EXPECT_GT(t.critical[0] + t.nearCount[0] + t.error[0], 0);
    out = playtest::FormatTallies(t);
    session_.Close();
  }
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(lines[0], lines[2]) << "the music without its effect voices";
  EXPECT_NE(lines[0].find("score "), std::string::npos);
}

}  // namespace
}  // namespace frame_test
