// Global descriptor table: one fixed array carved at boot, a free list, and
// per owner and type a doubly linked list of live entries.
#include <atomic>
#include <new>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "sysdep/sysdep.h"
#include "boot/desc-boot.h"
#include "boot/desc-lookup.h"

namespace {

constexpr const char *kModule = "desc";
constexpr uint32_t kNone = 0xffffffffu;
constexpr uint32_t kIndexMask = kDescIndexMask;
constexpr uint32_t kMaxEntries = kIndexMask + 1;
constexpr uint32_t kTypeShift = 17;
constexpr uint32_t kSequenceShift = 23;
constexpr uint32_t kNrType = 64;
constexpr uint32_t kDying = kDescDying;
constexpr uint64_t kDynamicTypes = ((1ull << 63) - 1) & ~((1ull << 22) - 1);

struct desc_table {
  uint32_t free_head;
  uint32_t heads[KZM_DESC_NR_OWNER][kNrType];
  sysdep_lock lock;
  std::atomic<bool> locking;
  uint32_t owner;
  uint8_t sequence;
  uint64_t free_dtypes;
};

desc_table g_table = {kNone, {}, {}, {false}, 0, 0, 0};

int32_t no_destructor(void *) { return 0; }

// The table lock is a host lock rather than a platform mutex: threads that
// are not registered (a thread attaching itself, semaphore users, foreign
// threads opening files) allocate and free descriptors too, and a platform
// mutex would let them through unlocked. Before the descriptor start there
// is no lock: the boot is single-threaded. The caller unlocks what it took,
// even if start or shutdown ran in between.
bool table_lock() {
  bool locking = g_table.locking.load(std::memory_order_acquire);
  if (locking) sysdep_lock_enter(&g_table.lock);
  return locking;
}

void table_unlock(bool locked) {
  if (locked) sysdep_lock_leave(&g_table.lock);
}

bool is_reserved(uint32_t index) { return index < KZM_DESC_NR_RESERVED; }

uint8_t next_sequence() {
  g_table.sequence = g_table.sequence == 0xff ? 1 : g_table.sequence + 1;
  return g_table.sequence;
}

void link_live(uint32_t index, uint32_t owner, uint32_t type) {
  kzm_desc_entry &e = g_desc_entries.entries[index];
  uint32_t &head = g_table.heads[owner][type];
  e.owner = (uint8_t)owner;
  e.prev = kNone;
  e.next = head;
  if (head != kNone) g_desc_entries.entries[head].prev = index;
  head = index;
}

void unlink_live(uint32_t index, uint32_t type) {
  kzm_desc_entry &e = g_desc_entries.entries[index];
  if (e.prev != kNone)
    g_desc_entries.entries[e.prev].next = e.next;
  else
    g_table.heads[e.owner][type] = e.next;
  if (e.next != kNone) g_desc_entries.entries[e.next].prev = e.prev;
}

// Reserved entries are never handed out, even after their owner frees them.
void push_free(uint32_t index) {
  if (is_reserved(index)) return;
  g_desc_entries.entries[index].next = g_table.free_head;
  g_table.free_head = index;
}

// Detaches the owner's list of one type, marks its entries dying and appends
// it to the chain [head, tail]. Called under the lock.
void collect_dying(uint32_t owner, uint32_t type, uint32_t &head, uint32_t &tail) {
  uint32_t first = g_table.heads[owner][type];
  if (first == kNone) return;
  g_table.heads[owner][type] = kNone;
  uint32_t last = first;
  for (uint32_t i = first; i != kNone; i = g_desc_entries.entries[i].next) {
    kzm_desc_entry &e = g_desc_entries.entries[i];
    e.id.store(e.id.load(std::memory_order_relaxed) | kDying, std::memory_order_release);
    last = i;
  }
  if (tail == kNone)
    head = first;
  else
    g_desc_entries.entries[tail].next = first;
  tail = last;
}

// Runs the destructors of a collected chain outside the lock, then returns
// the entries to the free list in chain order.
void destroy_dying(uint32_t head) {
  for (uint32_t i = head; i != kNone; i = g_desc_entries.entries[i].next) {
    kzm_desc_entry &e = g_desc_entries.entries[i];
    e.destructor(e.object.load(std::memory_order_acquire));
  }
  bool locked = table_lock();
  uint32_t reusable = kNone, *link = &reusable;
  for (uint32_t i = head; i != kNone; i = g_desc_entries.entries[i].next) {
    if (is_reserved(i)) continue;
    *link = i;
    link = &g_desc_entries.entries[i].next;
  }
  *link = g_table.free_head;
  g_table.free_head = reusable;
  table_unlock(locked);
}

void check_owner(uint32_t owner, const char *what) {
  if (owner >= KZM_DESC_NR_OWNER) log_fatal(kModule, "%s: bad pid %d", what, (int)owner);
}

void boot_reserved(uint32_t index, uint32_t type) {
  g_desc_entries.entries[index].id.store(index | type << kTypeShift, std::memory_order_relaxed);
  link_live(index, KZM_DESC_OWNER_SYSTEM, type);
}

}  // namespace

