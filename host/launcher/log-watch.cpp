// The log watch. A text is searched in each run as a whole: a run holds
// whole lines and the text no line break, so a match lies inside one line.
// The last warning, error or fatal line is kept, without its time stamp, as
// the reason the launcher gives when the game fails.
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
std::string g_last_warning;

// A line's level letter follows its time stamp: "[stamp] W:module: text".
bool is_warning_or_worse(const char *begin, const char *end) {
  const char *stamp_end = std::find(begin, end, ']');
  if (end - stamp_end < 4 || stamp_end[1] != ' ' || stamp_end[3] != ':') return false;
  char level = stamp_end[2];
  return level == 'W' || level == 'E' || level == 'F';
}

void keep_last_warning(const char *begin, const char *end) {
  while (begin < end) {
    const char *line_end = std::find(begin, end, '\n');
    if (is_warning_or_worse(begin, line_end)) g_last_warning.assign(std::find(begin, line_end, ']') + 2, line_end);
    begin = line_end + (line_end < end ? 1 : 0);
  }
}

}  // namespace

void log_watch_feed(const void *data, uint32_t size) {
  std::lock_guard<std::mutex> lock(g_watch_mutex);
  const char *begin = static_cast<const char *>(data);
  keep_last_warning(begin, begin + size);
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

std::string log_watch_last_warning() {
  std::lock_guard<std::mutex> lock(g_watch_mutex);
  return g_last_warning;
}
