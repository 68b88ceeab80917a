// Developer traces and crash breadcrumbs, safe from any thread:
//   the debug trace ring (64 lines of 256 bytes), the crash ring (64 lines of
//   64 bytes, both of its names write the same ring), the developer trace
//   (32 lines), the last message (1024 bytes, cut at 512) and the report
//   note (511 characters). Every ring keeps a line up to its first line
//   break, cut to the ring's width. Files go to host paths below the working
//   directory: the dump "debug/dump/debug.txt", memory report lines to
//   "debug/log/memory.txt" only while that file exists.
#ifndef APP_DEBUG_TRACE_H
#define APP_DEBUG_TRACE_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum {
  kDebugTraceLines = 64,
  kDebugTraceWidth = 256,
  kCrashTraceLines = 64,
  kCrashTraceWidth = 64,
  kDeveloperTraceLines = 32,
  kDeveloperTraceWidth = 256,
  kLastMessageSize = 1024,
  kLastMessageKept = 512,
  kLastMessageFormatSize = 2048,
  kReportMessageKept = 511,
  kMemoryReportHeaderEvery = 100
};

void DebugTrace(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The label is the name of the process attached last; the frame counts
// the dispatcher's frames.
void SetDebugTraceLabel(const char *label);
void SetDebugTraceFrame(int32_t frame);
void DebugTraceLabel();

void CrashLogPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void AppendCrashTraceLine(const char *format, va_list args) __attribute__((format(printf, 1, 0)));

void TraceText(const char *text);
void TracePrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Local time as "%02d:%02d'%02d\"%03d" (hour, minute, second, millisecond).
const char *GetTimeStampText(char *buffer, size_t size);

void SetLastMessage(const char *text);
void SetLastMessageF(const char *format, ...) __attribute__((format(printf, 1, 2)));
void KeepLastReportMessage(const char *text);

// Oldest line first.
std::vector<std::string> ReadDebugTrace();
std::vector<std::string> ReadCrashTrace();
std::vector<std::string> ReadDeveloperTrace();
// Whether a line the crash or debug trace still holds contains `text`:
// what a scene passed that it writes there and not to the log.
bool TracesHold(const char *text);
std::string GetLastMessage();
std::string GetLastReportMessage();
// For fatal-signal handlers: no allocation and no waiting for a lock (what
// another thread holds reads empty). The last message, cut to size - 1;
// its length.
size_t CopyLastMessageForSignal(char *out, size_t size);
// The crash ring, then the trace ring, oldest line first, to fd.
void WriteTraceRingsForSignal(int fd);

// Empties every ring and message (tests, and a new session).
void ClearDebugTraces();

// Writes the dump: local time, last message, report note, memory counters
// and the trace ring. 0, or a negative errno when the file cannot be made.
int32_t WriteDebugDump();
// One time-stamped line with the memory figures and the text, a header line
// first and again every 100 lines; nothing while the file is absent.
void DebugMemoryReport(const char *format, ...) __attribute__((format(printf, 1, 2)));

#define APP_DEBUG_DUMP_PATH "debug/dump/debug.txt"
#define APP_MEMORY_REPORT_PATH "debug/log/memory.txt"

#endif
