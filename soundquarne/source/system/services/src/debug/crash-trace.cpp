// The crash report's message ring: both names write the same 64 lines.
#include "app-debug-trace.h"
#include "debug/traces.h"

TraceRing &CrashTraceRing() {
  static TraceRing ring(kCrashTraceLines, kCrashTraceWidth);
  return ring;
}

void AppendCrashTraceLine(const char *format, va_list args) {
  CrashTraceRing().AppendFormatted(format, args);
}

void CrashLogPrintf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  AppendCrashTraceLine(format, args);
  va_end(args);
}

std::vector<std::string> ReadCrashTrace() { return CrashTraceRing().Read(); }
