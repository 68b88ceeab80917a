// Heap front end: sizes below 1 are refused with a warning, host failures
// are fatal, and missing host slots are defaults that stop when called.
#include "heap/ixau-heap.h"

#include <string.h>

#include "log/ixau-log.h"

namespace {


// These share the signatures of the host slots. The assertion does not return, so the first two
// need no return value.
void *non_ixa_malloc_cb(void *, size_t) { ixau_assert_fail(__FILE__, __LINE__, __func__); }
void *non_ixa_realloc_cb(void *, void *, size_t) { ixau_assert_fail(__FILE__, __LINE__, __func__); }
void non_ixa_free_cb(void *, void *) { ixau_assert_fail(__FILE__, __LINE__, __func__); }

struct heap_hook {
  void *ctxt;
  void *(*malloc_cb)(void *, size_t);
  void *(*realloc_cb)(void *, void *, size_t);
  void (*free_cb)(void *, void *);
};

// The stopping defaults are in place from program start, so an allocation made before a hook is
// set ends the program and does not call a null pointer.
heap_hook heap = {nullptr, non_ixa_malloc_cb, non_ixa_realloc_cb, non_ixa_free_cb};

}  // namespace

// Blocks still in use when the table changes will be freed through the new callbacks, so the hook
// belongs before the first allocation.
void ixau_heap_set_hook(const ixau_texture_callbacks *callbacks) {
  heap.ctxt = callbacks ? callbacks->ctxt : nullptr;
  heap.malloc_cb = callbacks && callbacks->malloc_cb ? callbacks->malloc_cb : non_ixa_malloc_cb;
  heap.realloc_cb = callbacks && callbacks->realloc_cb ? callbacks->realloc_cb : non_ixa_realloc_cb;
  heap.free_cb = callbacks && callbacks->free_cb ? callbacks->free_cb : non_ixa_free_cb;
}

void *ixau_malloc(int32_t size) {
  if (size < 1) {
    ixau_log_warning(ixau_module_heap, "%s size=%d.", "ixau_malloc", size);
    return nullptr;
  }
  void *block = heap.malloc_cb(heap.ctxt, (size_t)size);
  if (!block) ixau_log_fatal(ixau_module_heap, "malloc failed size=%d.", size);
  return block;
}

void *ixau_realloc(void *block, int32_t size) {
  if (size < 1) {
    ixau_log_warning(ixau_module_heap, "%s memory=%p size=%d.", "ixau_realloc", block, size);
    // A refused size still releases the old block, so the caller must not use it again.
    ixau_free(block);
    return nullptr;
  }
  // A null block is passed on to the host; resize_table relies on this for its first allocation.
  void *moved = heap.realloc_cb(heap.ctxt, block, (size_t)size);
  if (!moved) ixau_log_fatal(ixau_module_heap, "realloc failed size=%d.", size);
  return moved;
}

void ixau_free(void *block) {
  if (block) heap.free_cb(heap.ctxt, block);
}

char *ixau_strdup(const char *text) {
  if (!text) return nullptr;
  size_t length = strlen(text);
  // Rounds up to a multiple of 4: length 3 needs 4 bytes and gets 4, length 5 needs 6 and gets 8.
  size_t size = (length + 1 + 3) & ~size_t{3};
  char *copy = static_cast<char *>(ixau_malloc((int32_t)size));
  memcpy(copy, text, length);
  memset(copy + length, 0, size - length);
  return copy;
}
