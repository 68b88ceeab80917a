// The download commander: one download descriptor per wanted entry (where
// to fetch it from and how its attempts went) and one record per open
// reader of a complete entry, and the thread that decides when and from
// where each wanted entry is fetched.
#include <cmath>
#include <cstring>

#include "kzm-desc.h"
#include "kzm-printf.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "kzm-url.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache-cmd";
constexpr int kUrlText = 176;
constexpr uint32_t kBitTerminate = 1, kBitWake = 2;
constexpr uint64_t kIdleWait = 5000, kBusyWait = 500;
constexpr uint32_t kStack = 4096, kPriority = 2, kWorkerStack = 0x3000;
constexpr uint32_t kLongestPeriod = 10800;
constexpr uint32_t kForceDirect = 180;  // seconds a peer may make no progress
constexpr uint32_t kDescLimit = 900000;

struct commander {
  int32_t event;
  int32_t thread;
  uint8_t running[2];  // per class
  share_schedule schedule;
};

commander g_cmd;
uint64_t (*g_wall_clock)(void);

struct desc_table {
  int32_t mutex;
  share_fscache_desc *slots;
  uint8_t *used;
  uint16_t capacity;
};

desc_table g_descs;

const share_proto_row kProtocols[] = {
    {"file", share_proto_file, SHARE_PROTO_ID_FILE},
    {"fscache", share_proto_fscache, SHARE_PROTO_ID_FSCACHE},
    {"http", share_proto_http, SHARE_PROTO_ID_HTTP},
    {"https", share_proto_http, SHARE_PROTO_ID_HTTP},
};

int32_t share_proto_none(share_worker *, url_object *, int32_t *reason) {
  *reason = SHARE_REASON_STOPPED;
  return SHARE_PROTO_GIVE_UP;
}
const share_proto_row kNone = {"none", share_proto_none, SHARE_PROTO_ID_NONE};

share_fscache_desc *take_slot_locked() {
  for (uint16_t i = 0; i < g_descs.capacity; ++i) {
    if (g_descs.used[i]) continue;
    g_descs.used[i] = 1;
    std::memset(&g_descs.slots[i], 0, sizeof g_descs.slots[i]);
    return &g_descs.slots[i];
  }
  return nullptr;
}

share_fscache_desc *download_of_locked(const share_fscache_entry *e) {
  for (uint16_t i = 0; i < g_descs.capacity; ++i) {
    share_fscache_desc *d = &g_descs.slots[i];
    if (g_descs.used[i] && d->entry == e && d->id <= 0 && !d->reader) return d;
  }
  return nullptr;
}

void destroy_locked(share_fscache_desc *d) {
  SHARE_LOG(SHARE_LOG_API, kModule, "delete desc(%p), entry=%p, fid=%13{md5}", d, d->entry,
            d->entry ? d->entry->fid.b : nullptr);
  url_release(d->url);
  share_fileop_close(d->reader);
  if (d->entry) share_fscache_entry_release(d->entry);
  g_descs.used[d - g_descs.slots] = 0;
  std::memset(d, 0, sizeof *d);
}

void set_url_locked(share_fscache_desc *d, url_object *url) {
  url_release(d->url);
  d->url = url;
  d->proto = share_proto_lookup(url)->id;
}

uint64_t wall_msec() { return g_wall_clock ? g_wall_clock() : kzm_time_clock_get(2); }

uint32_t schedule_direct(uint32_t now) {
  return share_next_access(&g_cmd.schedule, g_share.retry_time_direct, now, wall_msec());
}

uint8_t class_limit(uint8_t klass) {
  return klass == SHARE_CLASS_DIRECT ? g_share.direct_workers : g_share.peer_workers;
}

bool start_worker_locked(share_fscache_desc *d, uint8_t klass) {
  if (g_cmd.running[klass] >= class_limit(klass)) return false;
  d->klass = klass;
  int32_t tid = share_worker_start(share_worker_body, d, kWorkerStack);
  if (tid <= 0) return false;
  d->worker = tid;
  share_fscache_mark_dirty();
  ++g_cmd.running[klass];
  return true;
}

