// Source selection: which peer holds how much of a wanted file (the
// fid-status registry), which peers are known and not recently failing
// (the address registry), and the comparison of two sources.
#include <cstring>

#include "kzm-log.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "share-selection";
constexpr uint32_t kSlotLife = 30;

struct peer_slot {
  uint32_t seen;
  uint32_t address;
  uint16_t progress;
  uint8_t state;
  uint8_t kind;
};

struct fid_status {
  share_fid fid;
  uint32_t newest;
  uint32_t last_access;
  uint8_t used;
  peer_slot *slots;
};

struct addr_slot {
  uint32_t address;
  uint32_t generation;
  uint32_t failed;
};

struct selection {
  int32_t mutex;  // the current announcement
  int32_t fid_mutex;
  int32_t addr_mutex;
  fid_status *records;
  uint32_t nr_records;
  uint32_t nr_slots;
  addr_slot *addrs;
  uint32_t generation;
  uint32_t own_address;
};

selection g_sel;


uint8_t state_of(const share_fscache_src *s) { return s->state_kind & 15; }

void empty_record(fid_status *r, const share_fid *fid) {
  r->fid = *fid;
  r->newest = 0;
  r->used = 1;
  std::memset(r->slots, 0, g_sel.nr_slots * sizeof(peer_slot));
}

fid_status *record_for(const share_fid *fid, bool take) {
  fid_status *oldest = nullptr;
  for (uint32_t i = 0; i < g_sel.nr_records; ++i) {
    fid_status *r = &g_sel.records[i];
    if (r->used && std::memcmp(&r->fid, fid, sizeof *fid) == 0) return r;
  }
  if (!take) return nullptr;
  for (uint32_t i = 0; i < g_sel.nr_records; ++i) {
    fid_status *r = &g_sel.records[i];
    if (!r->used) {
      empty_record(r, fid);
      return r;
    }
    if (!oldest || r->last_access < oldest->last_access) oldest = r;
  }
  if (oldest) empty_record(oldest, fid);
  return oldest;
}

addr_slot *addr_find(uint32_t address) {
  for (uint32_t i = 0; i < g_sel.nr_slots; ++i)
    if (g_sel.addrs[i].address == address) return &g_sel.addrs[i];
  return nullptr;
}

}  // namespace

int32_t share_src_compare(const share_fscache_src *s0, const share_fscache_src *s1) {
  if (s0->address == s1->address) return 0;
  if (s0->timestamp < s1->timestamp) return -1;
  uint8_t a = state_of(s0), b = state_of(s1);
  if (a == 1) return 0;
  if (a == 2 || a == 5) return 1;
  if (a >= 6) return a == b ? 0 : (a > b ? 1 : -1);
  return (b == 5 || s1->progress >= share_progress_step(s0->progress)) ? -1 : 0;
}

bool share_src_update(share_fscache_src *record, const share_fscache_src *candidate) {
  if (!candidate) {
    bool changed = record->address != 0;
    std::memset(record, 0, sizeof *record);
    return changed;
  }
  if (record->flags & SHARE_SRC_PINNED) {
    if (candidate->address != record->address) return false;
    bool changed = record->timestamp != candidate->timestamp || record->progress != candidate->progress ||
                   record->state_kind != candidate->state_kind;
    record->timestamp = candidate->timestamp;
    record->progress = candidate->progress;
    record->state_kind = candidate->state_kind;
    return changed;
  }
  int32_t r = share_src_compare(record, candidate);
  if (share_log_on(SHARE_LOG_MISC))
    log_misc("src_update", "%d : s0(%{ip4},%u,%u,%04x),s1(%{ip4},%u,%u,%04x)", r, record->address,
             record->timestamp, (unsigned)state_of(record), (unsigned)record->progress, candidate->address,
             candidate->timestamp, (unsigned)state_of(candidate), (unsigned)candidate->progress);
  if (r >= 0) return false;
  *record = *candidate;
  record->flags &= (uint8_t)~SHARE_SRC_PINNED;
  return true;
}

// The entry as its own source; the entry is locked.
bool share_src_from_self(share_fscache_entry *e) {
  if (e->source.flags & SHARE_SRC_PINNED) return false;
  share_fscache_src self = {share_own_address(), e->timestamp, e->progress,
                            (uint8_t)(e->state == 5 ? 5 : 0), 0};
  return share_src_update(&e->source, &self);
}

void share_selection_boot(uint32_t own_address, uint32_t capacity) {
  std::memset(&g_sel, 0, sizeof g_sel);
  g_sel.own_address = own_address;
  g_sel.mutex = kzm_mutex_create();
  g_sel.fid_mutex = kzm_mutex_create();
  g_sel.addr_mutex = kzm_mutex_create();
  if (g_sel.mutex <= 0 || g_sel.fid_mutex <= 0 || g_sel.addr_mutex <= 0)
    log_fatal(kModule, "cannot create mutex");
  g_sel.nr_records = g_share.nr_open;
  g_sel.nr_slots = capacity + 4;
  uint32_t record_bytes = g_sel.nr_records * (uint32_t)(sizeof(fid_status) + g_sel.nr_slots * sizeof(peer_slot));
  g_sel.records = static_cast<fid_status *>(ov3_malloc(record_bytes + 1));
  if (!g_sel.records) log_fatal(kModule, "cannot alloc '%s'", "node_set");
  std::memset(g_sel.records, 0, record_bytes);
  peer_slot *slots = reinterpret_cast<peer_slot *>(g_sel.records + g_sel.nr_records);
  for (uint32_t i = 0; i < g_sel.nr_records; ++i) g_sel.records[i].slots = slots + i * g_sel.nr_slots;
  g_sel.addrs = static_cast<addr_slot *>(ov3_malloc(g_sel.nr_slots * (uint32_t)sizeof(addr_slot)));
  if (!g_sel.addrs) log_fatal(kModule, "cannot alloc '%s'", "allow_ip");
  std::memset(g_sel.addrs, 0, g_sel.nr_slots * sizeof(addr_slot));
}

