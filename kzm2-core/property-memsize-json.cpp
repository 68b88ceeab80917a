#include "private/property-format.h"

#include "kzm-error.h"

namespace {
int32_t unsupported(property_error_context *ctx) {
  return property_error_set(ctx, (int32_t)KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_NOT_SUPPORTED));
}
}  // namespace

extern "C" {

int32_t property_memsize_json(property_error_context *ctx, int32_t, property_istream *, uint32_t *,
                             uint32_t *, uint32_t *) {
  return unsupported(ctx);
}

}  // extern "C"
