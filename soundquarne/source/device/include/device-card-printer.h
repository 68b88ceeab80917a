// The card printer's device: one static instance for the program's whole
// life, which the device table lends an entry to but never deletes. Until
// it drives the printer it keeps the base device's slots.
#ifndef DEVICE_CARD_PRINTER_H
#define DEVICE_CARD_PRINTER_H

#include "device-base.h"

class CCardPrinterDevice : public CIODeviceBase {
 public:
  static CCardPrinterDevice *GetInstance();
};

#endif
