// Stand-ins for the modules later work adds; see ov3-later.h.
#include <atomic>

#include "ov3-client.h"
#include "ov3-later.h"
#include "services.h"

namespace {
std::atomic<const ov3_later_script *> g_script{nullptr};
}

void ov3_later_set_script(const ov3_later_script *script) { g_script.store(script); }

// No state machine exists yet: nothing to set up, start or finish.
int32_t ov3_core_init(ov3_client *client) {
  client->event_mask = client->main == client ? 0x70000000u : 0;
  return 0;
}
int32_t ov3_core_start(ov3_client *) { return 0; }
int32_t ov3_core_finish(ov3_client *) { return 0; }
int32_t ov3_stm_resume(ov3_client *) { return 0; }
void ov3_core_dispatch(ov3_client *, uint32_t) {}

int32_t ov3_stm_status(ov3_client *client, int32_t *sub) {
  const ov3_later_script *script = g_script.load();
  if (script && script->stm_status) return script->stm_status(client, sub);
  if (sub) *sub = 0;
  return kOv3StatusPending;
}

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

int32_t ov3_stm_result_pcbtracker(ov3_client *client, int32_t *detail) {
  const ov3_later_script *script = g_script.load();
  if (script && script->stm_result_pcbtracker) return script->stm_result_pcbtracker(client, detail);
  return -1;
}

int32_t ov3_stm_result_pcbevent(ov3_client *client, int32_t *detail) {
  const ov3_later_script *script = g_script.load();
  if (script && script->stm_result_pcbevent) return script->stm_result_pcbevent(client, detail);
  return -1;
}

int32_t ov3_service_dump(ov3_client *client, int32_t index, property_node ov3, const char *rest) {
  const ov3_later_script *script = g_script.load();
  if (script && script->service_dump) return script->service_dump(client, index, ov3, rest);
  return 0;
}

// No facility or services answer is held before their machines exist.
int32_t ov3_facility_query(uint32_t, const char *, void *, int32_t) { return -1; }
int32_t ov3_services_query(uint32_t, const char *, void *, int32_t) { return -1; }

bool ov3_services_info_add(const char *, const char *) { return false; }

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


// The tracker's e-money values stand in until the tracker exists: it is
// not running (-15), has no limit time, and keeps the flag it was given.
namespace {
std::atomic<int32_t> g_ecflag{0};
}

int32_t ov3_pcbtracker_ec_status(void) {
  const ov3_later_script *script = g_script.load();
  if (script && script->pcbtracker_ec_status) return script->pcbtracker_ec_status();
  return -15;
}

uint32_t ov3_pcbtracker_eclimit(void) {
  const ov3_later_script *script = g_script.load();
  if (script && script->pcbtracker_eclimit) return script->pcbtracker_eclimit();
  return 0;
}

void ov3_pcbtracker_set_ecflag(int32_t ecflag) { g_ecflag.store(ecflag); }

int32_t ov3_later_ecflag(void) { return g_ecflag.load(); }
