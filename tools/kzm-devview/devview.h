// kzm-devview: the device table's state, one line a device a frame.
#ifndef KZM_DEVVIEW_H
#define KZM_DEVVIEW_H

#include <cstdio>

// Writes the frame's lines, "frame device state...", in table order.
void PrintDeviceLines(FILE *out, int frame);

#endif
