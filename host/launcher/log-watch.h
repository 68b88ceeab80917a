// The launcher's watch over its own log, for the game module's input
// wait: the log's writer hands every run of lines to it.
#ifndef KZM_LAUNCHER_LOG_WATCH_H
#define KZM_LAUNCHER_LOG_WATCH_H

#include <cstdint>
#include <string>

// Whole lines (or runs of whole lines), from any thread.
void log_watch_feed(const void *data, uint32_t size);
// From now on, lines holding text count, beside the texts watched
// before (an empty text matches nothing).
void log_watch_start(const char *text);
// 1 once a line fed since its watch started held the text.
int32_t log_watch_hit(const char *text);
// The last warning, error or fatal line fed ("W:module: text"), without its
// time stamp and line break; empty when there was none.
std::string log_watch_last_warning();

#endif
