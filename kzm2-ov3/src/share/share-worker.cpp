// Workers: a bounded pool of download threads, each with a stop bit the
// shutdown sets and every transfer asks about between its steps, and the
// one transfer a worker runs for a download descriptor.
#include <cstring>

#include "kzm-param.h"
#include "kzm-printf.h"
#include "kzm-thread.h"
#include "kzm-url.h"
#include "share.h"

namespace {

constexpr const char *kModule = "share-worker";
constexpr uint32_t kSlots = 30;
constexpr uint32_t kPriority = 4;
constexpr uint64_t kPauseStep = 20;
constexpr int kShutdownRounds = 8;
constexpr uint64_t kShutdownWait = 500;

struct worker_pool {
  int32_t mutex;
  int32_t slots[kSlots];  // thread ids, 0 free
  uint32_t running;
  uint32_t stop_mask;
};

worker_pool g_pool;

uint32_t used_bits_locked() {
  uint32_t bits = 0;
  for (uint32_t i = 0; i < kSlots; ++i)
    if (g_pool.slots[i]) bits |= 1u << i;
  return bits;
}

uint32_t used_bits() {
  kzm_mutex_lock(g_pool.mutex);
  uint32_t bits = used_bits_locked();
  kzm_mutex_unlock(g_pool.mutex);
  return bits;
}

// A stop bit for the calling thread; false for a thread not in the pool.
bool stopped() {
  int32_t self = kzm_thread_selfid();
  kzm_mutex_lock(g_pool.mutex);
  bool stop = false;
  for (uint32_t i = 0; i < kSlots; ++i)
    if (g_pool.slots[i] == self) stop = (g_pool.stop_mask >> i) & 1;
  kzm_mutex_unlock(g_pool.mutex);
  return stop;
}

// What a location's query lists about its content, over the entry's own.
struct listing {
  int32_t size;
  uint8_t sum[16];
  uint8_t compressed;
  bool has_size, has_sum;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint8_t take_size(void *target, uint32_t, int32_t value, const param_key *) {
  if (value < 0) return 0;
  listing *l = static_cast<listing *>(target);
  l->size = value;
  l->has_size = true;
  return 1;
}

uint8_t take_sum(void *target, uint32_t, const char *value, const param_key *) {
  uint8_t sum[16];
  if (std::strlen(value) != 32) return 0;
  for (int i = 0; i < 16; ++i) {
    int hi = hex_digit(value[2 * i]), lo = hex_digit(value[2 * i + 1]);
    if (hi < 0 || lo < 0) return 0;
    sum[i] = (uint8_t)(hi << 4 | lo);
  }
  listing *l = static_cast<listing *>(target);
  std::memcpy(l->sum, sum, 16);
  l->has_sum = true;
  return 1;
}

uint8_t take_compressed(void *target, uint32_t, uint8_t value, const param_key *) {
  static_cast<listing *>(target)->compressed = value;
  return 1;
}

const param_key kListingKeys[] = {{"size", (param_handler)take_size, PARAM_TYPE_S32, 0},
                                  {"sum", (param_handler)take_sum, PARAM_TYPE_TEXT, 0},
                                  {"compressed", (param_handler)take_compressed, PARAM_TYPE_BOOL, 0},
                                  {nullptr, nullptr, 0, 0}};

void delete_cache_file(const share_fscache_entry *e) {
  char path[320];
  share_pool_path(&e->fid, path, sizeof path);
  if (path[0]) share_pool_unlink(path);
}

// The best peer as a location; src gets the peer.
url_object *peer_location(share_fscache_entry *e, share_fscache_src *src) {
  share_best_source(&e->fid, src, -1);
  char text[128];
  int32_t n = std_snprintf(text, sizeof text, "fscache://%{ip4}:%u/%{md5}", src->address,
                           (unsigned)g_share.proxy_port, e->fid.b);
  if (n < 0 || n >= (int32_t)sizeof text) log_fatal(kModule, "buffer overflow. %u/%u", (unsigned)n, 128u);
  return url_parse(text, 0);
}

// The data in the cache is what the listing names: its size and a sum
// already checked against the data. A sum never checked is not trusted.
bool listed_content_present(share_fscache_entry *e, const listing *l) {
  if (!l->has_size || !l->has_sum) return false;
  share_entry_lock(e);
  bool candidate = e->size == l->size && e->downloaded == l->size && !share_is_zero(e->sum, 16);
  share_entry_unlock(e);
  return candidate && share_fscache_entry_eval(e, l->sum) == 0;
}

// Applies the listing before a transfer. Data kept for another size or sum
// would be resumed into the new content, so it goes first.
void take_listing(share_fscache_entry *e, const listing *l) {
  share_entry_lock(e);
  bool other = (l->has_size && e->size != kShareSizeUnknown && e->size != l->size) ||
               (l->has_sum && !share_is_zero(e->sum, 16) && std::memcmp(e->sum, l->sum, 16) != 0);
  share_entry_unlock(e);
  if (other) delete_cache_file(e);
  share_entry_lock(e);
  if (other) share_fscache_entry_reset(e, false);
  e->size = l->size;
  std::memcpy(e->sum, l->sum, 16);
  e->compressed = l->compressed;
  share_entry_unlock(e);
}

// Prepares the entry; true when a transfer is to run.
bool prepare(share_fscache_entry *e, url_object *url, share_fscache_src *src) {
  share_entry_lock(e);
  uint8_t state = e->state;
  listing l = {e->size, {}, e->compressed, false, false};
  std::memcpy(l.sum, e->sum, 16);
  share_entry_unlock(e);
  if (state == 2) share_fscache_entry_verify(e);
  url_get(url, URL_GET_QUERY, kListingKeys, &l, nullptr);
  bool present = listed_content_present(e, &l);
  if (!present) take_listing(e, &l);
  share_entry_lock(e);
  if (present) {
    *src = {share_own_address(), e->timestamp, e->progress, 5, 0};
    e->state = 5;
  }
  e->source = *src;
  if (!present) e->source.flags |= SHARE_SRC_PINNED;
  share_entry_touch(e);
  share_entry_unlock(e);
  return !present;
}

// A handler's result 0 completes the entry only with all its data there.
void apply_result(share_fscache_entry *e, int32_t *result) {
  if (*result == SHARE_PROTO_GIVE_UP) delete_cache_file(e);
  share_entry_lock(e);
  if (*result == SHARE_PROTO_DONE && (e->size == kShareSizeUnknown || e->downloaded != e->size)) {
    log_warning(kModule, "done but incomplete %13{md5}. %d/%d", e->fid.b, (int)e->downloaded, (int)e->size);
    *result = SHARE_PROTO_RETRY;
  }
  if (*result == SHARE_PROTO_DONE) e->state = 5;
  else if (*result == SHARE_PROTO_RETRY) e->state = 4;
  else share_fscache_entry_reset(e, false);
  share_entry_touch(e);
  share_entry_unlock(e);
}

int32_t transfer(share_fscache_entry *e, url_object *url, const share_fscache_src *src) {
  const share_proto_row *row = share_proto_lookup(url);
  share_entry_lock(e);
  int32_t size = e->size, downloaded = e->downloaded;
  uint8_t state = e->state;
  share_entry_unlock(e);
  if (size != kShareSizeUnknown && size > downloaded && !share_fscache_compaction(size - downloaded)) {
    log_warning(kModule, "need %{size}byte, cache '%s' no space", (uint64_t)(size - downloaded), g_share.pool_dir);
    return SHARE_PROTO_RETRY;
  }
  const char *path = nullptr;
  url_get(url, URL_GET_PATH, &path);
  SHARE_LOG(SHARE_LOG_WORKER, kModule,
            "worker.start: %13{md5}: proto=%s, path=%s, src=%{ip4}, src_state=%u, state=%u, size=%u/%u", e->fid.b,
            row->scheme, path ? path : "", src->address, (unsigned)(src->state_kind & 15), (unsigned)state,
            (unsigned)downloaded, (unsigned)size);
  if (share_worker_check(false) == 1) {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "apply pause");
    return SHARE_PROTO_RETRY;
  }
  share_entry_lock(e);
  e->proto = row->id;
  share_entry_unlock(e);
  share_worker w = {e};
  int32_t reason = SHARE_REASON_DONE;
  int32_t result = row->handler(&w, url, &reason);
  share_entry_lock(e);
  e->proto = 0;
  share_entry_unlock(e);
  SHARE_LOG(SHARE_LOG_WORKER, kModule, "worker.end: : %13{md5}: r=%u(%c), reason=%d", e->fid.b, (unsigned)result,
            "ORCx"[result >= 0 && result < 3 ? result : 3], (int)reason);
  apply_result(e, &result);
  return result;
}

bool direct_scheme(const share_proto_row *row) {
  return row->id == SHARE_PROTO_ID_HTTP || std::strcmp(row->scheme, "file") == 0;
}

}  // namespace