// The worker is past its last use of the table by the time it is finished,
// so joining it under the lock cannot wait on the lock.
void finish_locked(share_fscache_desc *d) {
  --g_cmd.running[d->klass];
  share_fscache_mark_dirty();
  int32_t result = share_worker_join(d->worker);
  d->worker = 0;
  if (result == 0) {
    destroy_locked(d);
    return;
  }
  d->state = SHARE_DESC_WAITING;
  ++d->retries;
}

// A peer making no progress beyond ours for too long: the direct location
// is tried instead. True when a worker started.
bool watch_peer(share_fscache_desc *d, const share_fscache_src *peer, uint16_t own, uint32_t now) {
  if (own < peer->progress) return start_worker_locked(d, SHARE_CLASS_PEER);
  if (own != peer->progress) return false;
  if (own != d->watch_progress) {
    d->watch_time = now;
    d->watch_progress = own;
    return false;
  }
  if (now - d->watch_time <= kForceDirect) return false;
  SHARE_LOG(SHARE_LOG_WORKER, kModule, "timeout force download http. %u/%u, %04x", now - d->watch_time,
            kForceDirect, (unsigned)own);
  if (!start_worker_locked(d, SHARE_CLASS_DIRECT)) return false;
  schedule_direct(now);
  return true;
}

enum { STEP_DESTROYED = -1 };

// One waiting descriptor: its next state, or STEP_DESTROYED.
int32_t waiting_step_locked(share_fscache_desc *d, uint32_t now) {
  share_fscache_entry *e = d->entry;
  share_entry_lock(e);
  uint8_t state = e->state;
  uint16_t progress = e->progress;
  int32_t downloaded = e->downloaded, size = e->size;
  share_entry_unlock(e);
  if (state == 5) {
    destroy_locked(d);
    return STEP_DESTROYED;
  }
  share_fscache_src peer;
  if (share_best_source(&e->fid, &peer, -1)) {
    SHARE_LOG(SHARE_LOG_WORKER, kModule, "waiting %{ip4}, %u/%u, %04x/%04x", peer.address, (unsigned)downloaded,
              (unsigned)size, (unsigned)progress, (unsigned)peer.progress);
    if (watch_peer(d, &peer, progress, now)) return SHARE_DESC_WORKING;
  }
  // A peer already fetching this file from the server goes first.
  share_fscache_src fetching;
  if (!(g_cmd.schedule.next_access < now) || share_best_source(&e->fid, &fetching, SHARE_PROTO_ID_HTTP) ||
      !start_worker_locked(d, SHARE_CLASS_DIRECT))
    return SHARE_DESC_WAITING;
  schedule_direct(now);
  return SHARE_DESC_WORKING;
}

void dump_descs_locked() {
  for (uint16_t i = 0; i < g_descs.capacity; ++i) {
    const share_fscache_desc *d = &g_descs.slots[i];
    if (!g_descs.used[i]) continue;
    SHARE_LOG(SHARE_LOG_WORKER, kModule, "desc(%p): id=%x, state=%u, proto=%u, class=%u, retries=%u, fid=%13{md5}", d,
              (unsigned)d->id, (unsigned)d->state, (unsigned)d->proto, (unsigned)d->klass, (unsigned)d->retries,
              d->entry ? d->entry->fid.b : nullptr);
  }
}

