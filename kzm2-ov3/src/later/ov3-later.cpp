// Stand-ins for the modules later work adds; see ov3-later.h.
#include <atomic>

#include "ov3-client.h"
#include "ov3-later.h"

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

int32_t ov3_pcbevent_put(ov3_client *client, const char *name, int32_t) {
  if (client && client->stm[2] && name && !*name) return 0;
  return -1;
}
