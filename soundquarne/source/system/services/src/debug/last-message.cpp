// The last message and the report note that crash reports print.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "app-debug-trace.h"
#include "debug/traces.h"

namespace {

std::mutex g_message_lock;
char g_last_message[kLastMessageSize];
char g_report_message[kReportMessageKept + 1];

void CopyCut(char *out, const char *text, size_t kept) {
  size_t length = text ? strnlen(text, kept) : 0;
  if (length) std::memcpy(out, text, length);
  out[length] = 0;
}

}  // namespace

void SetLastMessage(const char *text) {
  std::lock_guard<std::mutex> guard(g_message_lock);
  CopyCut(g_last_message, text, kLastMessageKept);
}

void SetLastMessageF(const char *format, ...) {
  char text[kLastMessageFormatSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  SetLastMessage(text);
}

void KeepLastReportMessage(const char *text) {
  std::lock_guard<std::mutex> guard(g_message_lock);
  CopyCut(g_report_message, text, kReportMessageKept);
}

size_t CopyLastMessageForSignal(char *out, size_t size) {
  if (!size) return 0;
  out[0] = 0;
  std::unique_lock<std::mutex> guard(g_message_lock, std::try_to_lock);
  if (!guard.owns_lock()) return 0;
  size_t length = strnlen(g_last_message, size - 1);
  std::memcpy(out, g_last_message, length);
  out[length] = 0;
  return length;
}

void WriteTraceRingsForSignal(int fd) {
  CrashTraceRing().WriteForSignal(fd);
  DebugTraceRing().WriteForSignal(fd);
}

std::string GetLastMessage() {
  std::lock_guard<std::mutex> guard(g_message_lock);
  return g_last_message;
}

std::string GetLastReportMessage() {
  std::lock_guard<std::mutex> guard(g_message_lock);
  return g_report_message;
}

void ClearDebugTraces() {
  DebugTraceRing().Clear();
  CrashTraceRing().Clear();
  DeveloperTraceRing().Clear();
  SetLastMessage("");
  KeepLastReportMessage("");
}
