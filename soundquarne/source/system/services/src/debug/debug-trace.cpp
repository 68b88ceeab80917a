// The debug trace ring and its label line.
#include <mutex>
#include <string>

#include "app-debug-trace.h"
#include "debug/traces.h"

namespace {

std::mutex g_label_lock;
std::string g_label;
int32_t g_label_frame;

}  // namespace

TraceRing &DebugTraceRing() {
  static TraceRing ring(kDebugTraceLines, kDebugTraceWidth);
  return ring;
}

void DebugTrace(const char *format, ...) {
  va_list args;
  va_start(args, format);
  DebugTraceRing().AppendFormatted(format, args);
  va_end(args);
}

void SetDebugTraceLabel(const char *label) {
  std::lock_guard<std::mutex> guard(g_label_lock);
  g_label = label ? label : "";
}

void SetDebugTraceFrame(int32_t frame) {
  std::lock_guard<std::mutex> guard(g_label_lock);
  g_label_frame = frame;
}

void DebugTraceLabel() {
  std::string label;
  int32_t frame;
  {
    std::lock_guard<std::mutex> guard(g_label_lock);
    label = g_label;
    frame = g_label_frame;
  }
  DebugTrace("%s %d", label.c_str(), frame);
}

std::vector<std::string> ReadDebugTrace() { return DebugTraceRing().Read(); }

bool TracesHold(const char *text) {
  for (const std::vector<std::string> &lines : {ReadCrashTrace(), ReadDebugTrace()})
    for (const std::string &line : lines)
      if (line.find(text) != std::string::npos) return true;
  return false;
}
