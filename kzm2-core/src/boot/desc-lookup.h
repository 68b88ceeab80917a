/* The descriptor table's entries, for the lookup that every lock, unlock
 * and wait of the thread layer makes: inline there, as a call costs about
 * as much as the rest of an uncontended lock. */
#ifndef KZM_PRIVATE_DESC_LOOKUP_H
#define KZM_PRIVATE_DESC_LOOKUP_H

#include <atomic>
#include <cstdint>

#include "kzm-desc.h"

struct kzm_desc_entry {
  std::atomic<void *> object;
  kzm_desc_destructor destructor;
  uint32_t prev;
  uint32_t next;
  std::atomic<uint32_t> id;
  uint8_t owner;
};

struct desc_entries {
  kzm_desc_entry *entries;
  uint32_t size;
};

extern desc_entries g_desc_entries;

/* Ids never use bit 31; on an entry it marks "dying" (destroyed by a kill
 * and not yet reused), so one comparison rejects both stale and dying ids. */
constexpr uint32_t kDescDying = 0x80000000u;
constexpr uint32_t kDescIndexMask = 0x1ffffu;

/* The entry an id names, or null when the id cannot be valid (bit 31 set,
 * type 0 as in a free entry's bare index, index beyond the table). */
inline kzm_desc_entry *desc_entry_of(uint32_t id) {
  if ((id & kDescDying) || KZM_DESC_TYPE(id) == 0) return nullptr;
  uint32_t index = id & kDescIndexMask;
  return index < g_desc_entries.size ? &g_desc_entries.entries[index] : nullptr;
}

/* Lock-free: the id is read before and after the object, so a free or
 * reuse in between (both retire the id before anything else) is seen. */
inline bool desc_lookup(uint32_t id, void **object) {
  kzm_desc_entry *e = desc_entry_of(id);
  if (!e || e->id.load(std::memory_order_acquire) != id) return false;
  void *found = e->object.load(std::memory_order_acquire);
  if (e->id.load(std::memory_order_acquire) != id) return false;
  *object = found;
  return true;
}

#endif
