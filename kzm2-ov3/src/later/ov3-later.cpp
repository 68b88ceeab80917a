// Stand-ins for the modules later work adds; see ov3-later.h.
#include <atomic>

#include "ov3-client.h"
#include "ov3-later.h"
#include "services.h"

namespace {
std::atomic<const ov3_later_script *> g_script{nullptr};
}

void ov3_later_set_script(const ov3_later_script *script) { g_script.store(script); }

int32_t ov3_pcbevent_put(ov3_client *client, const char *name, int32_t value) {
  const ov3_later_script *script = g_script.load();
  if (script && script->pcbevent_put) return script->pcbevent_put(client, name, value);
  if (client && client->stm[2] && name && !*name) return 0;
  return -1;
}

// Without a pcbevent machine there is no event table to add to.
int32_t ov3_evt_add_event(ov3_client *client, const char *name) {
  const ov3_later_script *script = g_script.load();
  if (script && script->evt_add_event) return script->evt_add_event(client, name);
  return -1;
}

int32_t ov3_stm_result_pcbevent(ov3_client *client, int32_t *detail) {
  const ov3_later_script *script = g_script.load();
  if (script && script->stm_result_pcbevent) return script->stm_result_pcbevent(client, detail);
  return -1;
}

// No facility answer is held before its machine exists.
int32_t ov3_facility_query(uint32_t, const char *, void *, int32_t) { return -1; }

// These four services stand in until they exist: they make no machine, so
// the service core skips them.
int32_t ov3_evt_init(ov3_client *, ov3_core_callback) { return 0; }
int32_t ov3_message_init(ov3_client *, ov3_core_callback) { return 0; }
int32_t ov3_fac_init(ov3_client *, ov3_core_callback) { return 0; }
int32_t ov3_apsmanager_init(ov3_client *, ov3_core_callback) { return 0; }
void ov3_evt_free(ov3_client *) {}
void ov3_message_free(ov3_client *) {}
void ov3_fac_free(ov3_client *) {}
void ov3_apsmanager_free(ov3_client *) {}
int32_t ov3_evt_dump(ov3_client *, property_node) { return 0; }
int32_t ov3_message_dump(ov3_client *, property_node) { return 0; }
int32_t ov3_fac_dump(ov3_client *, property_node) { return 0; }
int32_t ov3_apsmanager_dump(ov3_client *, property_node) { return 0; }

namespace {
std::atomic<int32_t> g_line_class{-1};
}

int32_t ov3_query_line_class(uint8_t *line_class) {
  int32_t value = g_line_class.load();
  if (value < 0) return -1;
  *line_class = (uint8_t)value;
  return 0;
}

void ov3_later_set_line_class(int32_t line_class) { g_line_class.store(line_class); }

