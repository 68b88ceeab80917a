// The fatal data error and the crash report's trace lines.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app-debug-trace.h"
#include "gamedata-boot-check.h"

namespace {

// Keeps the one current data error for others to fetch as a copy, and passes formatted lines to
// the crash trace. ShowHddDataError fills the report before it calls the installed sender, and
// without a sender the report is still raised.
DataErrorReport g_report;
void (*g_send_fault_code)(const char *);

constexpr size_t kTraceLineBytes = 64;

void append_crash_line(const char *format, ...) __attribute__((format(printf, 1, 2)));
void append_crash_line(const char *format, ...) {
  va_list args;
  va_start(args, format);
  AppendCrashTraceLine(format, args);
  va_end(args);
}

}  // namespace

void SetFaultCodeSender(void (*send)(const char *)) { g_send_fault_code = send; }

void ShowHddDataError() {
  g_report.kind = 2;
  std::snprintf(g_report.title, sizeof g_report.title, "%s", "HDD DATA ERROR (GRAPHIC)");
  g_report.raised = true;
  char code[32];
  // Four digits each, zero-padded, so the code sent is "ERU:0002-0000".
  std::snprintf(code, sizeof code, "ERU:%04d-%04d", 2, 0);
  if (g_send_fault_code) g_send_fault_code(code);
}

DataErrorReport GetDataErrorReport() { return g_report; }

void ClearDataErrorReport() { g_report = DataErrorReport{}; }

void TraceLine(const char *format, ...) {
  char line[kTraceLineBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // The line is already formatted and cut to 63 characters; passing it through "%s" keeps percent
  // signs in it from being read as conversions.
  append_crash_line("%s", line);
}
