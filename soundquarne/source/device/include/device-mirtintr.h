// The partner interface board's device. Until it drives its hardware it keeps the
// base device's slots: initialised, never available, nothing to update.
#ifndef DEVICE_MIRTINTR_H
#define DEVICE_MIRTINTR_H

#include "device-base.h"

class MirtINTRDevice : public CIODeviceBase {};

#endif
