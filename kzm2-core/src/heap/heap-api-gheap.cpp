// Heaps with hook chains: every allocation, free and control command runs
// along an ordered chain of nodes that lock, clear, count and trace around
// the base allocator. Size-class heaps over caller memory are made here.
#include <cstring>

#include "kzm-error.h"
#include "kzm-thread.h"
#include "heap/heap.h"
#include "sysdep/sysdep.h"
#include "thread/thread.h"
#include "thread/thread-boot.h"

namespace {

const int32_t kTooFewBlock = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_TOO_FEW_BLOCK);
// Status for a block the base does not own; base_free compares against it to decide whether the
// fallback gets the block.
const int32_t kInvalid = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_INVALID);
const int32_t kOther = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_OTHER);

// A higher priority sits nearer the sentinel and wraps the ones below it. A request thus enters
// lock, debug, zero and base, then stat and trace, and returns the same way.
enum : uint16_t {
  kPriorityLock = 65000,
  kPriorityDebug = 60000,
  kPriorityZero = 35000,
  kPriorityBase = 32768,
  kPriorityStat = 31000,
  kPriorityTrace = 10000
};

// The cast holds because the hook is at the start of the node. Statistics nodes are passed through
// the same cast, so their head must match too.
kzm_gheap *heap_of(kzm_heap_hook *node) { return ((heap_node_ref *)node)->heap; }
kzm_heap_alloc_req *alloc_req(void *request) { return (kzm_heap_alloc_req *)request; }
kzm_heap_free_req *free_req(void *request) { return (kzm_heap_free_req *)request; }
kzm_heap_ctl_req *ctl_req(void *request) { return (kzm_heap_ctl_req *)request; }

// Ends a chain: the last node passes to the sentinel, whose step does nothing.
void op_nothing(kzm_heap_hook *, void *) {}
void fini_nothing(kzm_heap_hook *) {}

void sentinel_init(kzm_heap_hook *sentinel) {
  // An empty chain is a ring of one. The sentinel stays enabled, which is what stops the search
  // for an enabled node in kzm_heap_hook_pass.
  sentinel->next = sentinel;
  sentinel->op = op_nothing;
  sentinel->fini = fini_nothing;
  sentinel->priority = 0;
  sentinel->enabled = 1;
}

void node_init(heap_node_ref *node, kzm_gheap *heap, kzm_heap_hook_op op, uint16_t priority,
               kzm_heap_hook_fini fini = fini_nothing) {
  // A null next means "not linked"; node_switch and node_runs both rely on it.
  node->hook.next = nullptr;
  node->hook.op = op;
  node->hook.fini = fini;
  node->hook.priority = priority;
  node->hook.enabled = 1;
  node->heap = heap;
}

void node_switch(heap_node_ref *node, void *on) {
  // A node that was left out of its chain when the heap was built cannot be switched on later.
  // Switching leaves the links alone, so a thread walking the chain still finds its way.
  if (node->hook.next)
    __atomic_store_n(&node->hook.enabled, (uint8_t)(on != nullptr), __ATOMIC_RELAXED);
}

// Linked and switched on: the node's step runs.
bool node_runs(const kzm_heap_hook *node) {
  return node->next && __atomic_load_n(&node->enabled, __ATOMIC_RELAXED);
}

// ---- exclusive lock ----

void op_lock(kzm_heap_hook *node, void *request) {
  kzm_gheap *heap = heap_of(node);
  heap_lock_enter(&heap->lock);
  // The rest of the chain runs inside the lock. It may call back into the same heap, as
  // clear_freed does, and then takes the lock a second time.
  kzm_heap_hook_pass(node, request);
  heap_lock_leave(&heap->lock);
}

// Given to the alloc node alone, because three nodes share this one lock and it must be deleted
// once.
void fini_lock(kzm_heap_hook *node) { heap_lock_delete(&heap_of(node)->lock); }

// ---- debug trace ----

void op_debug_alloc(kzm_heap_hook *node, void *request) {
  kzm_heap_hook_pass(node, request);
  kzm_heap_alloc_req *r = alloc_req(request);
  // Calls made without a tag are not logged, even while the node is on.
  if (!r->tag) return;
  uint32_t tid = (uint32_t)kzm_thread_caller_id();
  if (r->old)
    log_misc("detect-mem", "0x%08x,%p: realloc(%p,%d): %s:%d: %s", tid, r->result, r->old,
             (int)r->size, r->file, r->line, r->info);
  else
    log_misc("detect-mem", "0x%08x,%p: malloc(%d): %s:%d: %s", tid, r->result, (int)r->size,
             r->file, r->line, r->info);
}

