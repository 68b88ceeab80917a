// The printer's one instance lives as long as the program: the printer's
// work queue may still refer to it while the device table is torn down.
#include "device-card-printer.h"

CCardPrinterDevice *CCardPrinterDevice::GetInstance() {
  static CCardPrinterDevice printer;
  return &printer;
}
