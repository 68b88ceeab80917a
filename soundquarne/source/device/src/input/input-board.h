// The input functions' way to the game I/O board: null while the device
// table is not created, so every caller can answer its neutral value.
#ifndef DEVICE_INPUT_INPUT_BOARD_H
#define DEVICE_INPUT_INPUT_BOARD_H

#include "device-jrma.h"
#include "device-table.h"

inline CJRMADevice *InputBoard() { return AreIODevicesCreated() ? GetJRMADevice() : nullptr; }

#endif