void op_debug_free(kzm_heap_hook *node, void *request) {
  // The line is written before the block is freed; afterwards another thread could already have
  // received the same address.
  kzm_heap_free_req *r = free_req(request);
  if (r->tag)
    log_misc("detect-mem", "0x%08x,%p: free: %s:%d: %s", (uint32_t)kzm_thread_caller_id(), r->block,
             r->file, r->line, r->info);
  kzm_heap_hook_pass(node, request);
}

// ---- zero-fill and clear-on-free ----

void zero16(char *at) { std::memset(at, 0, 16); }

// Most blocks are small: up to 128 bytes they are cleared inline, from both
// ends in 16-byte stores that may overlap, without memset's call and its
// choice by size.
[[gnu::always_inline]] inline void zero_fill(void *block, uint32_t size) {
  char *p = (char *)block;
  // Below 16 bytes a 16-byte store would run past the block.
  if (size < 16 || size > 128) {
    std::memset(p, 0, size);
    return;
  }
  // These two stores cover any size from 16 to 32. For 40 bytes the next two are added, so stores
  // at 0, 8, 16 and 24 leave no gap.
  zero16(p);
  zero16(p + size - 16);
  if (size <= 32) return;
  zero16(p + 16);
  zero16(p + size - 32);
  if (size <= 64) return;
  // Four stores now cover 64 bytes from each end, enough for 128. For 100 bytes they clear 0 to 63
  // and 36 to 99.
  zero16(p + 32);
  zero16(p + 48);
  zero16(p + size - 64);
  zero16(p + size - 48);
}

void zero_fresh(const kzm_heap_alloc_req *r) {
  // A reallocated block keeps its contents, so only new blocks are cleared. The granted size is
  // used, so bytes beyond the request are zero as well.
  if (r->result && !r->old) zero_fill(r->result, r->result_size);
}

void op_zero_alloc(kzm_heap_hook *node, void *request) {
  kzm_heap_hook_pass(node, request);
  zero_fresh(alloc_req(request));
}

// Asks the heap itself: a block of another heap must not be cleared.
void clear_freed(kzm_gheap *heap, const kzm_heap_free_req *r) {
  if (r->block) {
    // This runs the control chain from within a free, which in an exclusive heap enters the lock
    // again. A size of zero or less means nothing is cleared.
    int32_t size = kzm_gheap_run_ctl(heap, KZM_HEAP_CTL_GET_SIZE, r->block);
    if (size > 0) std::memset(r->block, 0, (size_t)size);
  }
}

void op_clear_free(kzm_heap_hook *node, void *request) {
  // Clearing must come before the base frees the block, as the memory may be reused right after.
  clear_freed(heap_of(node), free_req(request));
  kzm_heap_hook_pass(node, request);
}

// ---- statistics ----

void stat_lock(heap_stat_data *s) {
  uint32_t tries = 0;
  while (__atomic_exchange_n(&s->lock, 1u, __ATOMIC_ACQUIRE) != 0) {
    // With spin at 0, every failed try sleeps at once; with 10, every tenth does.
    if (++tries >= s->spin) {
      sysdep_thread_sleep(0);
      tries = 0;
    }
  }
}

void stat_unlock(heap_stat_data *s) { __atomic_store_n(&s->lock, 0u, __ATOMIC_RELEASE); }

heap_stat_data *stat_of(kzm_heap_hook *node) { return ((heap_stat_node *)node)->data; }

// Only the slot's own thread writes it, so a plain load and store count
// (atomic only so that a query may read them at any time).
void stat_bump(uint32_t *count) {
  __atomic_store_n(count, __atomic_load_n(count, __ATOMIC_RELAXED) + 1, __ATOMIC_RELAXED);
}

void stat_count(heap_stat_data *s, int32_t thread_slot, bool alloc, bool free) {
  // Callers without a slot, and slots beyond the table, share the heap-wide counters, which need a
  // real atomic add because several threads may write them.
  if (thread_slot >= 0 && (uint32_t)thread_slot < s->nr_slot) {
    heap_stat_slot *mine = &s->slots[thread_slot];
    if (alloc) stat_bump(&mine->nr_alloc);
    if (free) stat_bump(&mine->nr_free);
    return;
  }
  if (alloc) __atomic_fetch_add(&s->nr_alloc, 1u, __ATOMIC_RELAXED);
  if (free) __atomic_fetch_add(&s->nr_free, 1u, __ATOMIC_RELAXED);
}

