// The tower LED board's device. Until it drives its hardware it keeps the
// base device's slots: initialised, never available, nothing to update.
#ifndef DEVICE_TOWER_LED_H
#define DEVICE_TOWER_LED_H

#include "device-base.h"

class CTowerLEDDevice : public CIODeviceBase {};

#endif
