// The receive ring of the LCD serial control: filled from the port without
// waiting, emptied one line at a time.
#ifndef DEVICE_LCDCTRL_RING_H
#define DEVICE_LCDCTRL_RING_H

#include <cstddef>

#include "lcdctrl.h"

// Reads what is there, never waits: bytes read, 0 when none, negative on
// error.
typedef int (*LcdCtrlReadFn)(void *source, void *buffer, int count);

void LcdCtrlBufferClear(LcdCtrlRing *ring);
void LcdCtrlBufferFill(LcdCtrlRing *ring, LcdCtrlReadFn read, void *source);
// Takes the oldest line through its "\n" into out, zero-terminated: 0, or
// -1 when there is no whole line or it does not fit below size (it then
// stays).
int LcdCtrlBufferGetLine(LcdCtrlRing *ring, char *out, size_t size);
bool LcdCtrlBufferIsFull(const LcdCtrlRing *ring);

#endif