// The lock is taken only for a request larger than any seen so far.
void stat_max_request(heap_stat_data *s, uint32_t size) {
  if (size <= __atomic_load_n(&s->max_request, __ATOMIC_RELAXED)) return;
  stat_lock(s);
  // Compared again because another thread may have stored a larger size while this one waited for
  // the lock.
  if (size > s->max_request) __atomic_store_n(&s->max_request, size, __ATOMIC_RELAXED);
  stat_unlock(s);
}

void stat_alloc_done(heap_stat_data *s, const kzm_heap_alloc_req *r) {
  if (!r->result) return;
  // A successful reallocation counts as one allocation and one free, so the difference of the two
  // counts stays the same.
  stat_count(s, r->thread_slot, true, r->old != nullptr);
  stat_max_request(s, r->size);
}

void stat_free_done(heap_stat_data *s, const kzm_heap_free_req *r) {
  // A block the base did not own keeps its negative status here, even when the fallback took it,
  // and so is not counted as a free.
  if (r->status < 0 || !r->block) return;
  stat_count(s, r->thread_slot, false, true);
}

void op_stat_alloc(kzm_heap_hook *node, void *request) {
  // The base sits above this node and has already filled in the result when the step is reached.
  kzm_heap_hook_pass(node, request);
  stat_alloc_done(stat_of(node), alloc_req(request));
}

void op_stat_free(kzm_heap_hook *node, void *request) {
  kzm_heap_hook_pass(node, request);
  stat_free_done(stat_of(node), free_req(request));
}

struct stat_totals {
  uint32_t nr_alloc;
  uint32_t nr_free;
};

// Counts since the heap was built; unsigned wrap-around keeps differences right.
stat_totals stat_sum(const heap_stat_data *s) {
  stat_totals t = {__atomic_load_n(&s->nr_alloc, __ATOMIC_RELAXED),
                   __atomic_load_n(&s->nr_free, __ATOMIC_RELAXED)};
  for (uint32_t i = 0; i < s->nr_slot; ++i) {
    t.nr_alloc += __atomic_load_n(&s->slots[i].nr_alloc, __ATOMIC_RELAXED);
    t.nr_free += __atomic_load_n(&s->slots[i].nr_free, __ATOMIC_RELAXED);
  }
  return t;
}

// Lock held (or the heap not yet published).
void stat_reset(heap_stat_data *s) {
  // The highest value, so that the first query's largest free block replaces it.
  s->min_largest = 0xffffffff;
  __atomic_store_n(&s->max_request, 0u, __ATOMIC_RELAXED);
  // The counters are not set to zero: a slot's owner may be between its load and its store and
  // would write the old count back. The present totals are kept as a baseline instead.
  stat_totals t = stat_sum(s);
  s->reset_alloc = t.nr_alloc;
  s->reset_free = t.nr_free;
}

void op_stat_ctl(kzm_heap_hook *node, void *request) {
  kzm_heap_hook_pass(node, request);
  kzm_heap_ctl_req *r = ctl_req(request);
  heap_stat_data *s = stat_of(node);
  if (r->command == KZM_HEAP_CTL_RESET_STAT) {
    stat_lock(s);
    stat_reset(s);
    stat_unlock(s);
  } else if (r->command == KZM_HEAP_CTL_GET_STAT && r->arg) {
    kzm_heap_stat *out = (kzm_heap_stat *)r->arg;
    stat_lock(s);
    // The minimum is sampled at queries, so a dip between two of them goes unseen. largest_free
    // was filled by the base, which runs earlier in the chain.
    if (out->largest_free < s->min_largest) s->min_largest = out->largest_free;
    out->min_largest = s->min_largest;
    stat_totals t = stat_sum(s);
    // A count that wrapped since the reset still comes out right: 0x10 - 0xfffffff0 is 0x20.
    out->nr_alloc = t.nr_alloc - s->reset_alloc;
    out->nr_free = t.nr_free - s->reset_free;
    out->max_request = s->max_request;
    stat_unlock(s);
  }
}

// ---- trace log ----

void op_trace_alloc(kzm_heap_hook *node, void *request) {
  kzm_heap_hook_pass(node, request);
  kzm_heap_alloc_req *r = alloc_req(request);
  if (r->old)
    log_info("gheap", "realloc(%p,%u)=(%p,%u)", r->old, r->size, r->result, r->result_size);
  else log_info("gheap", "alloc(%u)=(%p,%u)", r->size, r->result, r->result_size);
}

void op_trace_free(kzm_heap_hook *node, void *request) {
  kzm_heap_hook_pass(node, request);
  kzm_heap_free_req *r = free_req(request);
  log_info("gheap", "free(%p,%u)=%08x", r->block, (uint32_t)r->final_status, (uint32_t)r->status);
}

// ---- size-class base ----