intptr_t share_worker_body(void *arg) {
  share_fscache_desc *d = static_cast<share_fscache_desc *>(arg);
  share_desc_lock();
  d->started = share_clock_now();
  share_fscache_entry *e = d->entry;
  url_object *url = nullptr;
  if (d->url && d->klass == SHARE_CLASS_DIRECT) url_get(d->url, URL_GET_REFER, &url);
  share_desc_unlock();
  share_fscache_src src = {};
  if (!url) url = peer_location(e, &src);
  intptr_t result = 0;
  if (!url || !url_get(url, URL_GET_ADDRESS, &src.address)) {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "unknown host: %s", "fscache");
  } else {
    const share_proto_row *row = share_proto_lookup(url);
    if (direct_scheme(row)) {
      src.state_kind = (uint8_t)(5 | row->id << 4);
      src.progress = 0xFFFF;
    }
    if (prepare(e, url, &src)) result = transfer(e, url, &src) == SHARE_PROTO_RETRY ? 1 : 0;
    share_entry_lock(e);
    e->source.flags &= (uint8_t)~SHARE_SRC_PINNED;
    share_entry_unlock(e);
  }
  url_release(url);
  share_desc_lock();
  d->state = SHARE_DESC_FINISHED;
  share_desc_unlock();
  return result;
}

