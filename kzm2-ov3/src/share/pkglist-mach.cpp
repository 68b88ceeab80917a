// Package-list machines: the cabinet's own and one per attached client.
// A list thread fetches "package.list" at the balancer's times, keeps only
// entries it can download safely, and swaps the new list in whole.
#include <strings.h>

#include <cstring>

#include "balancer.h"
#include "kzm-thread.h"
#include "kzm-url.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "ov3-wtrp.h"
#include "ov3.h"
#include "pkglist.h"
#include "serv.h"
#include "share.h"

namespace {

constexpr const char *kModule = "pkglist";
constexpr const char *kWork = "work_ptr";
constexpr uint32_t kWakeBit = 1;
constexpr uint32_t kFirstCycle = 180;
constexpr uint32_t kFirstRetry = 5;
constexpr uint64_t kUrlPoll = 100;

#define MISC_LOG(...) SHARE_LOG(SHARE_LOG_MISC, kModule, __VA_ARGS__)

pkglist_mach g_global;
pkglist_mach *g_clients;
uint32_t g_client_count;

void swap_lock(pkglist_mach *m) { kzm_mutex_lock(m->mutex_swap); }
void swap_unlock(pkglist_mach *m) { kzm_mutex_unlock(m->mutex_swap); }

pkglist_entry *entries_new(const char *what) {
  uint32_t bytes = (uint32_t)g_share.nr_entry * (uint32_t)sizeof(pkglist_entry);
  auto *entries = static_cast<pkglist_entry *>(ov3_malloc(bytes ? bytes : 1));
  if (!entries) log_fatal(kModule, "%s: p_allocate(%s) failed.", kWork, what);
  std::memset(entries, 0, bytes);
  return entries;
}

void list_clear(pkglist_list *list) {
  for (int32_t i = 0; i < g_share.nr_entry; ++i) pkglist_entry_release(&list->entries[i]);
  list->count = -1;
}

// The answer's items become entries: the URL text the answer's byte flag
// overlaps is emptied, and an entry survives only with an MD5 sum and a
// web location (a listed "file:" must never reach the cache).
bool entry_is_kept(const pkglist_entry *e) {
  if (strcasecmp(e->sumtype, "md5") != 0) {
    log_warning(kModule, "bad sumtype: %s", e->sumtype);
    return false;
  }
  uint32_t scheme = URL_SCHEME_OTHER;
  const char *name = "";
  if (e->url && (!url_get(e->url, URL_GET_SCHEME, &scheme) ||
                 (scheme != URL_SCHEME_HTTP && scheme != URL_SCHEME_HTTPS))) {
    url_get(e->url, URL_GET_SCHEME_NAME, &name);
    log_warning(kModule, "bad scheme: %s", name ? name : "");
    return false;
  }
  return true;
}

int32_t keep_good_entries(pkglist_list *list, int32_t count) {
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    pkglist_entry *e = &list->entries[i];
    std::memset(e->url_text, 0, sizeof e->url_text);
    if (!entry_is_kept(e)) {
      pkglist_entry_release(e);
      continue;
    }
    if (kept != i) {
      list->entries[kept] = *e;
      std::memset(e, 0, sizeof *e);
    }
    ++kept;
  }
  return kept;
}

bool fetch(pkglist_mach *m) {
  ov3serv_package_list_args args = {nullptr, "all", reinterpret_cast<ov3serv_package_item *>(m->next->entries),
                                    (int32_t)g_share.nr_entry};
  ov3serv_package_list work;
  wtrp_status status = {};
  wtrp_context *ctx = m->owner ? m->owner->wtrp : nullptr;
  if (!ctx || wtrp_apply_wait(ctx, "package.list", nullptr, &work, &status, &args) < 0 || status.status != 0) {
    log_warning(kModule, "%s call failed.", "package.list");
    return false;
  }
  m->next->count = keep_good_entries(m->next, work.count);
  swap_lock(m);
  pkglist_list *taken = m->current;
  m->current = m->next;
  m->next = taken;
  m->generation++;
  swap_unlock(m);
  MISC_LOG("success.");
  return true;
}

