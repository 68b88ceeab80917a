// Address-info cache: recent answers of the system resolver, shared by all
// threads. One thread resolves a key while the others asking for it wait;
// answers are re-checked after the expiry and the least recently used one
// is recycled when the cache is full.
#include <stdarg.h>
#include <string.h>

#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "net/net-addrinfo.h"

#define SOURCE_FILE "net-addrinfo-cache"

namespace {

const char kModule[] = "addrinfo-cache";

enum entry_state : uint8_t {
  STATE_RESOLVED = 0,
  STATE_FAILED_BY_ADDRESS = 1,
  STATE_FAILED_BY_NAME = 2,
  STATE_RESOLVING_BY_ADDRESS = 3,
  STATE_RESOLVING_BY_NAME = 4
};

struct cache_entry {
  uint32_t address;
  uint32_t time;
  uint32_t hash;
  uint32_t waiters;
  uint8_t number;
  uint8_t prev;
  uint8_t next;
  uint8_t state;
  char name[ADDRINFO_NAME_SIZE];
};

struct cache_key {
  const uint32_t *address;
  const char *name;
  uint32_t hash;
};

// Links are entry numbers, 0 meaning none; entries[0] is unused.
struct addrinfo_cache {
  cache_entry entries[ADDRINFO_CACHE_MAX + 1];
  uint8_t capacity;
  uint16_t expiry;
  bool log;
  int32_t csid;
  uint8_t free_head;
  uint8_t valid_head;
  uint8_t valid_tail;
  uint8_t resolving_head;
};

addrinfo_cache g_cache;

// cache_wait_until_entry_resolved on a thread that cannot wait.
constexpr int32_t kWaitRefused = -1;

void note(const char *fmt, ...) {
  if (!g_cache.log) return;
  va_list ap;
  va_start(ap, fmt);
  log_vprint(LOG_LEVEL_INFO, kModule, fmt, ap);
  va_end(ap);
}

uint32_t name_hash(const char *name) {
  uint32_t h = 0;
  for (; *name; ++name) h = h * 29 + (uint32_t)(int32_t)(int8_t)*name;
  return h;
}

uint32_t current_tick() { return (uint32_t)(addrinfo_get_system()->get_msec() / 1024); }

cache_entry *at(uint8_t number) { return number ? &g_cache.entries[number] : nullptr; }

void free_push(cache_entry *e) {
  e->prev = 0;
  e->next = g_cache.free_head;
  g_cache.free_head = e->number;
}

cache_entry *free_pop() {
  cache_entry *e = at(g_cache.free_head);
  if (e) g_cache.free_head = e->next;
  return e;
}

void valid_push_head(cache_entry *e) {
  e->prev = 0;
  e->next = g_cache.valid_head;
  if (e->next) at(e->next)->prev = e->number;
  else g_cache.valid_tail = e->number;
  g_cache.valid_head = e->number;
}

void valid_unlink(cache_entry *e) {
  if (e->prev) at(e->prev)->next = e->next;
  else g_cache.valid_head = e->next;
  if (e->next) at(e->next)->prev = e->prev;
  else g_cache.valid_tail = e->prev;
  e->prev = e->next = 0;
}

void resolving_push_head(cache_entry *e) {
  e->prev = 0;
  e->next = g_cache.resolving_head;
  if (e->next) at(e->next)->prev = e->number;
  g_cache.resolving_head = e->number;
}

void resolving_unlink(cache_entry *e) {
  if (e->prev) at(e->prev)->next = e->next;
  else g_cache.resolving_head = e->next;
  if (e->next) at(e->next)->prev = e->prev;
  e->prev = e->next = 0;
}

bool same_name(const cache_entry *e, const char *name, uint32_t hash) {
  return e->hash == hash && strncmp(e->name, name, ADDRINFO_NAME_SIZE) == 0;
}

bool matches(const cache_entry *e, const cache_key &key) {
  if (key.address) return e->address == *key.address;
  return same_name(e, key.name, key.hash);
}

// A finished entry answers either kind of lookup; one still resolving or
// failed only the kind that made it.
bool state_fits(uint8_t state, const cache_key &key) {
  if (state == STATE_RESOLVED) return true;
  if (state == STATE_FAILED_BY_ADDRESS || state == STATE_RESOLVING_BY_ADDRESS)
    return key.address != nullptr;
  return key.address == nullptr;
}

void copy_answer(const cache_entry *e, uint32_t *address_out, char *name_out, uint32_t size) {
  if (address_out) *address_out = e->address;
  if (name_out && size) std_strlcpy(name_out, e->name, (int32_t)(size < 64 ? size : 64));
}

void drop_valid(cache_entry *e) {
  valid_unlink(e);
  free_push(e);
}

// Resolving under the lock is slow, but expiry is rare.
void expiry_pass(uint32_t now, uint32_t limit) {
  cache_entry *e = at(g_cache.valid_head);
  while (e) {
    cache_entry *next = at(e->next);
    if (e->time + limit < now) {
      uint32_t found = 0;
      if (!addrinfo_resolve_name(e->name, &found)) {
        note("[%02d]: expired, resolve_test(%s) FAILED", e->number, e->name);
        drop_valid(e);
      } else if (found == e->address) {
        note("[%02d]: %s, resolve_test(%s)=%{ip4}/entry=%{ip4}", e->number, "revived", e->name,
             found, e->address);
        e->time = now;
      } else {
        note("[%02d]: %s, resolve_test(%s)=%{ip4}/entry=%{ip4}", e->number, "expired", e->name,
             found, e->address);
        drop_valid(e);
      }
    }
    e = next;
  }
}

cache_entry *find_valid(const cache_key &key) {
  for (cache_entry *e = at(g_cache.valid_head); e; e = at(e->next))
    if (matches(e, key)) return e;
  return nullptr;
}

cache_entry *find_resolving(const cache_key &key) {
  for (cache_entry *e = at(g_cache.resolving_head); e; e = at(e->next))
    if (state_fits(e->state, key) && matches(e, key)) return e;
  return nullptr;
}

void validate(cache_entry *e) {
  e->state = STATE_RESOLVED;
  for (cache_entry *old = at(g_cache.valid_head); old; old = at(old->next)) {
    if (old->address != e->address || !same_name(old, e->name, e->hash)) continue;
    note("[%02d]: redundant [%02d](%s,%{ip4}), invalidated", e->number, old->number, e->name,
         e->address);
    old->time = e->time;
    valid_unlink(old);
    valid_push_head(old);
    free_push(e);
    return;
  }
  note("[%02d]: validated(%s,%{ip4})", e->number, e->name, e->address);
  valid_push_head(e);
}

cache_entry *take_entry() {
  cache_entry *e = free_pop();
  if (e) {
    note("[%02d]: allocate free entry", e->number);
    return e;
  }
  e = at(g_cache.valid_tail);
  if (e) {
    valid_unlink(e);
    note("[%02d]: reuse oldest entry", e->number);
  }
  return e;
}

int32_t resolve_direct(const cache_key &key, uint32_t *address_out, char *name_out,
                       uint32_t name_size, addrinfo_resolver resolver) {
  if (key.address) {
    uint32_t address = *key.address;
    uint32_t size = name_size < ADDRINFO_NAME_SIZE ? name_size : ADDRINFO_NAME_SIZE;
    int32_t ok = resolver(&address, name_out, size);
    if (ok) note("invoke_resolver(%{ip4})=%s", address, name_out);
    else note("invoke_resolver(%{ip4}) FAILED", address);
    return ok;
  }
  uint32_t address = 0;
  int32_t ok = resolver(&address, const_cast<char *>(key.name), 0);
  if (ok) {
    *address_out = address;
    note("invoke_resolver(%s)=%{ip4}", key.name, address);
  } else {
    note("invoke_resolver(%s) FAILED", key.name);
  }
  return ok;
}

void begin_resolving(cache_entry *e, const cache_key &key) {
  if (key.address) {
    note("[%02d]: begin resolving(%{ip4})", e->number, *key.address);
    e->address = *key.address;
    e->name[0] = 0;
    e->hash = 0;
    e->state = STATE_RESOLVING_BY_ADDRESS;
  } else {
    note("[%02d]: begin resolving(%s)", e->number, key.name);
    e->address = 0;
    std_strlcpy(e->name, key.name, (int32_t)ADDRINFO_NAME_SIZE);
    e->hash = key.hash;
    e->state = STATE_RESOLVING_BY_NAME;
  }
  e->waiters = 0;
  resolving_push_head(e);
}

void store_answer(cache_entry *e, const cache_key &key, const uint32_t *address_out,
                  const char *name_out) {
  if (key.address) {
    std_strlcpy(e->name, name_out, (int32_t)ADDRINFO_NAME_SIZE);
    e->hash = name_hash(e->name);
  } else {
    e->address = *address_out;
  }
  e->time = current_tick();
}

void end_resolving(cache_entry *e, const cache_key &key, int32_t ok) {
  if (key.address) note("[%02d]: end resolving(%{ip4})", e->number, *key.address);
  else note("[%02d]: end resolving(%s)", e->number, key.name);
  if (e->waiters) {
    // The waiters finish the entry; the last one out files it.
    if (ok) e->state = STATE_RESOLVED;
    else e->state = key.address ? STATE_FAILED_BY_ADDRESS : STATE_FAILED_BY_NAME;
    kzm_cond_state_broadcast(g_cache.csid);
    return;
  }
  resolving_unlink(e);
  if (ok) validate(e);
  else free_push(e);
}

void note_key(const char *fmt_address, const char *fmt_name, const cache_entry *e,
              const cache_key &key) {
  if (key.address) note(fmt_address, e->number, *key.address);
  else note(fmt_name, e->number, key.name);
}

int32_t cache_wait_until_entry_resolved(cache_entry *e, const cache_key &key,
                                        uint32_t *address_out, char *name_out,
                                        uint32_t name_size) {
  for (;;) {
    switch (e->state) {
      case STATE_RESOLVING_BY_ADDRESS:
      case STATE_RESOLVING_BY_NAME:
        note_key("[%02d]: another thread is resolving(%{ip4})",
                 "[%02d]: another thread is resolving(%s)", e, key);
        ++e->waiters;
        if (kzm_cond_state_wait(g_cache.csid, 0) < 0) {
          --e->waiters;
          return kWaitRefused;
        }
        --e->waiters;
        break;
      case STATE_FAILED_BY_ADDRESS:
      case STATE_FAILED_BY_NAME:
        note_key("[%02d]: another thread failed to resolve(%{ip4})",
                 "[%02d]: another thread failed to resolve(%s)", e, key);
        if (e->waiters == 0) {
          resolving_unlink(e);
          free_push(e);
        }
        return 0;
      case STATE_RESOLVED:
        copy_answer(e, address_out, name_out, name_size);
        note("[%02d]: another thread resolved(%s,%{ip4})", e->number, e->name, e->address);
        if (e->waiters == 0) {
          resolving_unlink(e);
          validate(e);
        }
        return 1;
      default:
        log_assert(SOURCE_FILE, __LINE__, "cache_wait_until_entry_resolved");
    }
  }
}

// Called with the lock held; returns with it released.
int32_t resolve_into_cache(const cache_key &key, uint32_t *address_out, char *name_out,
                           uint32_t name_size, addrinfo_resolver resolver) {
  cache_entry *e = take_entry();
  if (!e) {
    note("cannot find reusable entry, cache abandoned");
    kzm_cond_state_unlock(g_cache.csid);
    return resolve_direct(key, address_out, name_out, name_size, resolver);
  }
  if (name_size > ADDRINFO_NAME_SIZE) name_size = ADDRINFO_NAME_SIZE;
  begin_resolving(e, key);
  kzm_cond_state_unlock(g_cache.csid);
  int32_t ok = resolve_direct(key, address_out, name_out, name_size, resolver);
  kzm_cond_state_lock(g_cache.csid);
  if (ok) store_answer(e, key, address_out, name_out);
  end_resolving(e, key, ok);
  kzm_cond_state_unlock(g_cache.csid);
  return ok;
}

}  // namespace