heap_gheap_base *size_class_base(kzm_gheap *heap) { return (heap_gheap_base *)heap->base; }
heap_gheap_base *base_of(kzm_heap_hook *node) { return size_class_base(heap_of(node)); }

// The cache is the caller's alone only under a registered slot: callers
// without one share slot 0 while the thread layer is down. A binned block
// holds its bin's link, so no block is binned while frees must clear.
// This and the base steps are inline, in the chain's nodes and in the
// direct run: their calls were a tenth of a binned block's allocation
// and free.
[[gnu::always_inline]] inline mm_caller caller_of(kzm_gheap *heap, int32_t thread_slot) {
  heap_gheap_base *base = size_class_base(heap);
  // A thread without a slot gets -1 while the thread pool exists. It then has no cache: allocation
  // leaves the result to the fallback, and free reports kOther.
  int32_t s = kzm_heap_caller_slot(thread_slot);
  if (s < 0 || (uint32_t)s > base->last_cache) return {0, nullptr, 0};
  bool own = thread_slot >= 0 && !node_runs(&heap->clear_free.hook);
  return {(uint32_t)s, &base->caches[s], (uint8_t)own};
}

// The granted size goes through a local: the request record stays out of
// memory in the direct run.
[[gnu::always_inline]] inline void base_alloc(kzm_gheap *heap, kzm_heap_alloc_req *r) {
  heap_gheap_base *base = size_class_base(heap);
  mm_caller caller = caller_of(heap, r->thread_slot);
  // Passed by address: it holds the requested size going in and the granted size coming out.
  uint32_t granted = r->size;
  if (caller.cache && !r->old)
    r->result = memory_manager_alloc_aligned(base->mm, &caller, &granted, r->align);
  else if (caller.cache)
    r->result = memory_manager_realloc(base->mm, &caller, r->old, &granted, r->align);
  r->result_size = granted;
  const kzm_heap_fallback *fb = base->fallback;
  // The fallback serves new blocks only; a failed reallocation returns null. It is given the plain
  // size, without the alignment, and that size is reported as granted.
  if (!r->result && !r->old && fb && fb->alloc) {
    r->result = fb->alloc(fb->user, r->size);
    if (r->result) r->result_size = r->size;
  }
}

void op_base_alloc(kzm_heap_hook *node, void *request) {
  // The base acts before passing on, so that the nodes below it, statistics and trace, see the
  // finished result.
  base_alloc(heap_of(node), alloc_req(request));
  kzm_heap_hook_pass(node, request);
}

[[gnu::always_inline]] inline void base_free(kzm_gheap *heap, kzm_heap_free_req *r) {
  heap_gheap_base *base = size_class_base(heap);
  mm_caller caller = caller_of(heap, r->thread_slot);
  if (!caller.cache) {
    r->status = r->final_status = kOther;
  } else {
    int64_t freed = memory_manager_free(base->mm, &caller, r->block);
    // A negative result carries the status in its upper 32 bits; the shift brings it down. Any
    // other result counts as success.
    r->status = r->final_status = freed < 0 ? (int32_t)(freed >> 32) : 0;
    // The block is not from this heap, so the fallback may free it. Only final_status becomes 0;
    // status keeps kInvalid, and that is what the caller of the free gets.
    if (r->status == kInvalid) {
      const kzm_heap_fallback *fb = base->fallback;
      if (fb && fb->free) fb->free(fb->user, r->block);
      r->final_status = 0;
    }
  }
}

void op_base_free(kzm_heap_hook *node, void *request) {
  base_free(heap_of(node), free_req(request));
  kzm_heap_hook_pass(node, request);
}

void op_base_ctl(kzm_heap_hook *node, void *request) {
  kzm_heap_ctl_req *r = ctl_req(request);
  heap_gheap_base *base = base_of(node);
  if (r->command == KZM_HEAP_CTL_GET_STAT && r->arg) {
    uint64_t free = 0, largest = 0;
    uint32_t pages = 0;
    memory_manager_stat(base->mm, &free, &largest, &pages);
    kzm_heap_stat *out = (kzm_heap_stat *)r->arg;
    out->total = (uint32_t)((uint64_t)pages * MM_PAGE_SIZE);
    out->free = (uint32_t)free;
    out->largest_free = (uint32_t)largest;
  } else if (r->command == KZM_HEAP_CTL_GET_SIZE) {
    r->result = (int32_t)memory_manager_block_size(base->mm, r->arg);
  } else if (r->command == KZM_HEAP_CTL_FLUSH) {
    // Control requests carry no thread slot, so it is looked up here. A caller without a cache has
    // nothing to flush.
    mm_caller caller = caller_of(heap_of(node), thread_caller_slot());
    if (caller.cache) memory_manager_flush(base->mm, &caller);
  } else if (r->command == KZM_HEAP_CTL_DUMP) {
    memory_manager_dump(base->mm, nullptr);
  }
  // Passed on last, since the statistics node reads the largest_free written above.
  kzm_heap_hook_pass(node, request);
}

