// Locked pools: a pool in one heap block with a platform mutex beside it.
#include "kzm-array.h"
#include "kzm-heap.h"
#include "kzm-thread.h"

namespace {

constexpr uint32_t kAlignment = 16;
constexpr uint64_t kSlack = 63;  // record, alignment and pool header

uintptr_t align_up(uintptr_t value) {
  return (value + kAlignment - 1) & ~(uintptr_t)(kAlignment - 1);
}

}  // namespace

extern "C" {

mutable_array *mutable_array_create(uint32_t count, uint32_t size) {
  uint64_t stride = align_up((uint64_t)size + 8);
  uint64_t bytes = (uint64_t)count * stride + kSlack;
  if (bytes > UINT32_MAX) return nullptr;
  auto *record = static_cast<mutable_array *>(kzm_heap_alloc(nullptr, (uint32_t)bytes, kAlignment));
  if (!record) return nullptr;
  record->mutex = kzm_mutex_create();
  if (record->mutex > 0) {
    void *pool = reinterpret_cast<void *>(align_up(reinterpret_cast<uintptr_t>(record + 1)));
    record->array = array_create(pool, size, count, kAlignment);
    if (record->array) return record;
  }
  mutable_array_destroy(record);
  return nullptr;
}

void mutable_array_destroy(mutable_array *record) {
  if (!record) return;
  if (record->mutex > 0) kzm_mutex_destroy(record->mutex);
  if (record->array) array_destroy(record->array);
  kzm_heap_free(record);
}

}  // extern "C"
