// The pos works of the attached clients: each brings its own event
// definitions and option document and reports for itself. A failed report
// halts the library.
#include <cstring>

#include "kzm-thread.h"
#include "ov3-clients.h"
#include "ov3-core.h"
#include "pos.h"

namespace {

constexpr char kModule[] = "ov3";
constexpr uint32_t kDocFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

uint8_t g_count = 0;
PosWork *g_works = nullptr;

PosWork *pos_work_ptr(uint32_t id, const char *caller) {
  if (id < 1 || id > g_count || !g_works) {
    log_warning(kModule, "pos: %s: %s: bad client_id.", "pos_work_ptr", caller);
    return nullptr;
  }
  return &g_works[id - 1];
}

// The work of an attached client, or null with its line.
PosWork *attached_work(uint8_t id, const char *name) {
  PosWork *work = pos_work_ptr(id, name);
  if (!work) {
    log_warning(kModule, "pos: %s: bad client_id: %d.", name, (int)id);
    return nullptr;
  }
  if (!work->in_use) {
    log_warning(kModule, "pos: %s: not attached: %d.", name, (int)id);
    return nullptr;
  }
  return work;
}

void *allocate(uint32_t size, const char *what) {
  void *block = ov3_malloc(size);
  if (!block) log_fatal(kModule, "%s: p_malloc(%s) failed.", "ov3_client_posev_boot", what);
  return block;
}

int32_t set_opt_file(PosWork *work, property options) {
  constexpr char kName[] = "set_opt_file";
  property_clear(work->opts);
  property_node root = options ? property_search(options, nullptr, "/") : nullptr;
  if (!root) {
    log_warning(kModule, "pos: %s: property_query_path() failed.", kName);
    return -1;
  }
  if (!property_node_clone(work->opts, nullptr, root, 1)) {
    log_warning(kModule, "pos: %s: property_node_clone() failed.", kName);
    return -1;
  }
  ov3_posev_clear_slots(work);
  ov3_posev_check_consistency(work, work->defs, work->opts);
  return ov3_posev_check_freeplay(work, work->defs, work->opts);
}

int32_t attach_documents(PosWork *work, property_node identity, property options) {
  constexpr char kName[] = "ov3_client_posev_attach";
  ov3_posev_clear_slots(work);
  property_node coin = identity ? property_search(nullptr, identity, "pos/coin") : nullptr;
  if (!coin) return log_warning(kModule, "%s: /ov3/pos/coin not found.", kName), -1;
  work->defs = property_create(kDocFlags, work->def_buffer, work->def_size);
  if (!work->defs) return log_warning(kModule, "%s: failed to create confprop.", kName), -1;
  if (!property_node_clone(work->defs, nullptr, coin, 1)) return log_warning(kModule, "%s: clone failed.", kName), -1;
  work->opts = property_create(kDocFlags, work->opt_buffer, work->opt_size);
  if (!work->opts) return log_warning(kModule, "pos: %s: failed to create optprop.", kName), -1;
  if (set_opt_file(work, options) < 0) return log_warning(kModule, "pos: %s: set_opt_file() failed.", kName), -1;
  return 0;
}

void destroy_documents(PosWork *work) {
  if (work->opts) {
    log_misc(kModule, "%s: property destroy.1.", "ov3_client_posev_detach");
    property_destroy(work->opts);
  }
  if (work->defs) {
    log_misc(kModule, "%s: property destroy.2.", "ov3_client_posev_detach");
    property_destroy(work->defs);
  }
  work->opts = work->defs = nullptr;
}

void halt_on_failure(int32_t r) {
  static const ov3_assert_record kRecord = {kModule, 9019, 1};
  if (r != 0) ov3_assert_failed(&kRecord, "ov3-client-posev.cpp", __LINE__, "r == 0");
}

}  // namespace

void ov3_client_posev_boot(uint32_t count, uint32_t def_size, uint32_t opt_size, uint32_t nr_slot) {
  g_count = (uint8_t)count;
  if (!g_count) return;
  g_works = static_cast<PosWork *>(allocate(g_count * (uint32_t)sizeof(PosWork), "client_w"));
  std::memset(g_works, 0, g_count * sizeof(PosWork));
  for (uint32_t id = 1; id <= g_count; ++id) {
    PosWork *work = pos_work_ptr(id, "ov3_client_posev_boot");
    if (!work) log_fatal(kModule, "%s: pos_work_ptr(%d)==NULL.", "ov3_client_posev_boot", (int)id);
    work->def_size = def_size;
    work->def_buffer = allocate(def_size, "conf");
    work->opt_size = opt_size;
    work->opt_buffer = allocate(opt_size, "opt");
    work->mutex = kzm_mutex_create();
    if (work->mutex <= 0) log_fatal(kModule, "%s: failed to create mutex.", "ov3_client_posev_boot");
    work->slot_capacity = (uint8_t)(nr_slot + 1);
    work->slot = static_cast<PosSlot *>(allocate(work->slot_capacity * (uint32_t)sizeof(PosSlot), "slot"));
  }
}

