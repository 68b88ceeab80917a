// Internals of the command doors shared with the service code.
#ifndef OV3_CONTROL_INTERNAL_H
#define OV3_CONTROL_INTERNAL_H

#include <cstdint>

#include "kzm-property.h"

struct wtrp_context;

// The state machines' dump under "/ov3" of doc, selected by path.
int32_t ov3_dump_status(property doc, const char *path);

// Children of parent (doc is not used): the bytes of the value, or -1.
int32_t ov3_node_add_time(property doc, property_node parent, const char *name, uint32_t value);
int32_t ov3_node_add_bool(property doc, property_node parent, const char *name, int32_t value);
int32_t ov3_node_add_s32(property doc, property_node parent, const char *name, int32_t value);
// The main client's RPC context, or null.
wtrp_context *ov3_main_wtrp(void);

#endif
