// Stand-ins for the modules later work adds; see ov3-later.h.
#include <atomic>
#include <mutex>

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

int32_t ov3_stm_result_pcbtracker(ov3_client *client, int32_t *detail) {
  const ov3_later_script *script = g_script.load();
  if (script && script->stm_result_pcbtracker) return script->stm_result_pcbtracker(client, detail);
  return -1;
}

int32_t ov3_service_dump(ov3_client *client, int32_t index, property_node ov3, const char *rest) {
  const ov3_later_script *script = g_script.load();
  if (script && script->service_dump) return script->service_dump(client, index, ov3, rest);
  return 0;
}

// No services answer is held before its machine exists.
int32_t ov3_services_query(uint32_t, const char *, void *, int32_t) { return -1; }

bool ov3_services_info_add(const char *, const char *) { return false; }

// Stand in until the tracker and the directory exist: the last window the
// message board opened, for tests; no tracker answer gives a service time.
namespace {
std::mutex g_force_lock;
ov3_later_force g_tracker_force, g_services_force;

// As the setters promise: a window of the stored code is not opened again.
void record_force(ov3_later_force *force, uint32_t start_in, uint32_t end_in, int32_t code) {
  std::lock_guard<std::mutex> guard(g_force_lock);
  if (force->calls && force->code == code) return;
  *force = {start_in, end_in, code, force->calls + 1};
}
}  // namespace

void ov3_pcbtracker_set_force(uint32_t start_in, uint32_t end_in, int32_t code) {
  record_force(&g_tracker_force, start_in, end_in, code);
}

void ov3_services_set_force(uint32_t start_in, uint32_t end_in, int32_t code) {
  record_force(&g_services_force, start_in, end_in, code);
}

ov3_later_force ov3_later_tracker_force(void) {
  std::lock_guard<std::mutex> guard(g_force_lock);
  return g_tracker_force;
}

ov3_later_force ov3_later_services_force(void) {
  std::lock_guard<std::mutex> guard(g_force_lock);
  return g_services_force;
}

void ov3_later_force_reset(void) {
  std::lock_guard<std::mutex> guard(g_force_lock);
  g_tracker_force = g_services_force = {};
}

int32_t ov3_pcbtracker_svr_time(ov3_client *, uint32_t *) { return -1; }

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