void wait_wake(pkglist_mach *m, uint64_t msec) {
  uint32_t taken = 0;
  kzm_event_wait(m->wake, kWakeBit, KZM_EVENT_WAIT_ANY | KZM_EVENT_WAIT_CLEAR, &taken, msec);
}

intptr_t list_thread(void *arg) {
  auto *m = static_cast<pkglist_mach *>(arg);
  ov3_balancer2 *balancer = ov3_balancer2_new("pkglist", kFirstCycle, false, true);
  if (!balancer) {
    log_warning(kModule, "cannot create balancer");
    return 0;
  }
  while (!pkglist_stopping(m) && !ov3_servurl_exists("package")) wait_wake(m, kUrlPoll);
  uint32_t interval = kFirstRetry;
  while (!pkglist_stopping(m)) {
    MISC_LOG("getting list.");
    ov3_balancer2_notify_accessed(balancer);
    list_clear(m->next);
    bool fetched = fetch(m);
    uint32_t next = fetched || 2 * interval >= g_share.period ? g_share.period : 2 * interval;
    if (next != interval) ov3_balancer2_set_cycle(balancer, (int32_t)next);
    uint32_t sleep_ms = ov3_balancer2_wait_ms(balancer);
    MISC_LOG("sleep_time: %ld.", (long)sleep_ms);
    if (!pkglist_stopping(m)) wait_wake(m, sleep_ms);
    interval = next;
  }
  ov3_balancer2_delete(balancer);
  return 0;
}

bool mach_init(pkglist_mach *m, ov3_client *owner, int32_t id) {
  pkglist_entry *entries[2] = {m->lists[0].entries, m->lists[1].entries};
  std::memset(m, 0, sizeof *m);
  m->owner = owner;
  m->id = id;
  for (int i = 0; i < 2; ++i) m->lists[i] = {-1, entries[i]};
  m->current = &m->lists[0];
  m->next = &m->lists[1];
  m->wake = kzm_event_create();
  if (m->wake <= 0) return log_warning(kModule, "%s: cannot create event.", kWork), false;
  m->mutex_swap = kzm_mutex_create();
  if (m->mutex_swap <= 0) return log_warning(kModule, "%s: cannot create mutex_swap.", kWork), false;
  m->list_thread = kzm_thread_create(list_thread, m, 4096, 2);
  if (m->list_thread <= 0) return log_warning(kModule, "%s: cannot create thread(%s)", kWork, "pkglist"), false;
  pkglist_download_schedule(m);
  m->download_thread = kzm_thread_create(pkglist_download_all, m, 65536, 2);
  if (m->download_thread <= 0) {
    pkglist_download_unschedule(m);
    return log_warning(kModule, "%s: cannot create thread(%s)", kWork, "download"), false;
  }
  __atomic_store_n(&m->attached, (uint8_t)1, __ATOMIC_SEQ_CST);
  return true;
}

void join(int32_t *thread) {
  if (*thread > 0) kzm_thread_join(*thread, nullptr);
  *thread = 0;
}

// False (the machine stays attached) while one of its descriptors is open.
// The download thread is gone by then either way, and a second finish
// does not wait for it again.
bool mach_finish(pkglist_mach *m) {
  constexpr const char *kName = "ov3_pkglist_mach_finish";
  __atomic_store_n(&m->stop, (uint8_t)1, __ATOMIC_SEQ_CST);
  log_misc(kModule, "%s: thread join.1.", kName);
  join(&m->download_thread);
  log_misc(kModule, "%s: array scan.", kName);
  if (pkglist_desc_in_use(m)) return false;
  if (m->wake > 0) kzm_event_signal(m->wake, kWakeBit);
  log_misc(kModule, "%s: thread join.2.", kName);
  join(&m->list_thread);
  log_misc(kModule, "%s: destroy.", kName);
  if (m->mutex_swap > 0) kzm_mutex_destroy(m->mutex_swap);
  if (m->wake > 0) kzm_event_destroy(m->wake);
  for (pkglist_list &list : m->lists)
    if (list.entries) list_clear(&list);
  pkglist_entry *entries[2] = {m->lists[0].entries, m->lists[1].entries};
  __atomic_store_n(&m->attached, (uint8_t)0, __ATOMIC_SEQ_CST);
  std::memset(m, 0, sizeof *m);
  for (int i = 0; i < 2; ++i) m->lists[i] = {-1, entries[i]};
  log_misc(kModule, "%s: done.", kName);
  return true;
}

