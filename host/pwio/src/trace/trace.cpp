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
  std::fprintf(trace->file, "%u %s ", frame, name);
  va_list args;
  va_start(args, format);
  std::vfprintf(trace->file, format, args);
  va_end(args);
  std::fputc('\n', trace->file);
}

void trace_flush(Trace *trace) {
  if (trace->file) std::fflush(trace->file);
}

}  // namespace pwio