uintptr_t align8(uintptr_t address) { return (address + 7) & ~(uintptr_t)7; }

int32_t size_class_base_init(kzm_gheap *heap, const kzm_heap_config *config, uintptr_t start,
                             uintptr_t end) {
  // Widened to 64 bits before adding, so that a large slot count cannot wrap and make the size
  // check pass.
  uint64_t nr_cache = (uint64_t)config->nr_slot_base + 2;
  uintptr_t at = align8(start);
  uint64_t need = sizeof(heap_gheap_base) + nr_cache * sizeof(mm_cache);
  // The first test guards the subtraction in the second, which would wrap if the aligned start lay
  // past the end.
  if (at > end || need > end - at) return kTooFewBlock;
  heap_gheap_base *base = (heap_gheap_base *)at;
  base->area = (void *)start;
  base->last_cache = (uint32_t)(nr_cache - 1);
  base->fallback = config->fallback;
  for (uint64_t i = 0; i < nr_cache; ++i) memory_manager_cache_init(&base->caches[i]);
  // The memory manager gets everything behind the caches, up to the end of the caller's memory.
  base->mm = memory_manager_create((void *)(at + need), end - at - need);
  if (!base->mm) return kTooFewBlock;
  heap->base = base;
  // The nodes are prepared here but linked by kzm_gheap_build, after this function has succeeded.
  node_init(&heap->base_alloc, heap, op_base_alloc, kPriorityBase);
  node_init(&heap->base_free, heap, op_base_free, kPriorityBase);
  node_init(&heap->base_ctl, heap, op_base_ctl, kPriorityBase);
  return 0;
}

void link3(kzm_gheap *heap, heap_node_ref *a, heap_node_ref *f, heap_node_ref *c) {
  kzm_heap_hook_link(&heap->alloc_chain, &a->hook);
  kzm_heap_hook_link(&heap->free_chain, &f->hook);
  kzm_heap_hook_link(&heap->ctl_chain, &c->hook);
}

int32_t link_exclusive(kzm_gheap *heap, const kzm_heap_config *config) {
  // With fewer than two processors the heap becomes exclusive even if the configuration does not
  // ask for it.
  heap->exclusive = config->force_exclusive || kzm_sysdep_get_nr_cpu() < 2;
  if (!heap->exclusive) return 0;
  // The lock must exist before its nodes are linked. If it fails, no node with fini_lock is in a
  // chain, so finishing the heap leaves the lock alone.
  if (heap_lock_init(&heap->lock) != 0) return kOther;
  node_init(&heap->lock_alloc, heap, op_lock, kPriorityLock, fini_lock);
  node_init(&heap->lock_free, heap, op_lock, kPriorityLock);
  node_init(&heap->lock_ctl, heap, op_lock, kPriorityLock);
  link3(heap, &heap->lock_alloc, &heap->lock_free, &heap->lock_ctl);
  return 0;
}

void stat_node_init(heap_stat_node *node, kzm_gheap *heap, kzm_heap_hook_op op) {
  node_init((heap_node_ref *)node, heap, op, kPriorityStat);
  node->data = &heap->stat;
}

// One counting slot per heap slot, right after the control block.
bool carve_stat_slots(kzm_gheap *heap, const kzm_heap_config *config, uintptr_t *rest,
                      uintptr_t end) {
  // The same count as the base's caches, so each slot that has a cache also has counters of its
  // own.
  uint64_t count = (uint64_t)config->nr_slot_base + 2;
  uint64_t bytes = count * sizeof(heap_stat_slot);
  if (*rest > end || bytes > end - *rest) return false;
  heap->stat.slots = (heap_stat_slot *)*rest;
  heap->stat.nr_slot = (uint32_t)count;
  std::memset(heap->stat.slots, 0, (size_t)bytes);
  *rest = align8(*rest + bytes);
  return true;
}

