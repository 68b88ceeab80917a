// Memory-debugging tracker: wrappers around the host callbacks that keep a
// record of each live host block, and the context records they point to.
#include "ixa-mem-dbg.h"

#include <string.h>

#include "ixa-allocator.h"
#include "ixa-log.h"
#include "kzm-printf.h"
#include "kzm-sort.h"

static const int32_t kStep = 32;

static struct {
  bool active;
  ixa_memory_record *records;
  int32_t record_count;
  ixa_memory_context *contexts;
  int32_t context_count;
  ixa_heap_callbacks saved;
} tracker;

static void *saved_realloc(void *block, size_t bytes) {
  return tracker.saved.realloc_cb(tracker.saved.user, block, bytes);
}

// Grows an array by kStep zeroed elements; false when the host refuses.
template <typename T>
static bool grow(T **array, int32_t *count) {
  T *grown = (T *)saved_realloc(*array, sizeof(T) * (size_t)(*count + kStep));
  if (!grown) return false;
  memset(grown + *count, 0, sizeof(T) * kStep);
  *array = grown;
  *count += kStep;
  return true;
}

static ixa_memory_record *find_record(const void *block) {
  for (int32_t i = 0; block && i < tracker.record_count; i++)
    if (tracker.records[i].block == block) return &tracker.records[i];
  return nullptr;
}

static void add_record(void *block, size_t size) {
  ixa_memory_record *r = find_record(nullptr);
  if (!r) {
    int32_t first_new = tracker.record_count;
    if (!grow(&tracker.records, &tracker.record_count)) return;
    r = &tracker.records[first_new];
  }
  *r = {ixa_memory_debug_owner(), (int32_t)size, block};
}

static void *tracked_malloc(void *, size_t size) {
  void *p = tracker.saved.malloc_cb(tracker.saved.user, size);
  if (p) add_record(p, size);
  return p;
}

static void *tracked_realloc(void *, void *block, size_t size) {
  void *p = saved_realloc(block, size);
  ixa_memory_record *old = find_record(block);
  if (!p) {
    if (old) *old = {};
    return p;
  }
  if (old) *old = {ixa_memory_debug_owner(), (int32_t)size, p};
  else add_record(p, size);
  return p;
}

static void tracked_free(void *, void *block) {
  ixa_memory_record *r = find_record(block);
  if (r) *r = {};
  tracker.saved.free_cb(tracker.saved.user, block);
}

void ixa_memory_context_make(ixa_memory_context *c, int32_t stream, const char *stream_name,
                             int32_t layer, const char *layer_name) {
  memset(c, 0, sizeof *c);
  c->stream = stream;
  c->layer = layer;
  size_t s = stream_name ? strnlen(stream_name, IXA_CONTEXT_STREAM_NAME_MAX) : 0;
  if (s) memcpy(c->names, stream_name, s);
  size_t room = IXA_CONTEXT_NAMES - (s + 1) - 1;
  size_t l = layer_name ? strnlen(layer_name, room) : 0;
  if (l) memcpy(c->names + s + 1, layer_name, l);
}

void ixa_memory_debug_reset(bool release) {
  // The arrays outlive a switch-off; they go back whether or not the
  // tracker is on at this moment, so term leaves no host block behind.
  if (release && tracker.saved.free_cb) {
    if (tracker.records) tracker.saved.free_cb(tracker.saved.user, tracker.records);
    if (tracker.contexts) tracker.saved.free_cb(tracker.saved.user, tracker.contexts);
  }
  tracker = {};
}

bool ixa_memory_debug_active(void) { return tracker.active; }
bool ixa_memory_debug_has_contexts(void) { return tracker.contexts != nullptr; }

bool ixa_memory_debug_save_callbacks(const ixa_heap_callbacks *cb) {
  if (!tracker.active) return false;
  tracker.saved = *cb;
  return true;
}

void ixa_memory_debug_set(bool on) {
  if (on && !tracker.active) {
    tracker.saved = ixa_heap_live;
    tracker.active = true;
    ixa_heap_live = {nullptr, tracked_malloc, tracked_realloc, tracked_free};
    ixa_allocator_expand_heap_info_all();
  } else if (!on && tracker.active) {
    ixa_heap_live = tracker.saved;
    tracker.active = false;
  }
}

int32_t ixa_memory_debug_find_context(int32_t stream, int32_t layer) {
  if (stream == 0 && layer == 0) return 0;
  for (int32_t i = 1; i < tracker.context_count; i++)
    if (tracker.contexts[i].stream == stream && tracker.contexts[i].layer == layer) return i;
  return -1;
}

int32_t ixa_memory_debug_add_context(const ixa_memory_context *c) {
  if ((c->stream == 0 && c->layer == 0) || !tracker.saved.realloc_cb) return 0;
  int32_t i = 1;
  while (i < tracker.context_count &&
         (tracker.contexts[i].stream != 0 || tracker.contexts[i].layer != 0))
    i++;
  if (i >= tracker.context_count) {
    int32_t first_new = tracker.context_count ? tracker.context_count : 1;
    if (!grow(&tracker.contexts, &tracker.context_count)) return 0;
    i = first_new;
  }
  tracker.contexts[i] = *c;
  return i;
}

