// Shutdown hooks: functions run once by the fatal stop, first registered
// first. Entry indexes are the handles.
#include "kzm-heap.h"
#include "logger/logger.h"

namespace {

constexpr int32_t kNone = -1;

struct hook_entry {
  int32_t prev;
  int32_t next;
  log_shutdown_hook function;
  void *arg;
};

struct hook_list {
  int32_t first_free;
  int32_t first;
  int32_t last;
  int32_t mutex;
  uint32_t count;
  hook_entry entries[1];
};

hook_list *g_hooks;

}  // namespace

extern "C" {

int32_t logger_hooks_create(uint32_t count) {
  uint32_t size = (uint32_t)(sizeof(hook_list) + (count ? count - 1 : 0) * sizeof(hook_entry));
  hook_list *list = static_cast<hook_list *>(kzm_heap_alloc(nullptr, size, 0));
  if (!list) return LOG_ERROR_NOMEM;
  list->first = list->last = kNone;
  list->first_free = count ? 0 : kNone;
  list->mutex = logger_mutex();
  list->count = count;
  for (uint32_t i = 0; i < count; ++i) {
    list->entries[i].prev = kNone;
    list->entries[i].next = i + 1 < count ? (int32_t)(i + 1) : kNone;
    list->entries[i].function = nullptr;
  }
  g_hooks = list;
  return 0;
}

void logger_hooks_free(void) {
  if (g_hooks) kzm_heap_free(g_hooks);
  g_hooks = nullptr;
}

void logger_hooks_forget(void) { g_hooks = nullptr; }

int32_t logger_hooks_add(log_shutdown_hook hook, void *arg) {
  logger_lock();
  hook_list *list = g_hooks;
  int32_t index = list ? list->first_free : kNone;
  if (index == kNone) {
    logger_unlock();
    return -1;
  }
  hook_entry *e = &list->entries[index];
  list->first_free = e->next;
  e->function = hook;
  e->arg = arg;
  e->prev = list->last;
  e->next = kNone;
  if (list->last != kNone) list->entries[list->last].next = index;
  else list->first = index;
  list->last = index;
  logger_unlock();
  return index;
}

int32_t logger_hooks_remove(int32_t handle) {
  logger_lock();
  hook_list *list = g_hooks;
  if (!list || handle < 0 || (uint32_t)handle >= list->count || !list->entries[handle].function) {
    logger_unlock();
    return -1;
  }
  hook_entry *e = &list->entries[handle];
  e->function = nullptr;
  if (e->prev != kNone) list->entries[e->prev].next = e->next;
  else list->first = e->next;
  if (e->next != kNone) list->entries[e->next].prev = e->prev;
  else list->last = e->prev;
  e->prev = kNone;
  e->next = list->first_free;
  list->first_free = handle;
  logger_unlock();
  return 0;
}

void logger_hooks_run(void) {
  logger_lock();
  hook_list *list = g_hooks;
  int32_t index = list ? list->first : kNone;
  if (list) list->first = list->last = list->first_free = kNone;
  logger_unlock();
  while (index != kNone) {
    hook_entry *e = &list->entries[index];
    index = e->next;
    if (e->function) e->function(e->arg);
  }
}

}  // extern "C"