// One pass over the table; true while anything works or waits.
bool commander_pass(uint32_t now) {
  SHARE_LOG(SHARE_LOG_WORKER, kModule, "START: time=%08x, center:%08x", now, g_cmd.schedule.next_access);
  if (share_log_on(SHARE_LOG_ENTRY)) share_fscache_entry_dump(kModule);
  uint32_t limit = kDescLimit;
  if (g_share.retry_time_direct > limit) limit = g_share.retry_time_direct;
  if (g_share.retry_time_server > limit) limit = g_share.retry_time_server;
  uint32_t waiting = 0;
  kzm_mutex_lock(g_descs.mutex);
  if (share_log_on(SHARE_LOG_WORKER)) dump_descs_locked();
  for (uint16_t i = 0; i < g_descs.capacity; ++i) {
    share_fscache_desc *d = &g_descs.slots[i];
    if (!g_descs.used[i]) continue;
    if (d->state == SHARE_DESC_WAITING && now - d->registered < limit) {
      int32_t next = waiting_step_locked(d, now);
      if (next == SHARE_DESC_WAITING) ++waiting;
      else if (next != STEP_DESTROYED) d->state = (uint8_t)next;
    } else if (d->state == SHARE_DESC_WAITING) {
      SHARE_LOG(SHARE_LOG_WORKER, kModule, "destroy worker(%p). now=%u, regist=%u, limit=%u", d, now, d->registered,
                limit);
      destroy_locked(d);
    } else if (d->state == SHARE_DESC_FINISHED) {
      finish_locked(d);
    }
  }
  uint32_t direct = g_cmd.running[SHARE_CLASS_DIRECT], peer = g_cmd.running[SHARE_CLASS_PEER];
  kzm_mutex_unlock(g_descs.mutex);
  SHARE_LOG(SHARE_LOG_WORKER, kModule, "END, working=%u/%u, waiter=%u", direct, peer, waiting);
  return direct || peer || waiting;
}

intptr_t commander_main(void *) {
  uint64_t timeout = kIdleWait;
  for (;;) {
    uint32_t bits = 0;
    kzm_event_wait(g_cmd.event, kBitTerminate | kBitWake, KZM_EVENT_WAIT_ANY | KZM_EVENT_WAIT_CLEAR, &bits,
                   timeout);
    if (bits & kBitTerminate) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "catch terminate");
      return 0;
    }
    timeout = commander_pass(share_clock_now()) ? kBusyWait : kIdleWait;
  }
}

uint16_t machine_coefficient() {
  char system_id[32] = {};
  if (std_getenv("/env/profile/system_id", system_id, sizeof system_id) < 0)
    log_fatal(kModule, "not found '%s'", "/env/profile/system_id");
  share_fid fid;
  share_fid_from_alias(system_id, &fid);
  uint16_t coefficient = 0;
  for (int i = 0; i < 16; i += 2) coefficient ^= (uint16_t)(fid.b[i] | fid.b[i + 1] << 8);
  return coefficient;
}

void table_boot() {
  std::memset(&g_descs, 0, sizeof g_descs);
  g_descs.capacity = g_share.nr_open;
  g_descs.mutex = kzm_mutex_create();
  g_descs.slots = static_cast<share_fscache_desc *>(
      ov3_malloc(g_descs.capacity * (uint32_t)sizeof(share_fscache_desc) + 1));
  g_descs.used = static_cast<uint8_t *>(ov3_malloc(g_descs.capacity + 1u));
  if (g_descs.mutex <= 0 || !g_descs.slots || !g_descs.used)
    log_fatal(kModule, "cannot create marray(%u,%u)", (unsigned)g_descs.capacity,
              (unsigned)sizeof(share_fscache_desc));
  std::memset(g_descs.used, 0, g_descs.capacity);
}

void table_shutdown() {
  for (uint16_t i = 0; i < g_descs.capacity; ++i) {
    kzm_mutex_lock(g_descs.mutex);
    share_fscache_desc *d = g_descs.used[i] ? &g_descs.slots[i] : nullptr;
    int32_t id = d ? d->id : 0;
    if (d && d->entry)
      log_warning(kModule, "%s: %p: openning %13{md5}. not close", "share_fscache_commander_shutdown", d,
                  d->entry->fid.b);
    if (d && id <= 0) destroy_locked(d);
    kzm_mutex_unlock(g_descs.mutex);
    // A reader goes through the descriptor table, whose destructor locks.
    if (id > 0) kzm_desc_free((uint32_t)id);
  }
  kzm_mutex_destroy(g_descs.mutex);
  ov3_free(g_descs.slots);
  ov3_free(g_descs.used);
  std::memset(&g_descs, 0, sizeof g_descs);
}

