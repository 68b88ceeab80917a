#include "private/property-format.h"

#include "kzm-error.h"

namespace {
int32_t unsupported(property_error_context *ctx) {
  return property_error_set(ctx, (int32_t)KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_NOT_SUPPORTED));
}
}  // namespace

extern "C" {

int32_t property_write_xml(property_error_context *ctx, property_node, property_ostream *,
                           uint32_t) {
  return unsupported(ctx);
}

}  // extern "C"