void share_worker_boot(void) {
  std::memset(&g_pool, 0, sizeof g_pool);
  g_pool.mutex = kzm_mutex_create();
  if (g_pool.mutex <= 0) log_fatal(kModule, "cannot create mutex");
}

void share_worker_shutdown(void *) {
  kzm_mutex_lock(g_pool.mutex);
  g_pool.stop_mask = ~0u;
  kzm_mutex_unlock(g_pool.mutex);
  for (int round = 0; round < kShutdownRounds; ++round) {
    uint32_t bits = used_bits();
    if (!bits) break;
    log_misc(kModule, "running worker ... %08x", bits);
    kzm_thread_delay(kShutdownWait);
  }
  if (used_bits()) {
    log_warning(kModule, "found leak");
    for (uint32_t i = 0; i < kSlots; ++i)
      if (g_pool.slots[i]) log_warning(kModule, "running worker ... %{desc}", g_pool.slots[i]);
  }
  kzm_mutex_destroy(g_pool.mutex);
  g_pool.mutex = 0;
}

int32_t share_worker_start(share_worker_entry entry, void *arg, uint32_t stack) {
  uint32_t limit = g_share.nr_worker < kSlots ? g_share.nr_worker : kSlots;
  kzm_mutex_lock(g_pool.mutex);
  int32_t result = SHARE_ERR(SC_NOSPC);
  if (g_pool.running < limit) {
    // The slot is filled before the lock drops, so the new thread finds it.
    int32_t tid = kzm_thread_create(entry, arg, stack, kPriority);
    for (uint32_t i = 0; tid > 0 && i < kSlots; ++i) {
      if (g_pool.slots[i]) continue;
      g_pool.slots[i] = tid;
      ++g_pool.running;
      result = tid;
      break;
    }
  }
  kzm_mutex_unlock(g_pool.mutex);
  return result;
}

int32_t share_worker_join(int32_t tid) {
  intptr_t result = 0;
  kzm_thread_join(tid, &result);
  kzm_thread_destroy(tid);
  kzm_mutex_lock(g_pool.mutex);
  for (uint32_t i = 0; i < kSlots; ++i) {
    if (g_pool.slots[i] != tid) continue;
    g_pool.slots[i] = 0;
    g_pool.stop_mask &= ~(1u << i);
  }
  if (g_pool.running) --g_pool.running;
  else log_warning(kModule, "worker count is illegal");
  kzm_mutex_unlock(g_pool.mutex);
  return (int32_t)(uint8_t)result;
}

int32_t share_worker_check(bool wait) {
  for (;;) {
    if (stopped()) return -1;
    int32_t paused = share_pause_query(false, SHARE_PAUSE_DOWNLOAD);
    if (paused <= 0 || !wait) return paused;
    kzm_thread_delay(kPauseStep);
  }
}
