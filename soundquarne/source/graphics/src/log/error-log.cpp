// The reporters format on the caller's stack, so any thread may report.
#include <cstdarg>
#include <cstdio>

#include "app-debug-trace.h"
#include "kzm-log.h"
#include "kzm-printf.h"
#include "tl2d-log.h"

namespace TL2D {
namespace {

// Formats printf-style reports and hands the finished text to a replaceable function. Error and
// assertion logs share FormatAndCall and start out with WriteWarning as their callback. Report
// messages take a separate route through a hook that stays null until InstallReportMessageHook
// runs.
constexpr int kLogTextBytes = 4096;
constexpr int kReportTextBytes = 1024;
constexpr const char *kAssertionTag = "TL2D_ASSERTION_FAILURE";

// The text is passed as an argument, so a percent sign in it is not read as a format again.
void WriteWarning(const char *tag, const char *text) { log_warning(tag, "%s", text); }

LogCallback g_errorLogCallback = &WriteWarning;
LogCallback g_assertionLogCallback = &WriteWarning;
ReportMessageHook g_reportMessageHook = nullptr;

void FormatAndCall(LogCallback callback, const char *tag, const char *format, va_list args) {
  // The buffer lives only for this call, so a callback that keeps the text must copy it.
  char text[kLogTextBytes] = {};
  std_vsnprintf(text, kLogTextBytes, format, args);
  callback(tag, text);
}

}  // namespace

void OutputErrorLog(const char *tag, const char *format, ...) {
  // Read once, so the pointer tested is the pointer called.
  LogCallback callback = g_errorLogCallback;
  if (callback == nullptr) return;
  va_list args;
  va_start(args, format);
  FormatAndCall(callback, tag, format, args);
  va_end(args);
}

void SetErrorLogCallback(LogCallback callback) { g_errorLogCallback = callback; }

// The first three arguments are ignored; the tag is fixed.
void OutputAssertionLog(const char *, int, const char *, const char *format, ...) {
  LogCallback callback = g_assertionLogCallback;
  if (callback == nullptr) return;
  va_list args;
  va_start(args, format);
  FormatAndCall(callback, kAssertionTag, format, args);
  va_end(args);
}

// Null turns assertion logs off.
void SetAssertionLogCallback(LogCallback callback) { g_assertionLogCallback = callback; }

void OutputReportMessage(const char *format, ...) {
  if (format == nullptr) return;
  char text[kReportTextBytes] = {};
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1023 characters and the terminator.
  std::vsnprintf(text, kReportTextBytes, format, args);
  va_end(args);
  ReportMessageHook hook = g_reportMessageHook;
  if (hook != nullptr) hook(text);
}

void InstallReportMessageHook() { g_reportMessageHook = &KeepLastReportMessage; }

}  // namespace TL2D
