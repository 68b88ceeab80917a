// Object pools of the thread family: an element pool carved from the boot
// memory with a host lock around taking, returning and counting elements.
#include "kzm-array.h"
#include "thread/thread.h"

namespace {

constexpr uintptr_t kAlign = 16;

uintptr_t align_up(uintptr_t value) { return (value + kAlign - 1) & ~(kAlign - 1); }

// Bytes the element pool needs for count elements at 16-byte alignment.
uintptr_t pool_bytes(size_t size, uint32_t count) {
  return 32 + (kAlign - 8) + (uintptr_t)count * align_up(size + 8);
}

}  // namespace

extern "C" {

void *object_pool_build(object_pool *pool, void *memory, void *end, size_t size, uint32_t count) {
  *pool = object_pool{};
  uintptr_t first = align_up((uintptr_t)memory);
  uintptr_t limit = (uintptr_t)end;
  if (count == 0 || size > UINT32_MAX - kAlign || first > limit) return nullptr;
  uintptr_t bytes = pool_bytes(size, count);
  if (limit - first < bytes) return nullptr;
  if (sysdep_lock_init(&pool->lock) != 0) return nullptr;
  pool->array = array_create((void *)first, (uint32_t)size, count, kAlign);
  if (pool->array == 0) {
    sysdep_lock_delete(&pool->lock);
    return nullptr;
  }
  pool->ready = 1;
  return (void *)(first + bytes);
}

void *object_pool_take(object_pool *pool) {
  sysdep_lock_enter(&pool->lock);
  void *element = array_alloc(pool->array);
  sysdep_lock_leave(&pool->lock);
  return element;
}

void object_pool_give(object_pool *pool, void *element) {
  if (!element) return;
  sysdep_lock_enter(&pool->lock);
  array_free(pool->array, element);
  sysdep_lock_leave(&pool->lock);
}

void object_pool_stat(object_pool *pool, uint32_t *in_use, uint32_t *total, uint32_t *max_used) {
  array_usage usage{};
  if (pool->ready) {
    sysdep_lock_enter(&pool->lock);
    array_ctl(pool->array, ARRAY_CTL_USAGE, &usage);
    sysdep_lock_leave(&pool->lock);
  }
  *in_use = usage.used;
  *total = usage.nr_element;
  *max_used = usage.max_used;
}

void object_pool_finish(object_pool *pool) {
  if (!pool->ready) return;
  pool->ready = 0;
  sysdep_lock_delete(&pool->lock);
}

}  // extern "C"