void link_standard_nodes(kzm_gheap *heap, const kzm_heap_config *config) {
  heap->stat.spin = kzm_sysdep_get_nr_cpu() < 2 ? 0 : 10;
  // No lock is needed, as no other thread knows the heap yet. Without statistics nr_slot is 0, and
  // the sum does not touch the missing slot table.
  stat_reset(&heap->stat);
  stat_node_init(&heap->stat_alloc, heap, op_stat_alloc);
  stat_node_init(&heap->stat_free, heap, op_stat_free);
  stat_node_init(&heap->stat_ctl, heap, op_stat_ctl);
  if (config->enable_stat)
    link3(heap, (heap_node_ref *)&heap->stat_alloc, (heap_node_ref *)&heap->stat_free,
          (heap_node_ref *)&heap->stat_ctl);
  // Nodes are prepared even when they stay unlinked: their null next makes later switch commands
  // pass over them. The order of linking is free, since the priorities set the place.
  node_init(&heap->zero_alloc, heap, op_zero_alloc, kPriorityZero);
  node_init(&heap->clear_free, heap, op_clear_free, kPriorityZero);
  if (config->alloc_clean) kzm_heap_hook_link(&heap->alloc_chain, &heap->zero_alloc.hook);
  if (config->free_clean) kzm_heap_hook_link(&heap->free_chain, &heap->clear_free.hook);
  node_init(&heap->trace_alloc, heap, op_trace_alloc, kPriorityTrace);
  node_init(&heap->trace_free, heap, op_trace_free, kPriorityTrace);
  if (config->verbose) {
    kzm_heap_hook_link(&heap->alloc_chain, &heap->trace_alloc.hook);
    kzm_heap_hook_link(&heap->free_chain, &heap->trace_free.hook);
  }
  node_init(&heap->debug_alloc, heap, op_debug_alloc, kPriorityDebug);
  node_init(&heap->debug_free, heap, op_debug_free, kPriorityDebug);
  if (config->debug) {
    kzm_heap_hook_link(&heap->alloc_chain, &heap->debug_alloc.hook);
    kzm_heap_hook_link(&heap->free_chain, &heap->debug_free.hook);
  }
}

// A size-class heap without trace and debug nodes runs its chains' steps in
// their order directly: the exclusive lock around the zero-fill or clearing,
// the base and the count.
bool runs_direct(const kzm_heap_config *config, uint8_t type) {
  // Heaps of type 0 have another base, and the direct runs call the size-class base by name, so
  // those heaps must use the chains.
  return type && !config->verbose && !config->debug;
}

// The direct runs' records never leave them, so that they live in registers;
// the chains' records are built apart, in runs of their own.
void *run_alloc_direct(kzm_gheap *heap, void *old, uint32_t size, uint32_t align,
                       int32_t thread_slot) {
  kzm_heap_alloc_req r = {nullptr, nullptr, nullptr, 0, old, size, align, nullptr, 0, thread_slot};
  if (heap->exclusive) heap_lock_enter(&heap->lock);
  base_alloc(heap, &r);
  // Counting comes before clearing, as in the chain: there the base passes to the statistics node,
  // and the zero node acts when the call returns to it.
  if (node_runs(&heap->stat_alloc.hook)) stat_alloc_done(&heap->stat, &r);
  if (node_runs(&heap->zero_alloc.hook)) zero_fresh(&r);
  if (heap->exclusive) heap_lock_leave(&heap->lock);
  return r.result;
}

int32_t run_free_direct(kzm_gheap *heap, void *block, int32_t thread_slot) {
  kzm_heap_free_req r = {nullptr, nullptr, nullptr, 0, block, 0, 0, thread_slot};
  if (heap->exclusive) heap_lock_enter(&heap->lock);
  // Still ahead of base_free, for once freed the block may hold other data. The size query inside
  // re-enters the exclusive lock.
  if (node_runs(&heap->clear_free.hook)) clear_freed(heap, &r);
  base_free(heap, &r);
  if (node_runs(&heap->stat_free.hook)) stat_free_done(&heap->stat, &r);
  if (heap->exclusive) heap_lock_leave(&heap->lock);
  return r.status;
}

[[gnu::noinline]] void *run_alloc_chain(kzm_gheap *heap, kzm_heap_alloc_req r) {
  kzm_heap_hook_pass(&heap->alloc_chain, &r);
  return r.result;
}

[[gnu::noinline]] int32_t run_free_chain(kzm_gheap *heap, kzm_heap_free_req r) {
  kzm_heap_hook_pass(&heap->free_chain, &r);
  return r.status;
}

void finish_chain(kzm_heap_hook *sentinel) {
  // The nodes stay linked and lie inside the heap, so the caller's memory must remain readable
  // until all three chains are done.
  for (kzm_heap_hook *node = sentinel->next; node != sentinel; node = node->next) node->fini(node);
}

