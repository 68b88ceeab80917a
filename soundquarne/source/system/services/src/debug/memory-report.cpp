// Developer memory report lines. The file is only appended to: whoever
// wants the report creates it, and removing it stops the report.
#include <cinttypes>
#include <cstdio>
#include <mutex>

#include "app-debug-trace.h"
#include "app-memory.h"
#include "debug/host-file.h"

namespace {

std::mutex g_report_lock;
int32_t g_report_lines;

}  // namespace

void DebugMemoryReport(const char *format, ...) {
  std::lock_guard<std::mutex> guard(g_report_lock);
  if (!HostFileExists(APP_MEMORY_REPORT_PATH)) return;
  FILE *out = std::fopen(APP_MEMORY_REPORT_PATH, "a");
  if (!out) return;
  if (g_report_lines % kMemoryReportHeaderEvery == 0)
    std::fprintf(out, "time bytes_in_use peak_bytes blocks text\n");
  ++g_report_lines;
  char stamp[32], text[kDebugTraceWidth];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  CMemoryCounters memory = GetMemory()->GetCounters();
  std::fprintf(out, "%s %" PRId64 " %" PRId64 " %" PRId64 " %s\n",
               GetTimeStampText(stamp, sizeof stamp), memory.bytes_in_use, memory.peak_bytes,
               memory.blocks_in_use, text);
  std::fclose(out);
}
