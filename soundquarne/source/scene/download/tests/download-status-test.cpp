// The download scene's lines by state, remaining time and dot counter.
#include <gtest/gtest.h>

#include "scene-download.h"

namespace {

std::vector<std::string> Texts(const DownloadView &view) {
  std::vector<std::string> texts;
  for (const DownloadLine &line : DownloadStatusLines(view))
    texts.push_back(std::to_string(line.x) + "," + std::to_string(line.y) + " " + line.text);
  return texts;
}

DownloadView View(int32_t state, int32_t remainingMs = 0, int32_t dots = 0) {
  DownloadView view;
  view.state = state;
  view.remainingMs = remainingMs;
  view.dotCounter = dots;
  view.progress = 42.25f;
  return view;
}

TEST(DownloadStatusTest, TheLinesFollowTheStateAndTheTimeLeft) {
  DownloadView deferred = View(kDownloadOutcome);
  deferred.deferred = true;
  DownloadView loaded = View(kDownloadFinished);
  loaded.commonLoaded = true;
  struct Case {
    const char *name;
    DownloadView view;
    std::vector<std::string> lines;
  } cases[] = {
      {"checking", View(kDownloadChecking), {"32,70 update check."}},
      {"10501 ms left", View(kDownloadRunning, 10501),
       {"32,70 ONLINE UPDATE : now download   42.2 %.", "16,1860 Please wait for 11 seconds, or a few moments."}},
      {"10500 ms left", View(kDownloadRunning, 10500),
       {"32,70 ONLINE UPDATE : now download   42.2 %.", "16,1860 Please wait a little."}},
      {"past the deadline", View(kDownloadRunning, 0), {"32,70 ONLINE UPDATE : now download   42.2 %."}},
      {"complete", View(kDownloadOutcome), {"32,70 ONLINE UPDATE is complete."}},
      {"deferred", deferred, {"32,70 ONLINE UPDATE becomes the deferment."}},
      {"waiting for the common data", View(kDownloadFinished, 0, 150), {"32,70 Please wait a little..."}},
      {"common data loaded", loaded, {}},
  };
  for (const Case &c : cases) EXPECT_EQ(Texts(c.view), c.lines) << c.name;
}

TEST(DownloadStatusTest, ADotMoreEvery70Frames) {
  struct Case {
    int32_t counter;
    const char *line;
  } cases[] = {{0, "update check."}, {69, "update check."}, {70, "update check.."}, {140, "update check..."},
               {279, "update check...."}, {280, "update check."}};
  for (const Case &c : cases) {
    auto lines = DownloadStatusLines(View(kDownloadChecking, 0, c.counter));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.line) << c.counter;
  }
}

}  // namespace
