// The log watch. The text is searched in each run as a whole: a run holds
// whole lines and the text no line break, so a match lies inside one line.
#include "log-watch.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace {

std::mutex g_watch_mutex;
std::string g_watch_text;
bool g_watch_hit = false;

}  // namespace

void log_watch_feed(const void *data, uint32_t size) {
  std::lock_guard<std::mutex> lock(g_watch_mutex);
  if (g_watch_hit || g_watch_text.empty()) return;
  const char *begin = static_cast<const char *>(data);
  g_watch_hit = std::search(begin, begin + size, g_watch_text.begin(), g_watch_text.end()) != begin + size;
}

void log_watch_start(const char *text) {
  std::lock_guard<std::mutex> lock(g_watch_mutex);
  g_watch_text = text ? text : "";
  g_watch_hit = false;
}

int32_t log_watch_hit() {
  std::lock_guard<std::mutex> lock(g_watch_mutex);
  return g_watch_hit ? 1 : 0;
}
