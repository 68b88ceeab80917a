// The printer library's functions, looked up by name at every call.
#ifndef DEVICE_PRINTER_PRINTER_LIBRARY_H
#define DEVICE_PRINTER_PRINTER_LIBRARY_H

#include <dlfcn.h>

#include <cstdint>

#include "cpusbxpkm.h"

namespace printer_library {

// The job blocks and the progress callback are the layer's own types, so a
// call through a looked-up pointer has exactly the function's type.
using PrintSettings = CPUAPrintSettings;
using PrintPicture = CPUAImage;
using PrintLayout = CPUALayout;
using ProgressFn = CPUAProgressFn;

typedef int (*InitFn)();
typedef int (*SearchFn)(uint8_t *list, int record_size, int *count, int *found);
typedef int (*RecordFn)(uint8_t *record, const uint8_t *printer);
typedef int (*PaperFn)(uint16_t *remain, const uint8_t *printer);
typedef int (*CountFn)(int32_t *value, const uint8_t *printer);
using SendPrintFn = decltype(&CPUASendImagePrint);

template <typename Fn>
Fn Find(void *library, const char *name) {
  return library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
}

}  // namespace printer_library

#endif
