// The debug dump file.
#include <errno.h>

#include <cinttypes>
#include <cstdio>

#include "app-debug-trace.h"
#include "app-memory.h"
#include "debug/host-file.h"
#include "debug/local-time.h"

int32_t WriteDebugDump() {
  int rc = MakeParentFolders(APP_DEBUG_DUMP_PATH);
  if (rc < 0) return rc;
  FILE *out = std::fopen(APP_DEBUG_DUMP_PATH, "w");
  if (!out) return -errno;
  LocalTime now = GetLocalTime();
  CMemoryCounters memory = GetMemory()->GetCounters();
  std::fprintf(out, "time %04d-%02d-%02d %02d:%02d:%02d\n", now.year, now.month, now.day, now.hour,
               now.minute, now.second);
  std::fprintf(out, "last message: %s\n", GetLastMessage().c_str());
  std::fprintf(out, "report message: %s\n", GetLastReportMessage().c_str());
  std::fprintf(out,
               "memory: %" PRId64 " bytes in %" PRId64 " blocks, peak %" PRId64 " bytes, %" PRId64
               " failed\n",
               memory.bytes_in_use, memory.blocks_in_use, memory.peak_bytes,
               memory.failed_allocations);
  std::fprintf(out, "trace:\n");
  for (const std::string &line : ReadDebugTrace()) std::fprintf(out, "%s\n", line.c_str());
  return std::fclose(out) == 0 ? 0 : -EIO;
}
