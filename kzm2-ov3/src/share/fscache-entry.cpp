// Cache entries: one per file id, with state, references and the best
// known source; the entry clock; reclaim and eviction of table slots.
// Lock order: the table lock, then one entry lock.
#include <cstring>

#include "kzm-alarm.h"
#include "kzm-mdigest.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache-entry";
constexpr uint32_t kClockBase = 131070;
constexpr uint32_t kReclaimIdle = 3;
constexpr uint64_t kAlarmPeriod = 100;

struct entry_table {
  int32_t mutex;
  share_fscache_entry *slots;
  uint8_t *used;
  uint16_t capacity;
  int32_t alarm;
  int64_t wall_offset;
};

entry_table g_table;
// Apart from the table: the alarm tick may still read it while shutdown
// clears the table, so it is only ever touched atomically.
uint8_t g_dirty;
uint32_t g_clock_advance;  // atomic, tests only


uint8_t alarm_tick(void *, uint64_t, kzm_alarm *) {
  if (share_fscache_take_dirty()) share_comm_wake();
  return 1;
}

share_fscache_entry *lookup_locked(const share_fid *fid) {
  for (uint16_t i = 0; i < g_table.capacity; ++i)
    if (g_table.used[i] && std::memcmp(&g_table.slots[i].fid, fid, sizeof *fid) == 0)
      return &g_table.slots[i];
  return nullptr;
}

// Drops a reference with the table lock held; frees the slot at zero.
void release_locked(share_fscache_entry *e) {
  kzm_mutex_lock(e->lock);
  uint16_t left = e->refcount ? --e->refcount : 0;
  kzm_mutex_unlock(e->lock);
  if (left) return;
  kzm_mutex_destroy(e->lock);
  g_table.used[e - g_table.slots] = 0;
}

int32_t free_slot_locked() {
  for (uint16_t i = 0; i < g_table.capacity; ++i)
    if (!g_table.used[i]) return i;
  return -1;
}

// An idle state-0 entry that only the table holds.
bool reclaim_locked() {
  uint32_t now = share_clock_now();
  for (uint16_t i = 0; i < g_table.capacity; ++i) {
    share_fscache_entry *e = &g_table.slots[i];
    if (!g_table.used[i] || e->state != 0) continue;
    bool idle = now - e->last_use >= kReclaimIdle;
    bool free = idle && e->refcount == 1;
    SHARE_LOG(SHARE_LOG_ENTRY, kModule, "%s %13{md5}, %u/%u,%u", free ? "remove entry" : "refered", e->fid.b,
               now - e->last_use, kReclaimIdle, (unsigned)e->refcount);
    if (free) {
      release_locked(e);
      return true;
    }
  }
  return false;
}

bool evict_locked() {
  uint32_t now = share_clock_now();
  share_fscache_entry *chosen = nullptr;
  uint8_t chosen_idle = 0;
  for (uint16_t i = 0; i < g_table.capacity; ++i) {
    share_fscache_entry *e = &g_table.slots[i];
    if (!g_table.used[i] || e->refcount > 1) continue;
    uint8_t idle = (uint8_t)(now - e->last_use);
    if (!chosen || (e->state <= chosen->state && idle >= chosen_idle)) {
      chosen = e;
      chosen_idle = idle;
    }
  }
  if (!chosen) return false;
  release_locked(chosen);
  return true;
}

void init_entry(share_fscache_entry *e, const share_fid *fid) {
  int32_t lock = e->lock;
  std::memset(e, 0, sizeof *e);
  e->lock = lock;
  e->fid = *fid;
  e->size = kShareSizeUnknown;
  e->refcount = 2;
  e->last_use = share_clock_now();
}

