#include "private/property-format.h"

#include "kzm-error.h"

namespace {
int32_t unsupported(property_error_context *ctx) {
  return property_error_set(ctx, (int32_t)KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_NOT_SUPPORTED));
}
}  // namespace

extern "C" {

property_node property_read_json(property_error_context *ctx, property, property_istream *,
                                uint32_t *) {
  unsupported(ctx);
  return nullptr;
}

int32_t property_json_detect(property_istream *) { return 0; }

}  // extern "C"
