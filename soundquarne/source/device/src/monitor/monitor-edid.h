// A display's id from its EDID block: the three-letter maker code and the
// product code as four upper-case hexadecimal digits ("KTD2102").
#ifndef DEVICE_MONITOR_EDID_H
#define DEVICE_MONITOR_EDID_H

#include <cstddef>
#include <cstdint>

enum { kEdidBlockSize = 128, kMonitorIdTextSize = 8 };

// 0, or -1 for a block shorter than 128 bytes, a bad header or a maker
// code that is not three letters.
int32_t MonitorIdFromEdid(const uint8_t *edid, size_t size, char id[kMonitorIdTextSize]);

#endif
