// Member table storage: up to 16 records in one block of the
// objectProperty pool, more in a heap array grown and trimmed by 16.
#include <string.h>

#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-object.h"

// Keeps an object's member records in an array whose allocator follows from member_count alone: up
// to 16 means a pool block, more means a heap array. Appending and growing get their room through
// resize, trimming gives heap room back, and copying starts a fresh table for another object. A
// record counts as free while its kind is 0. Pointers to records go stale as soon as the table
// moves or shrinks.
static const int32_t kStep = IXA_MEMBERS_PER_BLOCK;

static void init_free(ixa_member *m, int32_t count) {
  memset(m, 0, sizeof *m * (size_t)count);
  for (int32_t i = 0; i < count; i++) m[i].member_flags = IXA_MEMBER_FREE_FLAGS;
}

// Rounds up to whole steps of 16: 0 stays 0, 1 gives 16, 17 gives 32.
static int32_t storage_of(int32_t count) { return (count + kStep - 1) / kStep * kStep; }

static ixa_member *pool_block_take(void) {
  return (ixa_member *)ixa_allocator_alloc(&ixa_allocators[IXA_POOL_OBJECT_PROPERTY]);
}

static void pool_block_return(ixa_member *block) {
  ixa_allocator_free(&ixa_allocators[IXA_POOL_OBJECT_PROPERTY], block);
}

static void free_storage(ixa_member *records, int32_t count) {
  if (!records) return;
  if (storage_of(count) <= kStep) pool_block_return(records);
  else ixa_free(records);
}

// Storage for `capacity` records keeping the first `keep`; false when the
// heap refuses.
static bool resize(ixa_object *o, int32_t capacity, int32_t keep) {
  int32_t old = storage_of(o->member_count);
  if (capacity <= kStep) {
    if (!o->members) o->members = pool_block_take();
    return o->members != nullptr;
  }
  ixa_member *records;
  if (old > kStep) {
    records = (ixa_member *)ixa_realloc(o->members, (int32_t)(sizeof(ixa_member) * capacity));
  } else {
    records = (ixa_member *)ixa_alloc((int32_t)(sizeof(ixa_member) * capacity));
    // The pool block goes back only once the heap array holds the kept records. If the allocation
    // fails, o->members is untouched and the old table stays valid.
    if (records && o->members) {
      memcpy(records, o->members, sizeof(ixa_member) * (size_t)keep);
      pool_block_return(o->members);
    }
  }
  if (!records) return false;
  o->members = records;
  return true;
}

// The record comes back still marked free, so the caller must set its kind before the next append,
// which would otherwise return the same record.
ixa_member *ixa_member_table_append(ixa_object *o) {
  for (int32_t i = 0; i < o->member_count; i++)
    if (o->members[i].kind == IXA_KIND_FREE) return &o->members[i];
  // A multiple of 16 means no room is left: at 0 a pool block is taken, at 16 the records move to
  // a heap array of 32.
  if (o->member_count % kStep == 0 && !resize(o, o->member_count + kStep, o->member_count))
    return nullptr;
  ixa_member *m = &o->members[o->member_count++];
  init_free(m, 1);
  return m;
}

void ixa_member_table_grow_to(ixa_object *o, int32_t index) {
  if (o->member_count > index) return;
  // The smallest multiple of 16 above index: 15 gives 16, 16 gives 32.
  int32_t capacity = (index + kStep) & ~(kStep - 1);
  if (capacity != storage_of(o->member_count) || !o->members)
    if (!resize(o, capacity, o->member_count)) return;
  init_free(&o->members[o->member_count], index + 1 - o->member_count);
  o->member_count = (int16_t)(index + 1);
}

void ixa_member_table_trim(ixa_object *o) {
  if (o->member_count <= kStep) return;
  int32_t last = o->member_count - 1;
  while (last >= 0 && o->members[last].kind == IXA_KIND_FREE) last--;
  if (last < 0) {
    ixa_free(o->members);
    o->members = nullptr;
    o->member_count = 0;
    return;
  }
  // Never goes below 17, because free_storage would take a heap array with a count of 16 or less
  // for a pool block.
  int32_t count = last + 1 > kStep + 1 ? last + 1 : kStep + 1;
  // One step less than the present storage: with 40 records and the last used one at 20, kept is
  // 32, count is 21 and the array shrinks from 48 to 32.
  int32_t kept = (o->member_count - 1) & ~(kStep - 1);
  if (kept < storage_of(count)) return;
  auto *records = (ixa_member *)ixa_realloc(o->members, (int32_t)(sizeof(ixa_member) * kept));
  if (!records) return;
  o->members = records;
  o->member_count = (int16_t)count;
}

void ixa_member_table_release(ixa_object *o) {
  for (int32_t i = 0; i < o->member_count; i++)
    if (o->members[i].kind != IXA_KIND_FREE) ixa_member_release(&o->members[i]);
  ixa_member_table_free_storage(o);
}

void ixa_member_table_free_storage(ixa_object *o) {
  // Must run before the count is cleared, since the count picks the allocator.
  free_storage(o->members, o->member_count);
  o->members = nullptr;
  o->member_count = 0;
}

void ixa_member_table_copy(ixa_object *dst, const ixa_member *records, int32_t count) {
  // After ixa_object_work_copy these fields still point at the source's table, which resize would
  // otherwise take for dst's own.
  dst->members = nullptr;
  dst->member_count = 0;
  if (count <= 0 || !resize(dst, storage_of(count), 0)) return;
  init_free(dst->members, count);
  dst->member_count = (int16_t)count;
  for (int32_t i = 0; i < count; i++)
    if (records[i].kind != IXA_KIND_FREE)
      ixa_object_copy_member(&dst->members[i], const_cast<ixa_member *>(&records[i]), IXA_COPY_CLONE);
}
