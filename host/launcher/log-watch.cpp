// The log watch. A text is searched in each run as a whole: a run holds
// whole lines and the text no line break, so a match lies inside one line.
#include "log-watch.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct WatchedText {
  std::string text;
  bool hit;
};

std::mutex g_watch_mutex;
std::vector<WatchedText> g_watched;

}  // namespace

void log_watch_feed(const void *data, uint32_t size) {
  std::lock_guard<std::mutex> lock(g_watch_mutex);
  const char *begin = static_cast<const char *>(data);
  for (WatchedText &watched : g_watched)
    if (!watched.hit && !watched.text.empty())
      watched.hit = std::search(begin, begin + size, watched.text.begin(), watched.text.end()) != begin + size;
}

void log_watch_start(const char *text) {
  std::lock_guard<std::mutex> lock(g_watch_mutex);
  g_watched.push_back({text ? text : "", false});
}

int32_t log_watch_hit(const char *text) {
  std::lock_guard<std::mutex> lock(g_watch_mutex);
  for (const WatchedText &watched : g_watched)
    if (watched.hit && text && watched.text == text) return 1;
  return 0;
}