pkglist_mach *client_slot(int32_t client_id, const char *operation) {
  if (client_id < 1 || (uint32_t)client_id > g_client_count) {
    log_warning(kModule, "%s: %s: bad client_id: %d.", kWork, operation, (int)client_id);
    return nullptr;
  }
  return &g_clients[client_id - 1];
}

void dump_location(const pkglist_entry *e) {
  const char *scheme = "", *host = "", *path = "";
  uint16_t port = 0;
  if (e->url) {
    url_get(e->url, URL_GET_SCHEME_NAME, &scheme);
    url_get(e->url, URL_GET_HOST, &host);
    url_get(e->url, URL_GET_PORT, &port);
    url_get(e->url, URL_GET_PATH, &path);
  }
  log_misc(kModule, "debug:   url: \"%s\", \"%s:%u\", \"%s\".", scheme ? scheme : "", host ? host : "",
           (unsigned)port, path ? path : "");
}

void dump(pkglist_mach *m, int32_t id) {
  share_dump_lock();
  swap_lock(m);
  log_misc(kModule, "debug: id %d, num: %d.", (int)id, (int)m->current->count);
  for (int32_t i = 0; i < m->current->count; ++i) {
    const pkglist_entry *e = &m->current->entries[i];
    log_misc(kModule, "debug: list: %d:", (int)i);
    log_misc(kModule, "debug:   name: \"%s\", desc: \"%s\".", e->name, e->desc);
    dump_location(e);
    log_misc(kModule, "debug:   size: %d.", (int)e->size);
    log_misc(kModule, "debug:   pkgtype: \"%s\".", e->pkgtype);
    log_misc(kModule, "debug:   sum: \"%s\", \"%s\".", e->sumtype, e->sum);
    log_misc(kModule, "debug:   from,till: %d, %d.", (int)e->from, (int)e->till);
  }
  swap_unlock(m);
  share_dump_unlock();
}

}  // namespace

pkglist_mach *pkglist_global(void) { return &g_global; }

pkglist_mach *pkglist_client(int32_t client_id, const char *operation) {
  pkglist_mach *m = client_slot(client_id, operation);
  if (m && !pkglist_attached(m)) {
    log_warning(kModule, "%s: not attached: %d.", kWork, (int)client_id);
    return nullptr;
  }
  return m;
}

bool pkglist_attached(const pkglist_mach *m) { return __atomic_load_n(&m->attached, __ATOMIC_SEQ_CST) != 0; }

bool pkglist_stopping(const pkglist_mach *m) { return __atomic_load_n(&m->stop, __ATOMIC_SEQ_CST) != 0; }

uint32_t pkglist_generation(pkglist_mach *m, bool force) {
  swap_lock(m);
  uint32_t generation = m->generation;
  uint32_t now = share_clock_now();
  if (force && now - m->last_force >= g_share.min_force) {
    kzm_event_signal(m->wake, kWakeBit);
    m->last_force = now;
  }
  swap_unlock(m);
  return generation;
}

void pkglist_entry_copy(pkglist_entry *to, const pkglist_entry *from) {
  *to = *from;
  to->url = nullptr;
  if (from->url) url_get(from->url, URL_GET_REFER, &to->url);
}

void pkglist_entry_release(pkglist_entry *e) {
  url_release(e->url);
  e->url = nullptr;
  std::memset(e->url_text, 0, sizeof e->url_text);
}

void share_pkglist_boot(ov3_client *owner) {
  if (g_share.period == 0) log_fatal(kModule, "bad access_period: %lu.", (unsigned long)g_share.period);
  if (pkglist_dlstatus_add() < 0) log_warning(kModule, "%s: cannot add dlstatus.", kWork);
  pkglist_desc_boot();
  for (pkglist_list &list : g_global.lists) list.entries = entries_new("list");
  if (!mach_init(&g_global, owner, 0)) log_fatal(kModule, "%s: ov3_pkglist_mach_init() failed.", kWork);
}