extern "C" {

int32_t addrinfo_cache_init(uint16_t nr_cache, uint16_t expire, uint8_t log) {
  int32_t csid = kzm_cond_state_create();
  if (csid <= 0) return KZM_ERROR(KZM_EMOD_NET, KZM_SC_NOMEM);
  memset(&g_cache, 0, sizeof g_cache);
  g_cache.csid = csid;
  uint8_t capacity = (uint8_t)nr_cache;
  g_cache.capacity = capacity < ADDRINFO_CACHE_MAX ? capacity : (uint8_t)ADDRINFO_CACHE_MAX;
  g_cache.expiry = expire ? (uint16_t)(((uint32_t)expire * 1000 + 1023) / 1024) : 1;
  g_cache.log = log != 0;
  for (uint8_t n = 1; n <= g_cache.capacity; ++n) {
    g_cache.entries[n].number = n;
    g_cache.entries[n].next = n < g_cache.capacity ? (uint8_t)(n + 1) : 0;
  }
  g_cache.free_head = g_cache.capacity ? 1 : 0;
  return 0;
}

int32_t addrinfo_cache_lookup(int32_t use_cache, const uint32_t *address_key,
                              const char *name_key, uint32_t *address_out, char *name_out,
                              uint32_t name_size, addrinfo_resolver resolver) {
  if (!address_key && !name_key) return 0;
  cache_key key = {address_key, address_key ? nullptr : name_key,
                   address_key || !name_key ? 0 : name_hash(name_key)};
  if (g_cache.capacity == 0) {
    note("cache disabled");
    return resolve_direct(key, address_out, name_out, name_size, resolver);
  }
  // An entry keeps 63 characters: a longer name could never be matched, and
  // its cut copy would answer lookups by address with a wrong name.
  if (key.name && strlen(key.name) >= ADDRINFO_NAME_SIZE)
    return resolve_direct(key, address_out, name_out, name_size, resolver);
  uint32_t now = current_tick();
  kzm_cond_state_lock(g_cache.csid);
  expiry_pass(now, address_key ? 2u * g_cache.expiry : g_cache.expiry);
  cache_entry *e = use_cache ? find_valid(key) : nullptr;
  if (e) {
    copy_answer(e, address_out, name_out, name_size);
    note("[%02d]: cache hit(%s,%{ip4})", e->number, e->name, e->address);
    valid_unlink(e);
    valid_push_head(e);
    kzm_cond_state_unlock(g_cache.csid);
    return 1;
  }
  e = find_resolving(key);
  if (e) {
    int32_t ok = cache_wait_until_entry_resolved(e, key, address_out, name_out, name_size);
    kzm_cond_state_unlock(g_cache.csid);
    if (ok != kWaitRefused) return ok;
    // Only platform threads can wait; others ask the resolver themselves.
    return resolve_direct(key, address_out, name_out, name_size, resolver);
  }
  return resolve_into_cache(key, address_out, name_out, name_size, resolver);
}

}  // extern "C"