// A working descriptor's worker, taken over for joining; 0 when none works.
int32_t take_worker() {
  kzm_mutex_lock(g_descs.mutex);
  int32_t tid = 0;
  for (uint16_t i = 0; !tid && i < g_descs.capacity; ++i) {
    share_fscache_desc *d = &g_descs.slots[i];
    if (!g_descs.used[i] || !d->worker) continue;
    tid = d->worker;
    d->worker = 0;
    --g_cmd.running[d->klass];
  }
  kzm_mutex_unlock(g_descs.mutex);
  return tid;
}

}  // namespace

uint32_t share_next_access(share_schedule *s, uint32_t period, uint32_t now, uint64_t wall) {
  if (period > kLongestPeriod - 1) {
    SHARE_LOG(SHARE_LOG_DEBUG, kModule, "clamp period %u -> %u", period, kLongestPeriod);
    period = kLongestPeriod;
  }
  uint32_t before = s->next_access, retry = g_share.retry_time_direct;
  if ((uint64_t)s->next_access + 2ull * retry < now) s->next_access = now - (retry ? (uint32_t)(wall % retry) : 0);
  float multiplier = 0.1f + 0.9f * (float)s->coefficient / 65535.0f;
  if (g_share.fluctuate_period) s->coefficient = (uint16_t)(s->coefficient + 0x1000);
  uint32_t spread = (uint32_t)std::lround((float)period * multiplier);
  if (spread < 3) spread = 3;
  if (spread > period) spread = period;
  s->next_access += spread;
  SHARE_LOG(SHARE_LOG_DEBUG, kModule, "next_access : %u->%u, period=%u, now=%u, diff=%d", before, s->next_access,
            period, now, (int)(s->next_access - now));
  return s->next_access;
}

void share_commander_wall_clock(uint64_t (*clock)(void)) { g_wall_clock = clock; }

const share_proto_row *share_proto_lookup(url_object *url) {
  const char *scheme = nullptr;
  if (!url || !url_get(url, URL_GET_SCHEME_NAME, &scheme) || !scheme) return &kNone;
  for (const share_proto_row &row : kProtocols)
    if (std::strcmp(row.scheme, scheme) == 0) return &row;
  return &kNone;
}

int32_t share_location_text(const char *path, char *out, int32_t size) {
  if (std::strchr(path, ':')) return std_snprintf(out, size, "%s", path);
  return std_snprintf(out, size, "file:%s%s", path[0] == '/' ? "/" : "//", path);
}

void share_fscache_commander_boot(void) {
  std::memset(&g_cmd, 0, sizeof g_cmd);
  g_cmd.schedule.coefficient = machine_coefficient();
  if (!g_share.fast_start) schedule_direct(share_clock_now());
  SHARE_LOG(SHARE_LOG_MISC, kModule, "coeff=%x, last=%u, fast=%u", (unsigned)g_cmd.schedule.coefficient,
            g_cmd.schedule.next_access, (unsigned)g_share.fast_start);
  table_boot();
  g_cmd.event = kzm_event_create();
  if (g_cmd.event <= 0) log_fatal(kModule, "%s: can't create event.", "share_fscache_commander_boot");
  g_cmd.thread = kzm_thread_create(commander_main, nullptr, kStack, kPriority);
  if (g_cmd.thread <= 0) log_fatal(kModule, "%s: can't create thread.", "share_fscache_commander_boot");
}

void share_fscache_commander_stop(void) {
  int32_t thread = __atomic_exchange_n(&g_cmd.thread, 0, __ATOMIC_ACQ_REL);
  if (thread <= 0) return;
  kzm_event_signal(g_cmd.event, kBitTerminate);
  kzm_thread_join(thread, nullptr);
  kzm_thread_destroy(thread);
  // Workers see the shutdown at their next check and end.
  for (int32_t tid; (tid = take_worker()) != 0;) share_worker_join(tid);
}

