/* Internals of the heaps: hook chains, the heap control block and the
 * size-class memory manager. */
#ifndef KZM_PRIVATE_HEAP_H
#define KZM_PRIVATE_HEAP_H

#include <pthread.h>
#include <stdint.h>

#include "kzm-heap.h"
#include "kzm-log.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- size-class memory manager (heap-memory-manager) ---- */

#define MM_PAGE_SIZE 4096u
#define MM_GROUP_UNITS 31u
#define MM_NR_CLASS 8u

typedef struct mm_group mm_group;

/* One size class of a thread cache: list i holds the groups whose longest
 * free run is i units (31: empty groups). Lists are named by group number,
 * 0 for none, and the lock and the spin count are bytes, to keep caches
 * small. */
typedef struct mm_class {
  uint32_t lists[32];
  uint32_t mask; /* bit 31 - i while list i is not empty */
  uint8_t lock;
  uint8_t spin;
  uint8_t index;
} mm_class;

/* Bins of the unit forms of the plain requests (8-byte units: 1 to 15;
 * 128-byte units: 1 to 31): blocks their owner freed, kept marked in their
 * groups and handed out again without a lock. A bin is a list through its
 * blocks' first bytes; all bins of a cache hold at most MM_BIN_BYTES. The
 * heads are small, as every cache is taken from the heap's area: the
 * smallest heap the boot takes (64 KiB and a byte, with the 34 caches of
 * the default 32 threads) keeps its four pages. */
#define MM_NR_BIN 46u
#define MM_BIN_BYTES 32768u

typedef struct mm_cache {
  mm_class classes[MM_NR_CLASS];
  /* first block: (its group's number << 5 | its first unit) + 1; 0 empty */
  uint32_t bins[MM_NR_BIN];
  uint32_t binned; /* bytes of the binned blocks */
} mm_cache;

/* Who asks: the heap slot, its cache (NULL for none) and whether the
 * cache is the caller's alone (a registered thread's slot) and freed
 * blocks need not read as cleared, which lets its bins be used. */
typedef struct mm_caller {
  uint32_t slot;
  mm_cache *cache;
  uint8_t own;
} mm_caller;

typedef struct mm_manager mm_manager;

void memory_manager_cache_init(mm_cache *cache);
/* Manages the whole pages of [start, start + size); NULL when none fits. */
mm_manager *memory_manager_create(void *start, size_t size);
/* *size is the request in and the granted size out; the caller has a cache. */
void *memory_manager_alloc(mm_manager *mm, const mm_caller *caller, uint32_t *size);
void *memory_manager_alloc_aligned(mm_manager *mm, const mm_caller *caller, uint32_t *size,
                                   uint32_t align);
void *memory_manager_realloc(mm_manager *mm, const mm_caller *caller, void *block,
                             uint32_t *size, uint32_t align);
/* Freed bytes in the low half, or a negative error code in the high half. */
int64_t memory_manager_free(mm_manager *mm, const mm_caller *caller, void *block);
uint32_t memory_manager_block_size(mm_manager *mm, const void *block);
/* Gives the caller's binned blocks back to their groups, then its empty
 * groups and pages. */
void memory_manager_flush(mm_manager *mm, const mm_caller *caller);
void memory_manager_stat(mm_manager *mm, uint64_t *free, uint64_t *largest, uint32_t *pages);
void memory_manager_dump(mm_manager *mm, log_logger logger);
/* Granted size of a request, the same rules as the allocation. */
uint32_t memory_manager_round(uint32_t size, uint32_t align);

/* ---- hook chains (heap-api-gheap) ---- */

typedef struct kzm_heap_hook kzm_heap_hook;
typedef void (*kzm_heap_hook_op)(kzm_heap_hook *node, void *request);
typedef void (*kzm_heap_hook_fini)(kzm_heap_hook *node);

/* Chains are circular and start at a sentinel of priority 0; a node's own
 * data follows it in a larger record. */
struct kzm_heap_hook {
  kzm_heap_hook *next;
  kzm_heap_hook_op op;
  kzm_heap_hook_fini fini;
  uint16_t priority;
  uint8_t enabled;
};

typedef struct kzm_heap_alloc_req {
  const char *tag;
  const char *file;
  const char *info;
  int32_t line;
  void *old;
  uint32_t size;
  uint32_t align;
  void *result;
  uint32_t result_size;
  int32_t thread_slot; /* the caller's registered slot, -1 without one */
} kzm_heap_alloc_req;

typedef struct kzm_heap_free_req {
  const char *tag;
  const char *file;
  const char *info;
  int32_t line;
  void *block;
  int32_t status;
  int32_t final_status;
  int32_t thread_slot; /* the caller's registered slot, -1 without one */
} kzm_heap_free_req;

typedef struct kzm_heap_ctl_req {
  const char *tag;
  uint32_t command;
  int32_t result;
  void *arg;
} kzm_heap_ctl_req;

