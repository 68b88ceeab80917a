// The global heap: built once by the boot over the rest of the host's block,
// either size-class ("GHEAP") or conventional ("CONVENTIONAL").
#include <cstring>

#include "kzm-error.h"
#include "heap/heap.h"
#include "heap/heap-boot.h"

namespace {

constexpr uint32_t kConventionalBlock = 64;
const int32_t kInvalid = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_INVALID);
const int32_t kOther = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_OTHER);

kzm_gheap *g_heap;

kzm_gheap *global_heap() { return __atomic_load_n(&g_heap, __ATOMIC_ACQUIRE); }

heap_conventional_base *conventional_of(kzm_heap_hook *node) {
  return (heap_conventional_base *)((heap_node_ref *)node)->heap->base;
}

void op_conventional_alloc(kzm_heap_hook *node, void *request) {
  kzm_heap_alloc_req *r = (kzm_heap_alloc_req *)request;
  heap_conventional_base *base = conventional_of(node);
  heap_lock_enter(&base->lock);
  if (r->old) r->result = kzm_heap_conventional_realloc(base->heap, r->old, (int32_t)r->size, 1);
  else r->result = kzm_heap_conventional_alloc(base->heap, (int32_t)r->size, 0);
  heap_lock_leave(&base->lock);
  r->result_size = r->size;
  kzm_heap_hook_pass(node, request);
}

void op_conventional_free(kzm_heap_hook *node, void *request) {
  kzm_heap_free_req *r = (kzm_heap_free_req *)request;
  heap_conventional_base *base = conventional_of(node);
  heap_lock_enter(&base->lock);
  r->status = kzm_heap_conventional_free(base->heap, r->block);
  heap_lock_leave(&base->lock);
  r->final_status = 0;
  kzm_heap_hook_pass(node, request);
}

void op_conventional_ctl(kzm_heap_hook *node, void *request) {
  kzm_heap_ctl_req *r = (kzm_heap_ctl_req *)request;
  heap_conventional_base *base = conventional_of(node);
  if (r->command == KZM_HEAP_CTL_GET_STAT && r->arg) {
    kzm_heap_conventional_stat stat;
    heap_lock_enter(&base->lock);
    kzm_heap_conventional_ctl(base->heap, KZM_HEAP_CONV_CTL_GET_STAT, &stat);
    heap_lock_leave(&base->lock);
    kzm_heap_stat *out = (kzm_heap_stat *)r->arg;
    out->total = stat.total;
    out->free = stat.free;
    out->largest_free = stat.largest_free;
  }
  kzm_heap_hook_pass(node, request);
}

void fini_conventional(kzm_heap_hook *node) {
  heap_conventional_base *base = conventional_of(node);
  heap_lock_delete(&base->lock);
  kzm_heap_conventional_destroy(base->heap, 0);
}

void base_node(heap_node_ref *node, kzm_gheap *heap, kzm_heap_hook_op op, kzm_heap_hook_fini fini) {
  node->hook.next = nullptr;
  node->hook.op = op;
  node->hook.fini = fini;
  node->hook.priority = 32768;
  node->hook.enabled = 1;
  node->heap = heap;
}

void fini_nothing(kzm_heap_hook *) {}

}  // namespace

extern "C" {

int32_t heap_conventional_base_init(kzm_gheap *heap, void *memory, size_t size) {
  heap_conventional_base *base = &heap->conventional;
  if (heap_lock_init(&base->lock) != 0) return kOther;
  uint32_t bytes = size > UINT32_MAX ? UINT32_MAX : (uint32_t)size;
  int32_t status = kzm_heap_conventional_create(memory, bytes, kConventionalBlock);
  if (status < 0) {
    heap_lock_delete(&base->lock);
    return status;
  }
  base->heap = memory;
  kzm_heap_conventional_ctl(memory, KZM_HEAP_CONV_CTL_SET_LOG, (kzm_heap_log_func)log_vprint);
  heap->base = base;
  base_node(&heap->base_alloc, heap, op_conventional_alloc, fini_conventional);
  base_node(&heap->base_free, heap, op_conventional_free, fini_nothing);
  base_node(&heap->base_ctl, heap, op_conventional_ctl, fini_nothing);
  return 0;
}

int32_t kzm_heap_boot(const kzm_heap_config *config, void *memory, uint32_t size) {
  kzm_gheap *heap = nullptr;
  int32_t status = kzm_gheap_build(config, memory, size, config->type, &heap);
  if (status != 0) return status;
  __atomic_store_n(&g_heap, heap, __ATOMIC_RELEASE);
  if (heap->exclusive && config->force_exclusive)
    log_warning("boot", "kzm-gheap: /config/heap/force_exclusive is TRUE, force EXCLUSIVE mode");
  else if (heap->exclusive)
    log_warning("boot",
                "kzm-gheap: detect only SINGLE PROCESSOR on Windows XP/7, force EXCLUSIVE mode");
  return 0;
}

// The heap is unpublished first: nothing may reach it while it comes down.
void kzm_heap_shutdown(void) {
  kzm_gheap *heap = __atomic_exchange_n(&g_heap, (kzm_gheap *)nullptr, __ATOMIC_ACQ_REL);
  if (heap) kzm_gheap_finish(heap);
}

void *kzm_heap_alloc(void *old, uint32_t size, uint32_t align) {
  kzm_gheap *heap = global_heap();
  return heap ? kzm_gheap_run_alloc(heap, nullptr, old, size, align, nullptr, 0, nullptr) : nullptr;
}

void *kzm_heap_alloc_debug(void *old, uint32_t size, uint32_t align, const char *file, int32_t line,
                           const char *info) {
  kzm_gheap *heap = global_heap();
  return heap ? kzm_gheap_run_alloc(heap, "allocate", old, size, align, file, line, info) : nullptr;
}

int32_t kzm_heap_free(void *block) {
  if (!block) return 0;
  kzm_gheap *heap = global_heap();
  return heap ? kzm_gheap_run_free(heap, nullptr, block, nullptr, 0, nullptr) : kInvalid;
}

int32_t kzm_heap_free_debug(void *block, const char *file, int32_t line, const char *info) {
  if (!block) return 0;
  kzm_gheap *heap = global_heap();
  return heap ? kzm_gheap_run_free(heap, "free", block, file, line, info) : kInvalid;
}

int32_t kzm_heap_ctl(uint32_t command, ...) {
  va_list ap;
  va_start(ap, command);
  void *arg = kzm_heap_ctl_arg(command, ap);
  va_end(ap);
  kzm_gheap *heap = global_heap();
  return heap ? kzm_gheap_run_ctl(heap, command, arg) : 0;
}

}  // extern "C"