void ixa_memory_debug_rename_stream(int32_t stream, const char *name) {
  if (!tracker.active) return;
  for (int32_t i = 1; i < tracker.context_count; i++) {
    ixa_memory_context *c = &tracker.contexts[i];
    if (c->stream != stream) continue;
    char layer[IXA_CONTEXT_NAMES];
    strcpy(layer, c->names + strlen(c->names) + 1);
    ixa_memory_context_make(c, c->stream, name, c->layer, layer);
  }
}

static int32_t by_block(const void *a, const void *b) {
  uintptr_t x = (uintptr_t)((const ixa_memory_record *)a)->block;
  uintptr_t y = (uintptr_t)((const ixa_memory_record *)b)->block;
  return x < y ? -1 : x > y;
}

// Packs the used records to the front; returns how many there are.
static int32_t pack_records(uint8_t *marks) {
  int32_t front = 0, back = tracker.record_count - 1;
  while (true) {
    while (front <= back && tracker.records[front].block) marks[tracker.records[front++].context] = 1;
    while (back > front && !tracker.records[back].block) back--;
    if (front >= back) break;
    tracker.records[front] = tracker.records[back];
    tracker.records[back] = {};
  }
  return front;
}

static void shrink_records(int32_t used) {
  int32_t want = (used + kStep - 1) / kStep * kStep;
  if (want >= tracker.record_count) return;
  void *p = saved_realloc(tracker.records, sizeof(ixa_memory_record) * (size_t)want);
  if (!p && want) return;
  tracker.records = (ixa_memory_record *)p;
  tracker.record_count = want;
}

static void drop_unmarked_contexts(const uint8_t *marks) {
  int32_t last = 0;
  for (int32_t i = 1; i < tracker.context_count; i++) {
    if (marks[i]) last = i;
    else tracker.contexts[i] = {};
  }
  int32_t want = (last + kStep) / kStep * kStep;
  if (want == tracker.context_count) return;
  void *p = saved_realloc(tracker.contexts, sizeof(ixa_memory_context) * (size_t)want);
  if (!p) return;
  tracker.contexts = (ixa_memory_context *)p;
  tracker.context_count = want;
}

void ixa_memory_debug_compact(void) {
  if (!tracker.active) return;
  uint8_t local[256];
  bool heap_map = tracker.context_count > 256;
  uint8_t *marks = heap_map ? (uint8_t *)tracker.saved.malloc_cb(tracker.saved.user,
                                                                  (size_t)tracker.context_count)
                            : local;
  if (!marks) return;
  memset(marks, 0, heap_map ? (size_t)tracker.context_count : sizeof local);
  int32_t used = pack_records(marks);
  ixa_allocator_mark_owners_all(marks);
  sort_select(tracker.records, used, sizeof(ixa_memory_record), by_block);
  shrink_records(used);
  drop_unmarked_contexts(marks);
  if (heap_map) tracker.saved.free_cb(tracker.saved.user, marks);
}

void ixa_memory_debug_describe(char *out, int32_t size, int32_t context) {
  if (size <= 0) return;
  out[0] = 0;
  if (context <= 0 || context >= tracker.context_count) return;
  const ixa_memory_context *c = &tracker.contexts[context];
  if (c->stream == 0 && c->layer == 0) return;
  const char *stream_name = c->names;
  const char *layer_name = c->names + strlen(stream_name) + 1;
  size_t sl = strlen(stream_name), ll = strlen(layer_name);
  int n = std_snprintf(out, size, "in ");
  if (c->stream > 0 && n < size)
    n += std_snprintf(out + n, size - n, "stream=%#x(%s%s) ", c->stream, stream_name,
                      sl == IXA_CONTEXT_STREAM_NAME_MAX ? "..." : "");
  if (c->layer > 0 && n < size)
    std_snprintf(out + n, size - n, "layer=%#x(%s%s)", c->layer, layer_name,
                 sl + ll == IXA_CONTEXT_NAMES - 2 ? "..." : "");
}

void ixa_memory_debug_analyze(void) {
  if (!tracker.active) return;
  static const char kDbg[] = "ixa-mem-dbg";
  ixa_memory_debug_compact();
  ixa_log_info(kDbg, "ixa_memory_debug heap analyze %d:%p %d:%p", tracker.record_count,
               (void *)tracker.records, tracker.context_count, (void *)tracker.contexts);
  for (int32_t i = 0; i < tracker.record_count; i++) {
    const ixa_memory_record *r = &tracker.records[i];
    if (!r->block) continue;
    char text[128];
    ixa_memory_debug_describe(text, sizeof text, r->context);
    ixa_log_info(kDbg, "    addr=%p size=0x%08x %s", r->block, (uint32_t)r->size, text);
  }
}

int32_t ixa_memory_debug_records(const ixa_memory_record **records) {
  *records = tracker.records;
  return tracker.record_count;
}