void share_selection_shutdown(void) {
  ov3_free(g_sel.addrs);
  ov3_free(g_sel.records);
  kzm_mutex_destroy(g_sel.addr_mutex);
  kzm_mutex_destroy(g_sel.fid_mutex);
  kzm_mutex_destroy(g_sel.mutex);
  std::memset(&g_sel, 0, sizeof g_sel);
}

uint32_t share_own_address(void) { return g_sel.own_address; }

int32_t share_selection_mutex(void) { return g_sel.mutex; }

bool share_fid_status_offer(const share_fid *fid, const share_fscache_src *src) {
  if (src->address == g_sel.own_address) return false;
  uint8_t state = state_of(src);
  kzm_mutex_lock(g_sel.fid_mutex);
  uint32_t now = share_clock_now();
  fid_status *r = record_for(fid, true);
  bool accepted = false;
  if (r) {
    r->last_access = now;
    bool usable = (state == 2 || state == 3 || state == 5) && src->timestamp >= r->newest;
    if (usable && src->timestamp > r->newest) {
      std::memset(r->slots, 0, g_sel.nr_slots * sizeof(peer_slot));
      r->newest = src->timestamp;
    }
    peer_slot *same = nullptr, *chosen = nullptr;
    for (uint32_t i = 0; usable && i < g_sel.nr_slots; ++i) {
      peer_slot *p = &r->slots[i];
      if (p->address && p->address == src->address) {
        same = p;
        break;
      }
      if (p->address && now - p->seen > kSlotLife) std::memset(p, 0, sizeof *p);
      if (!p->address) chosen = p;
      else if (!chosen && p->state < state) chosen = p;
    }
    peer_slot *slot = same ? same : chosen;
    if (usable && slot) {
      *slot = {now, src->address, src->progress, state, (uint8_t)(src->state_kind >> 4)};
      accepted = true;
    }
  }
  kzm_mutex_unlock(g_sel.fid_mutex);
  return accepted;
}

void share_addr_register(uint32_t address) {
  kzm_mutex_lock(g_sel.addr_mutex);
  addr_slot *slot = addr_find(address);
  if (!slot) slot = addr_find(0);
  if (!slot) {
    // Every slot in use: the one with the oldest generation, the first of equals.
    addr_slot *oldest = &g_sel.addrs[0];
    for (uint32_t j = 1; j < g_sel.nr_slots; ++j)
      if (g_sel.addrs[j].generation < oldest->generation) oldest = &g_sel.addrs[j];
    slot = oldest;
  }
  if (slot && slot->address != address) *slot = {address, 0, 0};
  if (slot) slot->generation = g_sel.generation;
  kzm_mutex_unlock(g_sel.addr_mutex);
}

void share_addr_new_generation(void) {
  kzm_mutex_lock(g_sel.addr_mutex);
  ++g_sel.generation;
  kzm_mutex_unlock(g_sel.addr_mutex);
}

bool share_addr_allowed(uint32_t address, bool force) {
  if (!address) return false;
  kzm_mutex_lock(g_sel.addr_mutex);
  addr_slot *slot = g_sel.addrs ? addr_find(address) : nullptr;
  uint32_t failed = slot ? slot->failed : 0;
  kzm_mutex_unlock(g_sel.addr_mutex);
  if (!slot) {
    if (share_log_on(SHARE_LOG_SELECT))
      log_misc("allow_ip", "not regist %{ip4}(%u)", address, (unsigned)force);
    return false;
  }
  uint32_t diff = share_clock_now() - failed;
  if (force || !failed || diff > g_share.retry_time_server) return true;
  if (share_log_on(SHARE_LOG_SELECT))
    log_misc("shreg-addr", "%{ip4} deny, diff=%u/%u", address, diff, g_share.retry_time_server);
  return false;
}

void share_addr_failed(uint32_t address) {
  kzm_mutex_lock(g_sel.addr_mutex);
  addr_slot *slot = addr_find(address);
  if (slot) slot->failed = share_clock_now();
  kzm_mutex_unlock(g_sel.addr_mutex);
}

bool share_best_source(const share_fid *fid, share_fscache_src *best, int kind) {
  std::memset(best, 0, sizeof *best);
  kzm_mutex_lock(g_sel.fid_mutex);
  uint32_t now = share_clock_now();
  fid_status *r = record_for(fid, false);
  bool found = false;
  if (r) {
    r->last_access = now;
    for (uint32_t i = 0; i < g_sel.nr_slots; ++i) {
      peer_slot *p = &r->slots[i];
      if (p->address && now - p->seen > kSlotLife) std::memset(p, 0, sizeof *p);
      if (!p->address || !share_addr_allowed(p->address, false)) continue;
      if (kind >= 0 && p->kind != kind) continue;
      share_fscache_src s = {p->address, r->newest, p->progress, (uint8_t)(p->state | p->kind << 4), 0};
      if (!found) *best = s;
      else share_src_update(best, &s);
      found = true;
    }
  }
  kzm_mutex_unlock(g_sel.fid_mutex);
  return found;
}
