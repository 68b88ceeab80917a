// The output trace: one "frame name args" line for every output call that
// changes what the board shows or does. Lines of a frame reach the file
// when the frame ends (pw_io_update).
#ifndef PWIO_TRACE_TRACE_H
#define PWIO_TRACE_TRACE_H

#include <cstdint>
#include <cstdio>

namespace pwio {

enum { kTraceSlots = 32, kUnknownOutput = -1 };

// What the boards were last told; lamps and LEDs start dark, the rest
// unknown, so the first call on them is traced.
struct Outputs {
  int button_led[kTraceSlots];
  int led_bright[kTraceSlots];  // by bit
  int rz3b_led[kTraceSlots];
  int volume[4];
  int blocker;
  int counter_lock[2];
  int tower[3];
  uint64_t tower_pattern;
  bool tower_known;
};

struct Trace {
  FILE *file;
};

void outputs_reset(Outputs *outputs);
bool trace_open(Trace *trace, const char *path);
void trace_close(Trace *trace);
void trace_write(Trace *trace, uint32_t frame, const char *name, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void trace_flush(Trace *trace);

}  // namespace pwio

#endif
