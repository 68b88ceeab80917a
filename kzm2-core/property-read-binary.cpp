#include "private/property-format.h"

#include "kzm-error.h"

namespace {
int32_t unsupported(property_error_context *ctx) {
  return property_error_set(ctx, (int32_t)KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_NOT_SUPPORTED));
}
}  // namespace

extern "C" {

property_node property_read_binary(property_error_context *ctx, property, uint32_t,
                                   property_istream *, int32_t, uint32_t *) {
  unsupported(ctx);
  return nullptr;
}

int32_t property_read_binary_data(property_error_context *ctx, property, uint32_t, property_node,
                                  property_istream *) {
  return unsupported(ctx);
}

int32_t format_binary_check(property_istream *, int32_t, uint32_t) { return 0; }

int32_t property_memsize_binary(property_error_context *ctx, uint32_t, property_istream *,
                                uint32_t *, uint32_t *, uint32_t *) {
  return unsupported(ctx);
}

}  // extern "C"
