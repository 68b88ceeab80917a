// The player's built-in names: ids 256 to 3343, 1878 of them named.
#include <stdint.h>

#include "ixa-str32.h"

#include "ixa-builtin-names.inc"

static const uint16_t kNone = 0xFFFF;
alignas(4) static const char kUnknown[] = "unknown";
alignas(4) static const char kNameless[] = "???";

static const char *pool_name(int32_t id) {
  uint16_t offset = kNameOffset[id - IXA_NAME_FIRST];
  return offset == kNone ? nullptr : (const char *)kNamePool + 4 * offset;
}

const char *ixa_builtin_name_get(int32_t id) {
  const char *name = id >= IXA_NAME_FIRST && id <= IXA_NAME_LAST ? pool_name(id) : nullptr;
  return name ? name : kUnknown;
}

int32_t ixa_builtin_name_find(const char *text) {
  if (!text) return 0;
  int32_t position = 1023, step = 512;
  while (true) {
    int32_t order = position >= IXA_NAME_COUNT
                        ? -1
                        : ixa_str32_compare(text, pool_name(kNameIdsByText[position]));
    if (order == 0) return kNameIdsByText[position];
    if (step == 0) return 0;
    position += order < 0 ? -step : step;
    step /= 2;
  }
}

bool ixa_builtin_is_native_library(int32_t id) {
  static const uint16_t kLibraries[] = {796, 800, 801, 802, 805, 821, 829,
                                        830, 870, 871, 875, 876, 909, 912};
  if (id < 768 || id > 963) return false;
  for (uint16_t library : kLibraries)
    if (library == id) return true;
  return false;
}

bool ixa_builtin_text_is_native_library(const char *text) {
  return ixa_builtin_is_native_library(ixa_builtin_name_find(text));
}

const char *ixa_unknown_name_text(void) { return kNameless; }