void share_fscache_commander_shutdown(void *) {
  share_fscache_commander_stop();
  int32_t event = __atomic_exchange_n(&g_cmd.event, 0, __ATOMIC_ACQ_REL);
  if (event > 0) kzm_event_destroy(event);
  table_shutdown();
}

void share_desc_lock(void) { kzm_mutex_lock(g_descs.mutex); }
void share_desc_unlock(void) { kzm_mutex_unlock(g_descs.mutex); }

void share_commander_wake(void) {
  int32_t event = __atomic_load_n(&g_cmd.event, __ATOMIC_ACQUIRE);
  if (event > 0) kzm_event_signal(event, kBitWake);
}

bool share_fscache_link_url(share_fscache_entry *e, const char *text) {
  url_object *url = nullptr;
  if (text) {
    char full[kUrlText];
    int32_t n = share_location_text(text, full, sizeof full);
    if (n < 0 || n >= kUrlText) return false;
    url = url_parse(full, 0);
    if (!url) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "bad url='%s'", full);
      return false;
    }
  }
  uint32_t now = share_clock_now();
  kzm_mutex_lock(g_descs.mutex);
  share_fscache_desc *d = download_of_locked(e);
  bool ok = true;
  if (d) {
    if (d->state != SHARE_DESC_WORKING) set_url_locked(d, url);
    else url_release(url);
  } else if ((d = take_slot_locked()) != nullptr) {
    SHARE_LOG(SHARE_LOG_API, kModule, "create desc(%p) '%s'", d, text ? text : "<fscache>");
    share_fscache_entry_hold(e);
    share_entry_lock(e);
    if (e->state == 0) e->state = 1;
    share_entry_unlock(e);
    d->entry = e;
    set_url_locked(d, url);
    d->watch_time = now;
    d->watch_progress = 0xFFFF;
    d->registered = now;
    d->state = SHARE_DESC_WAITING;
  } else {
    url_release(url);
    ok = false;
  }
  kzm_mutex_unlock(g_descs.mutex);
  if (ok) {
    share_entry_lock(e);
    share_entry_touch(e);
    share_entry_unlock(e);
    share_commander_wake();
  }
  return ok;
}

int32_t share_fscache_unlink_download(share_fscache_entry *e) {
  kzm_mutex_lock(g_descs.mutex);
  share_fscache_desc *d = download_of_locked(e);
  if (d && d->state != SHARE_DESC_WORKING) set_url_locked(d, url_parse("file:///dev/null", 0));
  kzm_mutex_unlock(g_descs.mutex);
  if (!d) return SHARE_ERR(SC_NOENT);
  share_entry_lock(e);
  share_fscache_entry_reset(e, false);
  share_entry_unlock(e);
  return 0;
}

share_fscache_desc *share_fscache_reader_create(share_fscache_entry *e, share_fileop *reader) {
  kzm_mutex_lock(g_descs.mutex);
  share_fscache_desc *d = take_slot_locked();
  if (d) {
    share_fscache_entry_hold(e);
    d->entry = e;
    d->reader = reader;
  }
  kzm_mutex_unlock(g_descs.mutex);
  return d;
}

void share_fscache_reader_destroy(share_fscache_desc *d) {
  kzm_mutex_lock(g_descs.mutex);
  destroy_locked(d);
  kzm_mutex_unlock(g_descs.mutex);
}

void share_fscache_download_status(const share_fscache_entry *e, uint32_t *started, uint8_t *klass,
                                   uint8_t *retries) {
  kzm_mutex_lock(g_descs.mutex);
  const share_fscache_desc *d = download_of_locked(e);
  if (d) {
    *started = d->started ? share_clock_to_wall(d->started) : 0;
    *klass = d->klass;
    *retries = d->retries;
  }
  kzm_mutex_unlock(g_descs.mutex);
}
