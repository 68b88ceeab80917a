#include "monitor/monitor-edid.h"

#include <cstdio>
#include <cstring>

namespace {

const uint8_t kEdidHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

}  // namespace

int32_t MonitorIdFromEdid(const uint8_t *edid, size_t size, char id[kMonitorIdTextSize]) {
  if (!edid || size < kEdidBlockSize || std::memcmp(edid, kEdidHeader, sizeof kEdidHeader) != 0) return -1;
  // Maker: three 5-bit letters, 1 for 'A', big-endian in bytes 8 and 9.
  unsigned maker = static_cast<unsigned>(edid[8]) << 8 | edid[9];
  char letters[3];
  for (int i = 0; i < 3; ++i) {
    unsigned code = (maker >> (10 - 5 * i)) & 31;
    if (code < 1 || code > 26) return -1;
    letters[i] = static_cast<char>('A' + code - 1);
  }
  unsigned product = static_cast<unsigned>(edid[11]) << 8 | edid[10];
  std::snprintf(id, kMonitorIdTextSize, "%c%c%c%04X", letters[0], letters[1], letters[2], product);
  return 0;
}