// Switches of commands 2 and 4 to 6, before the chain runs.
void apply_switch(kzm_gheap *heap, uint32_t command, void *arg) {
  switch (command) {
    // No command turns statistics on again. With the control node off as well, later queries get
    // sizes from the base and zeros for the counts.
    case KZM_HEAP_CTL_STOP_STAT:
      node_switch((heap_node_ref *)&heap->stat_alloc, nullptr);
      node_switch((heap_node_ref *)&heap->stat_free, nullptr);
      node_switch((heap_node_ref *)&heap->stat_ctl, nullptr);
      break;
    case KZM_HEAP_CTL_FREE_CLEAN:
      // The argument is a flag in pointer form: null switches off, any other value on.
      node_switch(&heap->clear_free, arg);
      break;
    case KZM_HEAP_CTL_VERBOSE:
      node_switch(&heap->trace_alloc, arg);
      node_switch(&heap->trace_free, arg);
      break;
    case KZM_HEAP_CTL_DEBUG:
      node_switch(&heap->debug_alloc, arg);
      node_switch(&heap->debug_free, arg);
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" {

void kzm_heap_hook_pass(kzm_heap_hook *node, void *request) {
  // Starts at the node after the given one, so passing the sentinel itself begins the chain.
  // Disabled nodes are skipped, not unlinked.
  kzm_heap_hook *next = node->next;
  while (!__atomic_load_n(&next->enabled, __ATOMIC_RELAXED)) next = next->next;
  next->op(next, request);
}

void kzm_heap_hook_link(kzm_heap_hook *sentinel, kzm_heap_hook *node) {
  // Keeps the ring in falling priority: 35000 goes between 65000 and 32768. A node of equal
  // priority goes in front of the older one. There is no locking, so this must happen before the
  // heap is shared.
  kzm_heap_hook *prev = sentinel;
  while (prev->next != sentinel && prev->next->priority > node->priority) prev = prev->next;
  node->next = prev->next;
  prev->next = node;
}

int32_t heap_lock_init(heap_lock *lock) {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return -1;
  // Recursive, because a step that runs under the lock may send a control command to the same heap
  // from the same thread; a plain mutex would block on itself.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  int rc = pthread_mutex_init(&lock->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  lock->ready = rc == 0;
  return rc == 0 ? 0 : -1;
}

void heap_lock_enter(heap_lock *lock) { pthread_mutex_lock(&lock->mutex); }
void heap_lock_leave(heap_lock *lock) { pthread_mutex_unlock(&lock->mutex); }

void heap_lock_delete(heap_lock *lock) {
  if (lock->ready) pthread_mutex_destroy(&lock->mutex);
  // Cleared so that a second delete does not destroy the mutex again.
  lock->ready = 0;
}

int32_t kzm_heap_caller_slot(int32_t thread_slot) {
  if (thread_slot >= 0) return thread_slot;
  // Before the thread pool exists, callers without a slot all use slot 0; afterwards they get -1,
  // meaning no slot.
  return thread_pool_get() ? -1 : 0;
}

void *kzm_heap_ctl_arg(uint32_t command, va_list ap) {
  // An argument is read only for commands that take one, and with the type the caller must pass:
  // an int for switches, a pointer for queries. Reading an absent argument would be undefined.
  switch (command) {
    case KZM_HEAP_CTL_ALLOC_CLEAN:
    case KZM_HEAP_CTL_FREE_CLEAN:
    case KZM_HEAP_CTL_VERBOSE:
    case KZM_HEAP_CTL_DEBUG:
      return (void *)(intptr_t)(va_arg(ap, int) != 0);
    case KZM_HEAP_CTL_GET_STAT:
    case KZM_HEAP_CTL_GET_SIZE:
      return va_arg(ap, void *);
    default:
      return nullptr;
  }
}

int32_t kzm_gheap_build(const kzm_heap_config *config, void *memory, size_t size, uint8_t type,
                        kzm_gheap **out) {
  uintptr_t start = align8((uintptr_t)memory), end = (uintptr_t)memory + size;
  // Checking start against end first keeps the subtraction from wrapping when alignment moves the
  // start past the end of a tiny area.
  if (!memory || start > end || end - start < sizeof(kzm_gheap)) return kTooFewBlock;
  kzm_gheap *heap = (kzm_gheap *)start;
  std::memset(heap, 0, sizeof *heap);
  sentinel_init(&heap->alloc_chain);
  sentinel_init(&heap->free_chain);
  sentinel_init(&heap->ctl_chain);
  uintptr_t rest = start + sizeof(kzm_gheap);
  // The counters are carved out before the base is made, because the base takes all that is left.
  if (config->enable_stat && !carve_stat_slots(heap, config, &rest, end)) return kTooFewBlock;
  int32_t status = type ? size_class_base_init(heap, config, rest, end)
                        : heap_conventional_base_init(heap, (void *)rest, end - rest);
  if (status != 0) return status;
  link3(heap, &heap->base_alloc, &heap->base_free, &heap->base_ctl);
  // The base is already linked at this point, so a failure finishes the chains before returning;
  // the memory itself stays the caller's.
  if (type && (status = link_exclusive(heap, config)) != 0) {
    kzm_gheap_finish(heap);
    return status;
  }
  link_standard_nodes(heap, config);
  // Holds for the heap's whole life: a command cannot link a node, so a direct heap never gains a
  // trace or debug step.
  heap->direct = runs_direct(config, type);
  *out = heap;
  return 0;
}

void kzm_gheap_finish(kzm_gheap *heap) {
  // Runs the nodes' closing steps and releases no memory; the heap lies in the area its creator
  // supplied.
  finish_chain(&heap->alloc_chain);
  finish_chain(&heap->free_chain);
  finish_chain(&heap->ctl_chain);
}

void *kzm_gheap_run_alloc(kzm_gheap *heap, const char *tag, void *old, uint32_t size,
                          uint32_t align, const char *file, int32_t line, const char *info) {
  int32_t thread_slot = thread_caller_slot();
  // The direct run drops the tag and source position, which nothing in it would read.
  if (heap->direct) return run_alloc_direct(heap, old, size, align, thread_slot);
  return run_alloc_chain(heap, {tag, file, info, line, old, size, align, nullptr, 0, thread_slot});
}

int32_t kzm_gheap_run_free(kzm_gheap *heap, const char *tag, void *block, const char *file,
                           int32_t line, const char *info) {
  // Freeing null succeeds before any node runs, so it is neither logged nor counted.
  if (!block) return 0;
  int32_t thread_slot = thread_caller_slot();
  if (heap->direct) return run_free_direct(heap, block, thread_slot);
  return run_free_chain(heap, {tag, file, info, line, block, 0, 0, thread_slot});
}

int32_t kzm_gheap_run_ctl(kzm_gheap *heap, uint32_t command, void *arg) {
  // Clearing on allocation is fixed when the heap is built; the command is accepted without
  // effect.
  if (command == KZM_HEAP_CTL_ALLOC_CLEAN) return 0;
  // Fields that no node fills, such as the counts when statistics are off, then read as zero.
  if (command == KZM_HEAP_CTL_GET_STAT && arg) std::memset(arg, 0, sizeof(kzm_heap_stat));
  // Switched before the chain runs, so the new setting already holds for this command's own pass.
  apply_switch(heap, command, arg);
  kzm_heap_ctl_req r = {nullptr, command, 0, arg};
  kzm_heap_hook_pass(&heap->ctl_chain, &r);
  return r.result;
}

kzm_gheap *kzm_gheap_create(const kzm_heap_config *config, void *memory, size_t size) {
  kzm_gheap *heap = nullptr;
  if (!config || kzm_gheap_build(config, memory, size, 1, &heap) != 0) return nullptr;
  return heap;
}

int32_t kzm_gheap_destroy(kzm_gheap *heap) {
  if (heap) kzm_gheap_finish(heap);
  return 0;
}

void *kzm_gheap_alloc(kzm_gheap *heap, void *old, uint32_t size, uint32_t align) {
  return heap ? kzm_gheap_run_alloc(heap, nullptr, old, size, align, nullptr, 0, nullptr) : nullptr;
}

void *kzm_gheap_alloc_debug(kzm_gheap *heap, void *old, uint32_t size, uint32_t align,
                            const char *file, int32_t line, const char *info) {
  // The tag is what makes the debug node write a line; kzm_gheap_alloc passes null and stays
  // silent.
  return heap ? kzm_gheap_run_alloc(heap, "allocate", old, size, align, file, line, info) : nullptr;
}

int32_t kzm_gheap_free(kzm_gheap *heap, void *block) {
  return heap ? kzm_gheap_run_free(heap, nullptr, block, nullptr, 0, nullptr) : kInvalid;
}

int32_t kzm_gheap_free_debug(kzm_gheap *heap, void *block, const char *file, int32_t line,
                             const char *info) {
  return heap ? kzm_gheap_run_free(heap, "free", block, file, line, info) : kInvalid;
}

int32_t kzm_gheap_ctl(kzm_gheap *heap, uint32_t command, ...) {
  va_list ap;
  va_start(ap, command);
  // The argument is taken before heap is tested, so va_end runs on every path.
  void *arg = kzm_heap_ctl_arg(command, ap);
  va_end(ap);
  return heap ? kzm_gheap_run_ctl(heap, command, arg) : 0;
}

}  // extern "C"
