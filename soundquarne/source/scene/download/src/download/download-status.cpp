// The system-print lines of the download scene: a dot more every 70
// frames, none again after three.
#include "app-formatted-text.h"
#include "scene-download.h"

namespace {

const int32_t kDotFrames = 70;
const int32_t kLongWaitMs = 10500;

const char *Dots(int32_t counter) {
  static const char *const kDots[] = {"", ".", "..", "..."};
  int32_t shown = counter / kDotFrames;
  return shown >= 0 && shown < 4 ? kDots[shown] : "";
}

}  // namespace

std::vector<DownloadLine> DownloadStatusLines(const DownloadView &view) {
  const char *dots = Dots(view.dotCounter);
  std::vector<DownloadLine> lines;
  switch (view.state) {
    case kDownloadChecking: lines.push_back({32, 70, FormattedText("update check.%s", dots)}); break;
    case kDownloadRunning:
      lines.push_back({32, 70, FormattedText("ONLINE UPDATE : now download %6.1f %%.%s", view.progress, dots)});
      if (view.remainingMs > kLongWaitMs)
        lines.push_back(
            {16, 1860, FormattedText("Please wait for %d seconds, or a few moments.", view.remainingMs / 1000 + 1)});
      else if (view.remainingMs > 0)
        lines.push_back({16, 1860, FormattedText("Please wait a little.%s", dots)});
      break;
    case kDownloadOutcome:
      lines.push_back({32, 70, view.deferred ? "ONLINE UPDATE becomes the deferment." : "ONLINE UPDATE is complete."});
      break;
    default:
      if (!view.commonLoaded) lines.push_back({32, 70, FormattedText("Please wait a little.%s", dots)});
      break;
  }
  return lines;
}
