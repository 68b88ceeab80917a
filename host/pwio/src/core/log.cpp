#include "core/log.h"

#include <cstdarg>
#include <cstdio>

namespace pwio {

void log_line(pwio_log_fn sink, const char *format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (sink) {
    sink(line);
  } else {
    std::fprintf(stderr, "pwio: %s\n", line);
  }
}

}  // namespace pwio
