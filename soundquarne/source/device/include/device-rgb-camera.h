// The RGB camera's device. Until it drives its hardware it keeps the
// base device's slots: initialised, never available, nothing to update.
#ifndef DEVICE_RGB_CAMERA_H
#define DEVICE_RGB_CAMERA_H

#include "device-base.h"

class CRgbCameraDevice : public CIODeviceBase {};

#endif
