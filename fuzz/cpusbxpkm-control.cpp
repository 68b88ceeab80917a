// The printer layer's control file: any bytes are parsed onto the
// defaults; the settings stay in their ranges.
#include <cstddef>
#include <cstdint>

#include "control/control.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  cpux::Control control;
  cpux::control_default(&control);
  cpux::control_parse(&control, reinterpret_cast<const char *>(data), size, nullptr);
  if (control.printers < 0 || control.printers > 1 || control.paper < 0 || control.paper > 65535 ||
      control.media < 0 || control.media > 65535 || control.print_time_ms < 0 ||
      control.print_time_ms > 60000) {
    __builtin_trap();
  }
  return 0;
}
