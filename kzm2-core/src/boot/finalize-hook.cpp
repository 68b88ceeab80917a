// Finalize-hook lists: clean-up actions gathered in a caller buffer, run last
// added first; a list can be moved to the heap to outlive the caller's frame.
#include <cstring>

#include "kzm-finalize-hook.h"
#include "kzm-heap.h"

namespace {

finalize_hook_entry *first_entry(finalize_hook_list *list) {
  return reinterpret_cast<finalize_hook_entry *>(list + 1);
}

uint32_t entry_count(finalize_hook_list *list) {
  return (uint32_t)(list->next - first_entry(list));
}

}  // namespace

extern "C" {

finalize_hook_list *finalize_hook_init(void *buffer, uint32_t size, uint32_t capacity) {
  if (!buffer) return nullptr;
  uintptr_t start = (uintptr_t)buffer;
  uintptr_t aligned = (start + 7) & ~(uintptr_t)7;
  uint64_t room = (uint64_t)size - (aligned - start);
  uint64_t need = (uint64_t)capacity * sizeof(finalize_hook_entry) + sizeof(finalize_hook_list);
  if (aligned - start > size || room < need) return nullptr;
  finalize_hook_list *list = reinterpret_cast<finalize_hook_list *>(aligned);
  list->next = first_entry(list);
  list->capacity = capacity;
  list->state = FINALIZE_HOOK_OPEN;
  return list;
}

int32_t finalize_hook_add(finalize_hook_list *list, finalize_hook_func func, void *arg) {
  if (!list || list->state != FINALIZE_HOOK_OPEN || entry_count(list) >= list->capacity) return 0;
  list->next->func = func;
  list->next->arg = arg;
  list->next++;
  return 1;
}

finalize_hook_list *finalize_hook_value_init(finalize_hook_list *list) {
  if (list && list->state == FINALIZE_HOOK_OPEN) list->state = FINALIZE_HOOK_SEALED;
  return list;
}

finalize_hook_list *finalize_hook_move(finalize_hook_list *list) {
  if (!list) return nullptr;
  if (list->state == FINALIZE_HOOK_MOVED) return list;
  if (list->state != FINALIZE_HOOK_OPEN) return nullptr;
  uint32_t count = entry_count(list);
  uint32_t used = (uint32_t)(sizeof(finalize_hook_list) + count * sizeof(finalize_hook_entry));
  finalize_hook_list *copy = static_cast<finalize_hook_list *>(kzm_heap_alloc(nullptr, used, 0));
  if (!copy) return nullptr;
  std::memcpy(copy, list, used);
  copy->next = first_entry(copy) + count;
  copy->capacity = count;
  copy->state = FINALIZE_HOOK_MOVED;
  list->state = FINALIZE_HOOK_FINISHED;
  return copy;
}

void finalize_hook_run(finalize_hook_list *list) {
  if (!list || list->state == FINALIZE_HOOK_FINISHED) return;
  bool on_heap = list->state == FINALIZE_HOOK_MOVED;
  // Finished before the calls, so a hook that touches its own list cannot
  // add to it or run it again.
  list->state = FINALIZE_HOOK_FINISHED;
  for (finalize_hook_entry *e = list->next; e != first_entry(list);) {
    --e;
    e->func(e->arg);
  }
  if (on_heap) kzm_heap_free(list);
}

}  // extern "C"
