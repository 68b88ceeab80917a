// The viewer run as a command on the generated tree: the title's frame
// shows its art, the connecting panel's loop matches its reference
// picture within the 2D class, and what is not there exits 1 naming it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gl/golden.h"

namespace {

struct ViewRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

class LayoutViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kzm-layoutview-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + folder_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string Png(const std::string &name) const { return folder_ + "/" + name + ".png"; }

  static ViewRun View(const std::string &arguments) {
    std::string command = std::string(KZM_LAYOUTVIEW_PROGRAM) + " " + KZM_CONTENT_DATA + " " + arguments + " 2>&1";
    ViewRun run;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // Draws a frame into the folder and reads it back.
  void Draw(const std::string &arguments, const std::string &name, std::vector<uint32_t> *pixels) {
    ViewRun run = View(arguments + " --png " + Png(name));
    ASSERT_EQ(run.status, 0) << run.output;
    unsigned width = 0, height = 0;
    ASSERT_TRUE(ReadPng(Png(name), pixels, &width, &height));
    EXPECT_EQ(width, 1080u);
    EXPECT_EQ(height, 1920u);
  }

  std::string folder_;
};

TEST_F(LayoutViewTest, TheTitleLoopShowsTwoColoursOnOverOnePercentEach) {
  std::vector<uint32_t> pixels;
  ASSERT_NO_FATAL_FAILURE(Draw("26 title --goto title_loop", "title", &pixels));
  std::map<uint32_t, size_t> counts;
  for (uint32_t pixel : pixels) counts[pixel]++;
  int common = 0;
  for (const auto &[colour, count] : counts) common += count * 100 > pixels.size();
  EXPECT_GE(common, 2) << counts.size() << " colours";
}

TEST_F(LayoutViewTest, TheConnectLoopMatchesItsReference) {
  std::vector<uint32_t> pixels, golden;
  ASSERT_NO_FATAL_FAILURE(Draw("75 connect --goto loop", "connect_loop", &pixels));
  std::string reference = std::string(KZM_LAYOUTVIEW_GOLDEN_DIR) + "/connect_loop.png";
  unsigned width = 0, height = 0;
  ASSERT_TRUE(ReadPng(reference, &golden, &width, &height))
      << "no reference " << reference << " (kzm-layoutview DATA 75 connect --goto loop --png makes it)";
  EXPECT_TRUE(WithinClass(pixels, golden, kClass2D));
}

// The connecting panel's message placeholder lies at 300, 936, 480 x 48.
TEST_F(LayoutViewTest, TheOutlineDrawsThePlaceholdersBounds) {
  std::vector<uint32_t> plain, outlined;
  ASSERT_NO_FATAL_FAILURE(Draw("75 connect --goto loop", "plain", &plain));
  ASSERT_NO_FATAL_FAILURE(Draw("75 connect --goto loop --outline", "outlined", &outlined));
  auto magenta_near = [](const std::vector<uint32_t> &pixels, int x, int y) {
    int found = 0;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) found += pixels[(size_t)(y + dy) * 1080 + (x + dx)] == 0xFFFF00FFu;
    return found > 0;
  };
  const int edges[][2] = {{540, 936}, {540, 984}, {300, 960}, {780, 960}};
  for (const auto &edge : edges) {
    EXPECT_TRUE(magenta_near(outlined, edge[0], edge[1])) << edge[0] << ", " << edge[1];
    EXPECT_FALSE(magenta_near(plain, edge[0], edge[1])) << edge[0] << ", " << edge[1];
  }
  EXPECT_FALSE(magenta_near(outlined, 540, 960));  // inside, the panel as drawn
}

struct MissingCase {
  const char *arguments;
  const char *line;
};

TEST_F(LayoutViewTest, WhatIsNotThereExitsOneNamingIt) {
  const MissingCase cases[] = {
      {"75 no_such_movie", "kzm-layoutview: ver05/connect.ifs: no movie 'no_such_movie'"},
      {"75 connect --goto no_such_label", "movie 'connect' has no label 'no_such_label'"},
      {"269 connect", "id 269 has no row in the package table"},
  };
  for (const MissingCase &c : cases) {
    ViewRun run = View(std::string(c.arguments) + " --png " + Png("missing"));
    EXPECT_EQ(run.status, 1) << c.arguments << ": " << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << c.arguments << ": " << run.output;
    EXPECT_NE(access(Png("missing").c_str(), F_OK), 0) << c.arguments;
  }
}

}  // namespace