desc_entries g_desc_entries = {nullptr, 0};

extern "C" {

uint32_t kzm_desc_memsize(uint32_t count) {
  return (count + KZM_DESC_NR_RESERVED) * (uint32_t)sizeof(kzm_desc_entry);
}

void *kzm_desc_boot(void *memory, uint32_t count) {
  uint32_t size = count + KZM_DESC_NR_RESERVED;
  if (size > kMaxEntries) log_assert("kzm-desc", __LINE__, "kzm_desc_boot");
  kzm_desc_entry *entries = static_cast<kzm_desc_entry *>(memory);
  for (uint32_t i = 0; i < size; ++i) {
    kzm_desc_entry *e = new (&entries[i]) kzm_desc_entry;
    e->object.store(nullptr, std::memory_order_relaxed);
    e->destructor = no_destructor;
    e->prev = kNone;
    e->next = i + 1 < size ? i + 1 : kNone;
    e->id.store(i, std::memory_order_relaxed);
    e->owner = 0;
  }
  g_desc_entries.entries = entries;
  g_desc_entries.size = size;
  g_table.free_head = size > KZM_DESC_NR_RESERVED ? (uint32_t)KZM_DESC_NR_RESERVED : kNone;
  for (auto &owner_heads : g_table.heads)
    for (uint32_t &head : owner_heads) head = kNone;
  g_table.locking.store(false, std::memory_order_release);
  g_table.owner = KZM_DESC_OWNER_SYSTEM;
  g_table.sequence = 0;
  g_table.free_dtypes = kDynamicTypes;
  boot_reserved(0, KZM_DTYPE_FS);
  boot_reserved(1, KZM_DTYPE_FS);
  boot_reserved(2, KZM_DTYPE_FS);
  boot_reserved(3, KZM_DTYPE_THREAD);
  log_info(kModule, "boot: nr_desc=%u", count);
  return &entries[size];
}

void kzm_desc_start(void) {
  if (sysdep_lock_init(&g_table.lock) != 0) log_fatal(kModule, "start: cannot create mutex");
  g_table.locking.store(true, std::memory_order_release);
}

void kzm_desc_shutdown(void) {
  if (!g_table.locking.exchange(false, std::memory_order_acq_rel))
    log_assert("kzm-desc", __LINE__, "kzm_desc_shutdown");
  sysdep_lock_delete(&g_table.lock);
}

uint32_t kzm_desc_alloc(uint32_t type, kzm_desc_destructor destructor, void *object) {
  if (type == 0 || type >= kNrType) {
    log_warning(kModule, "alloc: bad dtype %u.", type);
    return 0;
  }
  bool locked = table_lock();
  uint32_t index = g_table.free_head;
  if (index == kNone) {
    table_unlock(locked);
    return 0;
  }
  kzm_desc_entry &e = g_desc_entries.entries[index];
  g_table.free_head = e.next;
  uint32_t id = index | type << kTypeShift | (uint32_t)next_sequence() << kSequenceShift;
  e.destructor = destructor ? destructor : no_destructor;
  e.object.store(object, std::memory_order_release);
  link_live(index, g_table.owner, type);
  e.id.store(id, std::memory_order_release);
  table_unlock(locked);
  return id;
}

int32_t kzm_desc_free(uint32_t id) {
  bool locked = table_lock();
  kzm_desc_entry *e = desc_entry_of(id);
  uint32_t current = e ? e->id.load(std::memory_order_relaxed) : kNone;
  if (current != id) {
    table_unlock(locked);
    bool dying = e && current == (id | kDying);
    if (!dying) log_warning(kModule, "free: invalid desc %08x", id);
    return 0;
  }
  void *object = e->object.load(std::memory_order_relaxed);
  kzm_desc_destructor destructor = e->destructor;
  uint32_t index = id & kIndexMask;
  unlink_live(index, KZM_DESC_TYPE(id));
  e->id.store(index, std::memory_order_release);
  push_free(index);
  table_unlock(locked);
  return destructor(object);
}

bool kzm_desc_lookup(uint32_t id, void **object) {
  void *found = nullptr;
  if (!desc_lookup(id, &found)) return false;
  if (object) *object = found;
  return true;
}

bool kzm_desc_call(uint32_t id, kzm_desc_destructor destructor, void *object) {
  bool locked = table_lock();
  kzm_desc_entry *e = desc_entry_of(id);
  bool valid = e && e->id.load(std::memory_order_relaxed) == id;
  if (valid) {
    e->destructor = destructor ? destructor : no_destructor;
    e->object.store(object, std::memory_order_release);
  }
  table_unlock(locked);
  return valid;
}

uint32_t kzm_desc_pid(uint32_t owner) {
  check_owner(owner, "pid");
  bool locked = table_lock();
  uint32_t previous = g_table.owner;
  g_table.owner = owner;
  table_unlock(locked);
  return previous;
}

void kzm_desc_list(uint32_t owner) {
  check_owner(owner, "list");
  uint32_t count = 0;
  for (uint32_t type = 1; type < kNrType; ++type) {
    for (uint32_t i = g_table.heads[owner][type]; i != kNone; i = g_desc_entries.entries[i].next) {
      uint32_t id = g_desc_entries.entries[i].id.load(std::memory_order_acquire) & ~kDying;
      if (KZM_DESC_TYPE(id) == 0) continue;
      log_info(kModule, "found %08x", id);
      ++count;
    }
  }
  log_info(kModule, "found %u desc[s]", count);
}

void kzm_desc_kill(uint32_t owner) {
  check_owner(owner, "kill");
  uint32_t head = kNone, tail = kNone;
  bool locked = table_lock();
  for (uint32_t type = kNrType - 1; type >= 1; --type) collect_dying(owner, type, head, tail);
  table_unlock(locked);
  destroy_dying(head);
}

void kzm_desc_free_by_dtype(uint32_t type) {
  if (type == 0 || type >= kNrType) {
    log_warning(kModule, "desc_free_by_dtype: bad dtype %u.", type);
    return;
  }
  uint32_t head = kNone, tail = kNone;
  bool locked = table_lock();
  collect_dying(g_table.owner, type, head, tail);
  table_unlock(locked);
  destroy_dying(head);
}

int32_t kzm_desc_dtype_alloc(void) {
  bool locked = table_lock();
  uint64_t set = g_table.free_dtypes;
  int32_t type = set ? __builtin_ctzll(set) : -1;
  if (set) g_table.free_dtypes = set & (set - 1);
  table_unlock(locked);
  return type;
}

void kzm_desc_dtype_free(uint32_t type) {
  if (type < KZM_DTYPE_DYNAMIC_FIRST || type > KZM_DTYPE_DYNAMIC_LAST) {
    log_warning(kModule, "dtype_free: %s dtype %u.", type < kNrType ? "reserved" : "bad", type);
    return;
  }
  bool locked = table_lock();
  uint64_t bit = 1ull << type;
  bool was_free = g_table.free_dtypes & bit;
  g_table.free_dtypes |= bit;
  table_unlock(locked);
  if (was_free) log_warning(kModule, "dtype_free: already freed dtype %u.", type);
}

}  // extern "C"
