// The printer library's functions, looked up by name at every call.
#ifndef DEVICE_PRINTER_PRINTER_LIBRARY_H
#define DEVICE_PRINTER_PRINTER_LIBRARY_H

#include <dlfcn.h>

#include <cstdint>

namespace printer_library {

struct PrintSettings {
  int32_t kind, width, height, flags, copies;
};
struct PrintPicture {
  const uint8_t *pixels;
  int32_t pitch, left, top, right, bottom;
};
struct PrintLayout {
  int32_t kind, x, y, orientation, margin, mode, panel;
};
typedef void (*ProgressFn)(int code, int done, int a, int job, int c);

typedef int (*InitFn)();
typedef int (*SearchFn)(uint8_t *list, int record_size, int *count, int *found);
typedef int (*RecordFn)(uint8_t *record, const uint8_t *printer);
typedef int (*PaperFn)(uint16_t *remain, const uint8_t *printer);
typedef int (*CountFn)(int32_t *value, const uint8_t *printer);
typedef int (*SendPrintFn)(const PrintSettings *settings, const PrintPicture *image,
                           const PrintLayout *layout, int reserved, ProgressFn progress,
                           int argument, const uint8_t *printer);

template <typename Fn>
Fn Find(void *library, const char *name) {
  return library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
}

}  // namespace printer_library

#endif
