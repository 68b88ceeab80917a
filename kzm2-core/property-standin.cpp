// Property stand-in: documents cannot be read from or written to files and
// streams yet, so those operations fail.
#include "kzm-property.h"

extern "C" {

int32_t property_read(property, property_node *, property_read_func, uint32_t) {
  return PROP_ERROR_NOT_SUPPORTED;
}

int32_t property_read_query_memsize(property_read_func, uint32_t, uint32_t *, uint32_t *) {
  return PROP_ERROR_NOT_SUPPORTED;
}

property property_file_read(const char *, uint32_t, void *, uint32_t) { return nullptr; }
int32_t property_file_write(property, const char *) { return PROP_ERROR_NOT_SUPPORTED; }

}  // extern "C"
