// The device the library's callbacks reach: the one constructed last, until
// it is destroyed.
#ifndef DEVICE_MIRTINTR_MIRTINTR_DEVICE_H
#define DEVICE_MIRTINTR_MIRTINTR_DEVICE_H

class MirtINTRDevice;

void MirtSetCallbackDevice(MirtINTRDevice *device);

#endif