void share_pkglist_shutdown(void *) {
  if (!mach_finish(&g_global)) log_fatal(kModule, "%s: ov3_pkglist_mach_finish() failed.", kWork);
  for (pkglist_list &list : g_global.lists) {
    ov3_free(list.entries);
    list.entries = nullptr;
  }
  wtrp_module_remove("dlstatus");
  pkglist_desc_shutdown();
}

void share_client_pkglist_boot(uint32_t clients) {
  g_client_count = 0;
  g_clients = nullptr;
  if (!clients) return;
  g_clients = static_cast<pkglist_mach *>(ov3_malloc(clients * (uint32_t)sizeof(pkglist_mach)));
  if (!g_clients) log_fatal(kModule, "%s: p_allocate(mach) failed.", kWork);
  std::memset(static_cast<void *>(g_clients), 0, clients * sizeof(pkglist_mach));
  g_client_count = clients;
  for (uint32_t i = 0; i < clients; ++i)
    for (pkglist_list &list : g_clients[i].lists) list.entries = entries_new("ptr[]");
}

// A machine that refuses to finish keeps its list thread: the table is
// then left allocated rather than freed under it.
void share_client_pkglist_shutdown(void) {
  bool finished = true;
  for (uint32_t i = 0; i < g_client_count; ++i)
    if (pkglist_attached(&g_clients[i]) && !mach_finish(&g_clients[i])) finished = false;
  if (!finished) {
    log_warning(kModule, "%s: a client's list is still open.", "share_client_pkglist_shutdown");
    return;
  }
  for (uint32_t i = 0; i < g_client_count; ++i)
    for (pkglist_list &list : g_clients[i].lists) ov3_free(list.entries);
  ov3_free(g_clients);
  g_clients = nullptr;
  g_client_count = 0;
}

int32_t share_client_pkglist_attach(int32_t client_id, ov3_client *client) {
  pkglist_mach *m = client_slot(client_id, "attach");
  if (!m) return -1;
  if (pkglist_attached(m)) {
    log_warning(kModule, "%s: already attached: %d.", kWork, (int)client_id);
    return -1;
  }
  if (mach_init(m, client, client_id)) return 0;
  mach_finish(m);
  return -1;
}

int32_t share_client_pkglist_detach(int32_t client_id) {
  pkglist_mach *m = pkglist_client(client_id, "detach");
  if (!m) return -1;
  return mach_finish(m) ? 0 : -1;
}

bool share_client_pkglist_attached(int32_t client_id) {
  return client_id >= 1 && (uint32_t)client_id <= g_client_count && pkglist_attached(&g_clients[client_id - 1]);
}

void ov3_client_pkglist_debug(int32_t client_id) {
  pkglist_mach *m = client_slot(client_id, "debug");
  if (m && pkglist_attached(m))
    dump(m, client_id);
  else
    log_misc(kModule, "debug: id %d, not attached.", (int)client_id);
}

void share_pkglist_dump(void) {
  if (pkglist_attached(&g_global)) dump(&g_global, 0);
}

bool share_pkglist_all_downloaded(void) {
  return __atomic_load_n(&g_global.all_downloaded, __ATOMIC_SEQ_CST) != 0;
}

extern "C" {

int32_t ov3_client_pkglist_get_generation(int32_t client_id, int32_t force) {
  OV3_API_TRY {
    pkglist_mach *m = pkglist_client(client_id, "get_generation");
    return m ? (int32_t)pkglist_generation(m, force != 0) : -1;
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_client_pkglist_get_status(int32_t client_id) {
  OV3_API_TRY {
    pkglist_mach *m = pkglist_client(client_id, "get_status");
    return m ? __atomic_load_n(&m->all_downloaded, __ATOMIC_SEQ_CST) : 0;
  }
  OV3_API_CATCH(kModule)
}

int32_t ov3_pkglist_get_generation(int32_t force) {
  OV3_API_TRY { return pkglist_attached(&g_global) ? (int32_t)pkglist_generation(&g_global, force != 0) : 0; }
  OV3_API_CATCH(kModule)
}

}  // extern "C"
