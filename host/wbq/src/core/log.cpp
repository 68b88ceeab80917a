#include "core/log.h"

#include <cstdarg>
#include <cstdio>

namespace wbq {

void log_line(wbq_log_fn sink, const char *format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (sink) {
    sink(line);
  } else {
    std::fprintf(stderr, "wbq: %s\n", line);
  }
}

}  // namespace wbq
