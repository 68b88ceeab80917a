#include "trace/trace.h"

#include <cstdarg>
#include <cstring>

namespace pwio {

void outputs_reset(Outputs *outputs) {
  std::memset(outputs, 0, sizeof *outputs);
  for (int &v : outputs->volume) v = kUnknownOutput;
  for (int &v : outputs->counter_lock) v = kUnknownOutput;
  for (int &v : outputs->tower) v = kUnknownOutput;
  outputs->blocker = kUnknownOutput;
}

bool trace_open(Trace *trace, const char *path) {
  trace->file = std::fopen(path, "w");
  return trace->file != nullptr;
}

void trace_close(Trace *trace) {
  if (trace->file) std::fclose(trace->file);
  trace->file = nullptr;
}

void trace_write(Trace *trace, uint32_t frame, const char *name, const char *format, ...) {
  if (!trace->file) return;
  // One write call a line: the layer's lock already keeps lines whole.
  char line[256];
  int n = std::snprintf(line, sizeof line, "%u %s ", frame, name);
  va_list args;
  va_start(args, format);
  n += std::vsnprintf(line + n, sizeof line - static_cast<size_t>(n) - 1, format, args);
  va_end(args);
  if (n > static_cast<int>(sizeof line) - 2) n = static_cast<int>(sizeof line) - 2;
  line[n++] = '\n';
  fwrite_unlocked(line, 1, static_cast<size_t>(n), trace->file);
}

void trace_flush(Trace *trace) {
  if (trace->file) std::fflush(trace->file);
}

}  // namespace pwio
