// The monitor's device. Until it drives its hardware it keeps the
// base device's slots: initialised, never available, nothing to update.
#ifndef DEVICE_MONITOR_H
#define DEVICE_MONITOR_H

#include "device-base.h"

class CMonitorDevice : public CIODeviceBase {};

#endif
