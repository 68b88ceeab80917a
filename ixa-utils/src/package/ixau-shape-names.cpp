// Shape names: an animation-data name, '_', "shape" or "vg" and a decimal
// shape number. A name off that pattern names no shape.
#include <stdio.h>
#include <string.h>

#include "log/ixau-log.h"
#include "package/ixau-shape.h"

namespace {

// "shape" or "vg" and 1 to 5 digits making a number up to 65535.
bool suffix_number(const char *suffix, uint16_t *number) {
  const char *digits = strncmp(suffix, "shape", 5) == 0 ? suffix + 5 : strncmp(suffix, "vg", 2) == 0 ? suffix + 2 : nullptr;
  if (!digits || !*digits || strlen(digits) > 5) return false;
  uint32_t value = 0;
  for (const char *d = digits; *d; d++) {
    if (*d < '0' || *d > '9') return false;
    value = value * 10 + (uint32_t)(*d - '0');
  }
  if (value > 0xFFFF) return false;
  *number = (uint16_t)value;
  return true;
}

}  // namespace

bool ixauloc_ngp_geo_analize_name(const char *name, char *base, int32_t size, uint16_t *number) {
  if (!name) return false;
  const char *cut = strrchr(name, '_');
  if (!cut || !suffix_number(cut + 1, number)) return false;
  size_t length = (size_t)(cut - name);
  if (length > IXAU_SHAPE_BASE_MAX || (int64_t)length >= size) return false;
  memcpy(base, name, length);
  base[length] = '\0';
  return true;
}

extern "C" {

int32_t ixau_shape_name_split(const char *name, char *base, int32_t size, uint16_t *number) {
  if (!base || !number || !ixauloc_ngp_geo_analize_name(name, base, size, number)) {
    ixau_log_warning(ixau_package_module_name, "%s(%s) not a shape name", "ixau_shape_name_split",
                     name ? name : "");
    return IXAU_E_ARG;
  }
  return IXAU_OK;
}

int32_t ixau_shape_name_make(const char *base, uint16_t number, char *buffer, int32_t size) {
  IXAU_ASSERT(base && buffer && number != 0 && size > 0);
  snprintf(buffer, (size_t)size, "%s_shape%d", base, number);
  return IXAU_OK;
}

}  // extern "C"