share_fscache_entry *create_locked(const share_fid *fid, bool evict) {
  if (lookup_locked(fid)) {
    SHARE_LOG(SHARE_LOG_ENTRY, kModule, "already existing '%13{md5}'", fid->b);
    return nullptr;
  }
  int32_t slot = free_slot_locked();
  if (slot < 0 && reclaim_locked()) slot = free_slot_locked();
  if (slot < 0 && evict && evict_locked()) slot = free_slot_locked();
  if (slot < 0) return nullptr;
  share_fscache_entry *e = &g_table.slots[slot];
  e->lock = kzm_mutex_create();
  if (e->lock <= 0) return nullptr;
  g_table.used[slot] = 1;
  init_entry(e, fid);
  share_fscache_info info;
  kzm_mutex_lock(e->lock);
  if (share_fscache_check(fid, true, &info) >= 0) {
    share_entry_load_header(e, &info);
    if (e->state == 3) e->state = 1;
  }
  kzm_mutex_unlock(e->lock);
  return e;
}

void set_state_from_length(share_fscache_entry *e, int32_t length) {
  e->downloaded = length;
  if (e->size >= 1 && length <= e->size) {
    share_entry_progress(e);
    if (length == 0) e->state = 1;
  } else {
    e->progress = 0;
    e->state = length > 0 ? 3 : 1;
  }
  share_entry_touch(e);
}

}  // namespace

