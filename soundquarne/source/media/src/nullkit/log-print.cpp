// The kit's log: one line of at most 255 characters per call, into the
// platform log (the cabinet's debugger output).
#include <cstdarg>
#include <cstdio>

#include "kzm-log.h"
#include "nullkit/glue.h"

void LogPrint(const char *format, ...) {
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  log_info("live2d", "%s", line);
}

void LogPrintString(const char *text) { LogPrint("%s", text); }
