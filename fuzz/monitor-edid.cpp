// A display's EDID block as the connector hands it over: any bytes. An id
// that comes out is three capital letters and four hexadecimal digits.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "monitor/monitor-edid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char id[kMonitorIdTextSize];
  if (MonitorIdFromEdid(data, size, id) != 0) return 0;
  if (std::strlen(id) != 7) __builtin_trap();
  for (int i = 0; i < 7; ++i) {
    bool fits = i < 3 ? std::isupper(static_cast<unsigned char>(id[i])) : std::isxdigit(static_cast<unsigned char>(id[i]));
    if (!fits) __builtin_trap();
  }
  return 0;
}