void share_fid_from_alias(const char *alias, share_fid *fid) {
  alignas(8) uint8_t memory[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *ctx = mdigest_create_local(MDIGEST_MD5, memory, sizeof memory);
  mdigest_update(ctx, "ov3-share", 10);
  mdigest_update(ctx, g_share.model, 4);
  mdigest_update(ctx, alias, (uint32_t)std::strlen(alias) + 1);
  mdigest_finish(ctx, fid->b, 16);
}

uint32_t share_clock_now(void) {
  return (uint32_t)(kzm_time_get_msec() / 1000) + kClockBase +
         __atomic_load_n(&g_clock_advance, __ATOMIC_RELAXED);
}

void share_clock_advance(uint32_t seconds) {
  __atomic_fetch_add(&g_clock_advance, seconds, __ATOMIC_RELAXED);
}

uint32_t share_wall_now(void) { return (uint32_t)(kzm_time_clock_get(2) / 1000); }

uint32_t share_clock_to_wall(uint32_t clock) { return (uint32_t)((int64_t)clock + g_table.wall_offset); }

void share_fscache_entry_boot(void) {
  std::memset(&g_table, 0, sizeof g_table);
  g_table.capacity = g_share.nr_files;
  g_table.mutex = kzm_mutex_create();
  g_table.slots = static_cast<share_fscache_entry *>(
      ov3_malloc(g_table.capacity * (uint32_t)sizeof(share_fscache_entry) + 1));
  g_table.used = static_cast<uint8_t *>(ov3_malloc(g_table.capacity + 1u));
  if (g_table.mutex <= 0 || !g_table.slots || !g_table.used)
    log_fatal(kModule, "cannot create mutable array(%u,%u)", (unsigned)g_table.capacity,
              (unsigned)sizeof(share_fscache_entry));
  std::memset(g_table.slots, 0, g_table.capacity * sizeof(share_fscache_entry));
  std::memset(g_table.used, 0, g_table.capacity);
  g_table.alarm = kzm_alarm_create(alarm_tick, nullptr);
  if (g_table.alarm < 0 || kzm_alarm_set(g_table.alarm, kAlarmPeriod) < 0)
    log_fatal(kModule, "cannot create alarm");
  g_table.wall_offset = (int64_t)share_wall_now() - (int64_t)share_clock_now();
}

void share_fscache_entry_shutdown(void *) {
  kzm_alarm_destroy(g_table.alarm);
  kzm_mutex_lock(g_table.mutex);
  for (uint16_t i = 0; i < g_table.capacity; ++i) {
    if (!g_table.used[i]) continue;
    share_fscache_entry *e = &g_table.slots[i];
    log_warning(kModule, "openning entry %13{md5}, refcount=%u. not close", e->fid.b, (unsigned)e->refcount);
    e->refcount = 1;
    release_locked(e);
  }
  kzm_mutex_unlock(g_table.mutex);
  kzm_mutex_destroy(g_table.mutex);
  ov3_free(g_table.slots);
  ov3_free(g_table.used);
  std::memset(&g_table, 0, sizeof g_table);
  __atomic_store_n(&g_dirty, (uint8_t)0, __ATOMIC_RELAXED);
}

share_fscache_entry *share_fscache_entry_find(const share_fid *fid, bool create) {
  kzm_mutex_lock(g_table.mutex);
  share_fscache_entry *e = lookup_locked(fid);
  if (e) {
    share_fscache_entry_hold(e);
  } else if (create) {
    e = create_locked(fid, false);
  }
  kzm_mutex_unlock(g_table.mutex);
  return e;
}

share_fscache_entry *share_fscache_entry_create(const share_fid *fid, bool evict) {
  kzm_mutex_lock(g_table.mutex);
  share_fscache_entry *e = create_locked(fid, evict);
  kzm_mutex_unlock(g_table.mutex);
  return e;
}

void share_fscache_entry_release(share_fscache_entry *e) {
  kzm_mutex_lock(g_table.mutex);
  release_locked(e);
  kzm_mutex_unlock(g_table.mutex);
}

void share_fscache_entry_hold(share_fscache_entry *e) {
  kzm_mutex_lock(e->lock);
  ++e->refcount;
  kzm_mutex_unlock(e->lock);
}

void share_entry_lock(share_fscache_entry *e) { kzm_mutex_lock(e->lock); }
void share_entry_unlock(share_fscache_entry *e) { kzm_mutex_unlock(e->lock); }

void share_entry_touch(share_fscache_entry *e) {
  e->last_use = share_clock_now();
  share_fscache_mark_dirty();
}

void share_fscache_mark_dirty(void) { __atomic_store_n(&g_dirty, (uint8_t)1, __ATOMIC_RELAXED); }

bool share_fscache_take_dirty(void) {
  return __atomic_exchange_n(&g_dirty, (uint8_t)0, __ATOMIC_RELAXED) != 0;
}

bool share_entry_progress(share_fscache_entry *e) {
  if (e->size < 1 || e->size < e->downloaded) {
    log_warning(kModule, "internal error. %d/%d", (int)e->downloaded, (int)e->size);
    return false;
  }
  uint64_t scaled = (uint64_t)(uint32_t)e->downloaded * 65535u * 2u / (uint32_t)e->size;
  e->progress = (uint16_t)((scaled + 1) / 2);
  if (e->downloaded == e->size) {
    e->state = 5;
    e->suspend = 0;
  } else {
    e->state = e->downloaded > 0 ? 3 : 1;
  }
  share_entry_touch(e);
  return true;
}

void share_fscache_entry_reset(share_fscache_entry *e, bool keep_size) {
  if (keep_size && e->size < 1) {
    log_warning(kModule, "internal error. %d/%d", (int)e->downloaded, (int)e->size);
    return;
  }
  e->progress = 0;
  e->state = 1;
  e->downloaded = 0;
  if (!keep_size) {
    e->state = 0;
    e->size = kShareSizeUnknown;
    e->compressed = 0;
  }
  share_entry_touch(e);
}

void share_entry_load_header(share_fscache_entry *e, const share_fscache_info *info) {
  e->timestamp = info->timestamp;
  e->size = info->size;
  std::memcpy(e->sum, info->md5, 16);
  e->compressed = info->compressed;
  e->downloaded = info->length > 0 ? info->length : 0;
  if (e->size >= e->downloaded && e->size >= 1) share_entry_progress(e);
  if (!info->verified && e->state == 5) e->state = 2;
  share_src_from_self(e);
  share_entry_touch(e);
}

bool share_fscache_entry_verify(share_fscache_entry *e) {
  share_fscache_info info;
  char path[320];
  share_pool_path(&e->fid, path, sizeof path);
  int32_t length = share_fscache_check_path(path, false, &info);
  share_entry_lock(e);
  if (length < 0) {
    SHARE_LOG(SHARE_LOG_ENTRY, kModule, "cache file error. '%13{md5}'%{errstr}", e->fid.b, length);
    length = 0;
  } else if (info.size != e->size) {
    int32_t r = share_pool_unlink(path);
    SHARE_LOG(SHARE_LOG_ENTRY, kModule, "size mismatch '%13{md5}'(%u,%u). unlink=%x", e->fid.b, (unsigned)info.size,
             (unsigned)e->size, (unsigned)r);
    length = 0;
  } else if (!share_is_zero(e->sum, 16) && std::memcmp(info.md5, e->sum, 16) != 0) {
    int32_t r = share_pool_unlink(path);
    SHARE_LOG(SHARE_LOG_ENTRY, kModule, "sum mismatch, '%13{md5}'. %{md5}/%{md5}, unlink=%x", e->fid.b, info.md5, e->sum,
             (unsigned)r);
    length = 0;
  }
  set_state_from_length(e, length);
  bool complete = e->state == 5;
  share_entry_unlock(e);
  return complete;
}

uint32_t share_fscache_entry_eval(share_fscache_entry *e, const uint8_t md5[16]) {
  share_entry_lock(e);
  uint32_t result = 0;
  if (share_is_zero(e->sum, 16)) std::memcpy(e->sum, md5, 16);
  if (e->size == kShareSizeUnknown) {
    e->size = e->downloaded;
    std::memcpy(e->sum, md5, 16);
    share_entry_progress(e);
  } else if (e->downloaded < e->size) {
    result = 1;
  } else if (e->downloaded > e->size) {
    SHARE_LOG(SHARE_LOG_ENTRY, kModule, "downloaded size mismatch '%13{md5}. (%u/%u)", e->fid.b, (unsigned)e->downloaded,
             (unsigned)e->size);
    share_fscache_entry_reset(e, true);
    result = 2;
  } else if (std::memcmp(e->sum, md5, 16) != 0) {
    SHARE_LOG(SHARE_LOG_ENTRY, kModule, "sum mismatch, '%13{md5}'. %{md5}/%{md5}", e->fid.b, e->sum, md5);
    share_fscache_entry_reset(e, true);
    result = 3;
  }
  SHARE_LOG(SHARE_LOG_ENTRY, kModule, "eval result=%u %u/%u(%u)", result, (unsigned)e->downloaded, (unsigned)e->size,
           (unsigned)e->state);
  share_entry_unlock(e);
  return result;
}

void share_fscache_entry_each(void (*visit)(share_fscache_entry *e, void *arg), void *arg) {
  kzm_mutex_lock(g_table.mutex);
  for (uint16_t i = 0; i < g_table.capacity; ++i) {
    if (!g_table.used[i]) continue;
    share_fscache_entry *e = &g_table.slots[i];
    kzm_mutex_lock(e->lock);
    visit(e, arg);
    kzm_mutex_unlock(e->lock);
  }
  kzm_mutex_unlock(g_table.mutex);
}

namespace {
void reset_one(share_fscache_entry *e, void *arg) {
  share_fscache_entry_reset(e, *static_cast<bool *>(arg));
}

void dump_one(share_fscache_entry *e, void *arg) {
  const share_fscache_src &s = e->source;
  SHARE_LOG(SHARE_LOG_MISC, static_cast<const char *>(arg),
           "%13{md5} : %1u,%1u,%1u %8x %3u %13{md5} %1u %14{timestamp} %15{ip4} %u/%u(%x/%x)", e->fid.b,
           (unsigned)e->state, (unsigned)(s.state_kind & 15), (unsigned)(s.flags & SHARE_SRC_PINNED),
           e->last_use, (unsigned)e->refcount, e->sum, (unsigned)e->compressed, e->timestamp, s.address,
           (unsigned)e->downloaded, (unsigned)e->size, (unsigned)e->progress, (unsigned)s.progress);
}
}  // namespace

void share_fscache_reset_all(bool keep_size) { share_fscache_entry_each(reset_one, &keep_size); }

void share_fscache_entry_reset_fid(const share_fid *fid, bool keep_size) {
  share_fscache_entry *e = share_fscache_entry_find(fid, false);
  if (!e) return;
  share_entry_lock(e);
  share_fscache_entry_reset(e, keep_size);
  share_entry_unlock(e);
  share_fscache_entry_release(e);
}

void share_fscache_entry_dump(const char *module) {
  share_dump_lock();
  SHARE_LOG(SHARE_LOG_MISC, module, "%13s : m,s,l %8s %3s %13s C %14s %15s %s", "FID", "LASTUSE", "CNT", "SUM", "timestamp",
           "IP", "SIZE(progress)");
  share_fscache_entry_each(dump_one, const_cast<char *>(module));
  share_dump_unlock();
}