/* Hands the request to the next enabled node after node. */
void kzm_heap_hook_pass(kzm_heap_hook *node, void *request);
/* Places node before the first node of the chain whose priority is not
 * above its own. */
void kzm_heap_hook_link(kzm_heap_hook *sentinel, kzm_heap_hook *node);

/* Recursive host mutex: the clear-on-free node asks its own heap for a
 * block's size while the free chain holds it. */
typedef struct heap_lock {
  pthread_mutex_t mutex;
  uint8_t ready;
} heap_lock;

int32_t heap_lock_init(heap_lock *lock);
void heap_lock_enter(heap_lock *lock);
void heap_lock_leave(heap_lock *lock);
void heap_lock_delete(heap_lock *lock);

/* Counts of one registered thread, written by that thread only: counting
 * needs no lock and no locked instruction. */
typedef struct heap_stat_slot {
  uint32_t nr_alloc;
  uint32_t nr_free;
} heap_stat_slot;

/* nr_alloc and nr_free of a query are the shared counts (callers without a
 * slot of their own) plus every slot's, less what they were at the last
 * reset. */
typedef struct heap_stat_data {
  uint32_t lock;
  uint16_t spin;
  uint32_t min_largest;
  uint32_t nr_alloc;
  uint32_t nr_free;
  uint32_t max_request;
  uint32_t reset_alloc;
  uint32_t reset_free;
  uint32_t nr_slot;
  heap_stat_slot *slots;
} heap_stat_data;

typedef struct heap_node_ref {
  kzm_heap_hook hook;
  kzm_gheap *heap;
} heap_node_ref;

typedef struct heap_stat_node {
  kzm_heap_hook hook;
  heap_stat_data *data;
} heap_stat_node;

/* Base allocator of the conventional global heap. */
typedef struct heap_conventional_base {
  void *heap;
  heap_lock lock;
} heap_conventional_base;

/* Base allocator of a size-class heap, at the start of its area. */
typedef struct heap_gheap_base {
  mm_manager *mm;
  void *area;
  uint32_t last_cache;
  const kzm_heap_fallback *fallback;
  mm_cache caches[];
} heap_gheap_base;

/* Control block, at the start of the heap's memory. */
struct kzm_gheap {
  kzm_heap_hook alloc_chain;
  kzm_heap_hook free_chain;
  kzm_heap_hook ctl_chain;
  heap_node_ref base_alloc;
  heap_node_ref base_free;
  heap_node_ref base_ctl;
  void *base; /* heap_gheap_base or heap_conventional_base */
  heap_node_ref lock_alloc;
  heap_node_ref lock_free;
  heap_node_ref lock_ctl;
  heap_lock lock;
  heap_node_ref debug_alloc;
  heap_node_ref debug_free;
  heap_node_ref zero_alloc;
  heap_node_ref clear_free;
  heap_stat_node stat_alloc;
  heap_stat_node stat_free;
  heap_stat_node stat_ctl;
  heap_stat_data stat;
  heap_node_ref trace_alloc;
  heap_node_ref trace_free;
  heap_conventional_base conventional;
  uint8_t exclusive;
  uint8_t direct; /* the chains hold only the lock, zero-fill, clearing, base and statistics */
};

/* Builds a heap over memory: type nonzero a size-class base, else the
 * conventional one. 0 or a negative error code; *heap is set on success. */
int32_t kzm_gheap_build(const kzm_heap_config *config, void *memory, size_t size, uint8_t type,
                        kzm_gheap **heap);
/* Conventional base of the global heap over [memory, memory + size): its
 * mutex, a heap of 64-byte blocks and the three base nodes. */
int32_t heap_conventional_base_init(kzm_gheap *heap, void *memory, size_t size);
/* Word 0 of a conventional heap's block-table entry (tests reach the
 * table through it). */
uint32_t *heap_conventional_entry(void *heap, uint32_t index);
/* Runs the finalisers of the allocation, free and control chains. */
void kzm_gheap_finish(kzm_gheap *heap);
void *kzm_gheap_run_alloc(kzm_gheap *heap, const char *tag, void *old, uint32_t size,
                          uint32_t align, const char *file, int32_t line, const char *info);
int32_t kzm_gheap_run_free(kzm_gheap *heap, const char *tag, void *block, const char *file,
                           int32_t line, const char *info);
int32_t kzm_gheap_run_ctl(kzm_gheap *heap, uint32_t command, void *arg);
/* Reads the command's variable argument: an int for the switches, a
 * pointer otherwise. */
void *kzm_heap_ctl_arg(uint32_t command, va_list ap);

/* Heap slot of a caller whose registered slot is thread_slot (-1 for none):
 * -1 without one. While the thread layer is not running, every caller
 * shares slot 0. */
int32_t kzm_heap_caller_slot(int32_t thread_slot);

#ifdef __cplusplus
}
#endif

#endif
