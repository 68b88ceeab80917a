// The last-message buffer: one text, replaced by every call, read by the
// debug dump. Worker threads write it too, so it has a lock of its own.
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "chart-last-message.h"

namespace {

std::mutex g_lastMessageLock;
char g_lastMessage[1024];

}  // namespace

void SetLastMessage(const char *text) {
  std::lock_guard<std::mutex> guard(g_lastMessageLock);
  std::snprintf(g_lastMessage, kLastMessageKept + 1, "%s", text ? text : "");
}

void SetLastMessageF(const char *format, ...) {
  char text[2048];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  SetLastMessage(text);
}

std::string GetLastMessage() {
  std::lock_guard<std::mutex> guard(g_lastMessageLock);
  return g_lastMessage;
}
