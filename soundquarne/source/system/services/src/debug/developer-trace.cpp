// The developer trace (32 lines) and its time stamp.
#include <cstdio>

#include "app-debug-trace.h"
#include "debug/local-time.h"
#include "debug/traces.h"

TraceRing &DeveloperTraceRing() {
  static TraceRing ring(kDeveloperTraceLines, kDeveloperTraceWidth);
  return ring;
}

void TraceText(const char *text) { DeveloperTraceRing().Append(text); }

void TracePrintf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  DeveloperTraceRing().AppendFormatted(format, args);
  va_end(args);
}

const char *GetTimeStampText(char *buffer, size_t size) {
  LocalTime now = GetLocalTime();
  std::snprintf(buffer, size, "%02d:%02d'%02d\"%03d", now.hour, now.minute, now.second,
                now.millisecond);
  return buffer;
}

std::vector<std::string> ReadDeveloperTrace() { return DeveloperTraceRing().Read(); }