void ov3_client_posev_shutdown(void) {
  log_misc(kModule, "ov3_client_posev_shutdown");
  for (uint32_t i = 0; i < g_count && g_works; ++i) {
    PosWork &work = g_works[i];
    ov3_free(work.slot);
    kzm_mutex_destroy(work.mutex);
    ov3_free(work.opt_buffer);
    ov3_free(work.def_buffer);
  }
  ov3_free(g_works);
  g_works = nullptr;
  g_count = 0;
}

int32_t ov3_client_posev_attach(uint8_t id, property_node identity, uint32_t nr_coinslot,
                                property options, ov3_client *client) {
  constexpr char kName[] = "ov3_client_posev_attach";
  PosWork *work = pos_work_ptr(id, kName);
  if (!work) return log_warning(kModule, "pos: %s: bad client_id: %d.", kName, (int)id), -1;
  if (work->in_use) return log_warning(kModule, "pos: %s: already attached: %d.", kName, (int)id), -1;
  work->in_use = 1;
  work->owner = client;
  work->players = work->slots = (uint8_t)(nr_coinslot + 1);
  if (work->players < 1) return log_warning(kModule, "pos: nplayers<1."), -1;
  if (work->slots > work->slot_capacity) return log_warning(kModule, "pos: nslots>nr_slots."), -1;
  return attach_documents(work, identity, options);
}

int32_t ov3_client_posev_detach(uint8_t id) {
  constexpr char kName[] = "ov3_client_posev_detach";
  PosWork *work = attached_work(id, kName);
  if (!work) return -1;
  kzm_mutex_lock(work->mutex);
  work->in_use = 0;
  destroy_documents(work);
  work->owner = nullptr;
  work->freeplay = 0;
  kzm_mutex_unlock(work->mutex);
  log_misc(kModule, "%s: done.", kName);
  return 0;
}

extern "C" {

int32_t ov3_client_posev_report_count(uint8_t id, const char *path, int32_t count) {
  constexpr char kName[] = "ov3_client_posev_report_count";
  if (ov3_is_halted()) return -1;
  PosWork *work = attached_work(id, kName);
  if (!work) return -1;
  if (!path) return log_warning(kModule, "pos: %s: path==NULL.", kName), -1;
  kzm_mutex_lock(work->mutex);
  log_misc(kModule, "%s: \"%s\", %d", kName, path, (int)count);
  int32_t r = 0;
  if (!std::strcmp(path, "/coin/reset")) {
    ov3_posev_reset_slots(work);
    ov3_posev_show_debug(work);
  } else {
    r = ov3_posev_report_path(work, kName, path, count);
  }
  kzm_mutex_unlock(work->mutex);
  halt_on_failure(r);
  return r;
}

int32_t ov3_client_posev_report(uint8_t id, const char *path) {
  return ov3_client_posev_report_count(id, path, 1);
}

int32_t ov3_client_posev_set_opt(uint8_t id, property options) {
  if (ov3_is_halted()) return -1;
  PosWork *work = attached_work(id, "ov3_client_posev_set_opt");
  if (!work) return -1;
  kzm_mutex_lock(work->mutex);
  int32_t r = set_opt_file(work, options);
  if (r == 0) ov3_posev_show_debug(work);
  kzm_mutex_unlock(work->mutex);
  return r < 0 ? -1 : 0;
}

int32_t ov3_client_posev_query(uint8_t id, uint32_t cmd, const char *path, void *out, int32_t size) {
  if (ov3_is_halted()) return -1;
  PosWork *work = attached_work(id, "ov3_client_posev_query");
  if (!work) return -1;
  kzm_mutex_lock(work->mutex);
  int32_t r = ov3_posev_query_work(work, kPosClientVoice, cmd, path, out, size);
  kzm_mutex_unlock(work->mutex);
  return r;
}
}
