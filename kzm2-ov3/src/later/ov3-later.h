// Calls into modules that later work adds (pcb events, message board,
// facility, access-point manager). Until they exist these answer "not
// there": results -1, events refused, no machine. Tests may script them.
#ifndef OV3_LATER_H
#define OV3_LATER_H

#include <cstdint>

#include "kzm-property.h"

struct ov3_client;

struct ov3_later_script {
  // Result of a client's pcbevent machine (4: pending).
  int32_t (*stm_result_pcbevent)(ov3_client *client, int32_t *detail);
  // Sees the event names registered and the events put.
  int32_t (*evt_add_event)(ov3_client *client, const char *name);
  int32_t (*pcbevent_put)(ov3_client *client, const char *name, int32_t value);
};

// null restores the answers above.
void ov3_later_set_script(const ov3_later_script *script);

int32_t ov3_pcbevent_put(ov3_client *client, const char *name, int32_t value);
int32_t ov3_evt_add_event(ov3_client *client, const char *name);
int32_t ov3_stm_result_pcbevent(ov3_client *client, int32_t *detail);
int32_t ov3_facility_query(uint32_t cmd, const char *path, void *out, int32_t size);
// The facility value "line/class"; negative until the facility machine
// exists (tests may set a value, negative for none).
int32_t ov3_query_line_class(uint8_t *line_class);
void ov3_later_set_line_class(int32_t line_class);

#endif
