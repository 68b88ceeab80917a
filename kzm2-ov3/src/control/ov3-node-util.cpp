// Small node writers and the main context, shared with the service code.
#include "control.h"
#include "ov3-client.h"

namespace {

int32_t made(property_node node, int32_t bytes) { return node ? bytes : -1; }

}  // namespace

int32_t ov3_node_add_time(property, property_node parent, const char *name, uint32_t value) {
  return made(property_node_create(nullptr, parent, PROP_TYPE_TIME, name, (int)value), 4);
}

int32_t ov3_node_add_bool(property, property_node parent, const char *name, int32_t value) {
  return made(property_node_create(nullptr, parent, PROP_TYPE_BOOL, name, value != 0 ? 1 : 0), 1);
}

int32_t ov3_node_add_s32(property, property_node parent, const char *name, int32_t value) {
  return made(property_node_create(nullptr, parent, PROP_TYPE_S32, name, (int)value), 4);
}

wtrp_context *ov3_main_wtrp(void) {
  ov3_client *main = ov3_get_main();
  return main ? main->wtrp : nullptr;
}
