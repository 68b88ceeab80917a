// Player heap front end: routes small requests to the size-class
// allocators and the rest to the host callbacks.
#include "ixa-heap.h"

#include <string.h>

#include "ixa-allocator.h"
#include "ixa-log.h"
#include "ixa-mem-dbg.h"

static const char kModule[] = "ixa-heap";

static void *no_malloc(void *, size_t) { return (void *)ixa_stub_zero(); }
static void *no_realloc(void *, void *, size_t) { return (void *)ixa_stub_zero(); }
static void no_free(void *, void *) {}

ixa_heap_callbacks ixa_heap_live = {nullptr, no_malloc, no_realloc, no_free};

extern "C" int64_t ixa_stub_zero(void) { return 0; }

static void install_defaults(ixa_heap_callbacks *cb) { *cb = {nullptr, no_malloc, no_realloc, no_free}; }

void ixa_heap_init(void) {
  ixa_allocator_system_clear();
  install_defaults(&ixa_heap_live);
  ixa_memory_debug_reset(false);
}

void ixa_heap_set_callbacks(const ixa_render_params *params) {
  ixa_heap_callbacks cb;
  install_defaults(&cb);
  if (params) {
    cb.user = params->heap_user;
    if (params->malloc_cb) cb.malloc_cb = params->malloc_cb;
    else ixa_log_warning_direct(kModule, "ixa_render_params.malloc_cb is NULL");
    if (params->realloc_cb) cb.realloc_cb = params->realloc_cb;
    else ixa_log_warning_direct(kModule, "ixa_render_params.realloc_cb is NULL");
    if (params->free_cb) cb.free_cb = params->free_cb;
    else ixa_log_warning_direct(kModule, "ixa_render_params.free_cb is NULL");
  }
  if (!ixa_memory_debug_save_callbacks(&cb)) ixa_heap_live = cb;
}

void ixa_heap_term(void) {
  ixa_allocator_system_clear();
  ixa_memory_debug_reset(true);
}

int32_t ixa_size_class(int32_t size) {
  if (size < 1 || size > 256) return -1;
  if (size <= 8) return 0;
  return 32 - __builtin_clz((uint32_t)(size - 1)) - 3;
}

int32_t ixa_size_class_of(const void *block) {
  for (int32_t c = 0; c < IXA_SIZE_CLASS_COUNT; c++)
    if (ixa_allocator_owns(&ixa_allocators[c], block)) return c;
  return -1;
}

void *ixa_heap_alloc_raw(int32_t size) {
  return size >= 1 ? ixa_heap_live.malloc_cb(ixa_heap_live.user, (size_t)size) : nullptr;
}

void ixa_heap_free_raw(void *block) {
  if (block) ixa_heap_live.free_cb(ixa_heap_live.user, block);
}

void *ixa_malloc(void *block, int32_t size) {
  if (size < 0) ixa_log_fatal(kModule, "ixa_malloc invalid size:%d(%08x)", size, (uint32_t)size);
  if (size == 0) return nullptr;
  void *p = block ? ixa_heap_live.realloc_cb(ixa_heap_live.user, block, (size_t)size)
                  : ixa_heap_live.malloc_cb(ixa_heap_live.user, (size_t)size);
  if (!p) ixa_log_fatal(kModule, "%s failed need=0x%08x", "malloc", (uint32_t)size);
  return p;
}

void *ixa_alloc(int32_t size) {
  if (size > 256) return ixa_malloc(nullptr, size);
  int32_t c = ixa_size_class(size);
  return c < 0 ? nullptr : ixa_allocator_alloc(&ixa_allocators[c]);
}

void ixa_free(void *block) {
  if (!block) return;
  int32_t c = ixa_size_class_of(block);
  if (c >= 0) ixa_allocator_free(&ixa_allocators[c], block);
  else ixa_heap_live.free_cb(ixa_heap_live.user, block);
}

[[noreturn]] static void realloc_failed(int32_t size) {
  ixa_log_fatal(kModule, "%s failed need=0x%08x", "relloc", (uint32_t)size);
}

// A block of size class `from` moves to class `to` (-1: the host heap).
static void *move_block(void *block, int32_t from, int32_t to, int32_t size) {
  void *p = to < 0 ? ixa_heap_alloc_raw(size) : ixa_allocator_alloc(&ixa_allocators[to]);
  if (!p) realloc_failed(size);
  int32_t keep = to < 0 || from < to ? from : to;
  memcpy(p, block, (size_t)1 << (keep + 3));
  ixa_allocator_free(&ixa_allocators[from], block);
  return p;
}

void *ixa_realloc(void *block, int32_t size) {
  if (size < 0) ixa_log_fatal(kModule, "ixa_realloc invalid size:%d(%08x)", size, (uint32_t)size);
  if (size == 0) {
    ixa_free(block);
    return nullptr;
  }
  int32_t to = ixa_size_class(size);
  if (!block && to >= 0) {
    void *p = ixa_allocator_alloc(&ixa_allocators[to]);
    if (p) return p;
  }
  int32_t from = block ? ixa_size_class_of(block) : -1;
  if (from >= 0) return from == to ? block : move_block(block, from, to, size);
  void *p = ixa_malloc(block, size);
  if (!p) realloc_failed(size);
  return p;
}

void *ixa_alloc16(void) { return ixa_allocator_alloc(&ixa_allocators[IXA_POOL_C16]); }
void *ixa_alloc32(void) { return ixa_allocator_alloc(&ixa_allocators[IXA_POOL_C32]); }
void ixa_free8(void *block) {
  if (block) ixa_allocator_free(&ixa_allocators[IXA_POOL_C8], block);
}
void ixa_free16(void *block) {
  if (block) ixa_allocator_free(&ixa_allocators[IXA_POOL_C16], block);
}
void ixa_free32(void *block) {
  if (block) ixa_allocator_free(&ixa_allocators[IXA_POOL_C32], block);
}
