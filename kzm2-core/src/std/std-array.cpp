// Element pools in caller memory: a header, then slots of a link pair and
// the element, one stride apart.
#include <cstdarg>
#include <cstring>

#include "kzm-array.h"
#include "kzm-desc.h"
#include "kzm-log.h"

namespace {

constexpr const char *kModule = "array";
constexpr int32_t kEnd = -1;
constexpr int32_t kFreeMark = -2;
constexpr uint32_t kMaxElements = 0xfffffffdu;
constexpr uintptr_t kHeaderSpan = 40;  // header + first slot's link

struct array_header {
  uint32_t stride;
  uint32_t nr_element;
  uint32_t nr_free;
  int32_t used_head;
  int32_t used_tail;
  int32_t free_head;
  int32_t cursor;
  uint32_t min_free;
};
static_assert(sizeof(array_header) == 32);

struct array_link {
  int32_t prev;
  int32_t next;
};

array_link *link_of(array_header *a, int32_t slot) {
  return reinterpret_cast<array_link *>(reinterpret_cast<char *>(a + 1) +
                                        (uintptr_t)(uint32_t)slot * a->stride);
}

void *element_of(array_header *a, int32_t slot) { return link_of(a, slot) + 1; }

bool slot_exists(array_header *a, int32_t slot) {
  return slot >= 0 && (uint32_t)slot < a->nr_element;
}

bool slot_used(array_header *a, int32_t slot) {
  return slot_exists(a, slot) && link_of(a, slot)->prev != kFreeMark;
}

// Slot whose element starts at the address, or -1.
int32_t slot_of(array_header *a, const void *element) {
  uintptr_t first = reinterpret_cast<uintptr_t>(element_of(a, 0));
  uintptr_t address = reinterpret_cast<uintptr_t>(element);
  if (address < first || (address - first) % a->stride) return -1;
  uintptr_t slot = (address - first) / a->stride;
  return slot < a->nr_element ? (int32_t)slot : -1;
}

void reset(array_header *a) {
  for (uint32_t i = 0; i < a->nr_element; ++i) {
    array_link *l = link_of(a, (int32_t)i);
    l->prev = kFreeMark;
    l->next = i + 1 < a->nr_element ? (int32_t)(i + 1) : kEnd;
  }
  a->nr_free = a->nr_element;
  a->used_head = a->used_tail = kEnd;
  a->free_head = 0;
  a->cursor = kEnd;
  a->min_free = a->nr_element;
}

bool valid_alignment(uint32_t alignment) {
  return alignment >= 8 && (alignment & (alignment - 1)) == 0;
}

array_header *lookup(uint32_t id, const char *operation) {
  void *object = nullptr;
  if (KZM_DESC_TYPE(id) != KZM_DTYPE_ARRAY) {
    log_warning(kModule, "%s: id %08x != KZM_DTYPE_ARRAY", operation, id);
    return nullptr;
  }
  if (!kzm_desc_lookup(id, &object)) {
    log_warning(kModule, "%s: invalid id %08x", operation, id);
    return nullptr;
  }
  return static_cast<array_header *>(object);
}

void unlink_used(array_header *a, int32_t slot) {
  array_link *l = link_of(a, slot);
  if (l->prev != kEnd)
    link_of(a, l->prev)->next = l->next;
  else
    a->used_head = l->next;
  if (l->next != kEnd)
    link_of(a, l->next)->prev = l->prev;
  else
    a->used_tail = l->prev;
}

void append_used(array_header *a, int32_t slot) {
  array_link *l = link_of(a, slot);
  l->prev = a->used_tail;
  l->next = kEnd;
  if (a->used_tail != kEnd)
    link_of(a, a->used_tail)->next = slot;
  else
    a->used_head = slot;
  a->used_tail = slot;
}

// Element at a used slot, or null (also for a cursor left on a slot that
// was freed since).
void *used_element(array_header *a, int32_t slot) {
  return slot_used(a, slot) ? element_of(a, slot) : nullptr;
}

int32_t store_pointer(va_list ap, void *value) {
  void **out = va_arg(ap, void **);
  if (out) *out = value;
  return value != nullptr;
}

int32_t store_int(va_list ap, int32_t value) {
  int32_t *out = va_arg(ap, int32_t *);
  if (out) *out = value;
  return value;
}

// Moves the cursor from slot to its neighbour and returns slot's element.
int32_t step(array_header *a, va_list ap, int32_t slot, bool forward) {
  void *element = used_element(a, slot);
  a->cursor = element ? (forward ? link_of(a, slot)->next : link_of(a, slot)->prev) : kEnd;
  return store_pointer(ap, element);
}

int32_t ctl(array_header *a, int32_t command, va_list ap) {
  switch (command) {
    case ARRAY_CTL_USED:
      return store_int(ap, (int32_t)(a->nr_element - a->nr_free));
    case ARRAY_CTL_FREE:
      return store_int(ap, (int32_t)a->nr_free);
    case ARRAY_CTL_USAGE: {
      array_usage *out = va_arg(ap, array_usage *);
      if (out) *out = {a->nr_element, a->nr_element - a->min_free, a->nr_element - a->nr_free};
      return 0;
    }
    case ARRAY_CTL_IS_USED: {
      int32_t *out = va_arg(ap, int32_t *);
      int32_t slot = slot_of(a, va_arg(ap, void *));
      int32_t used = slot >= 0 && slot_used(a, slot);
      if (out) *out = used;
      return used;
    }
    case ARRAY_CTL_SLOT_USED: {
      uint8_t *out = va_arg(ap, uint8_t *);
      int32_t used = slot_used(a, va_arg(ap, int32_t));
      if (out) *out = (uint8_t)used;
      return used;
    }
    case ARRAY_CTL_RESET:
      reset(a);
      return 0;
    case ARRAY_CTL_INDEX_OF: {
      int32_t *out = va_arg(ap, int32_t *);
      int32_t slot = slot_of(a, va_arg(ap, void *));
      if (out) *out = slot;
      return slot;
    }
    case ARRAY_CTL_SLOT:
    case ARRAY_CTL_USED_SLOT: {
      void **out = va_arg(ap, void **);
      int32_t slot = va_arg(ap, int32_t);
      void *element = command == ARRAY_CTL_USED_SLOT ? used_element(a, slot)
                      : slot_exists(a, slot)           ? element_of(a, slot)
                                                       : nullptr;
      if (out) *out = element;
      return element != nullptr;
    }
    case ARRAY_CTL_FIRST:
      return step(a, ap, a->used_head, true);
    case ARRAY_CTL_LAST:
      return step(a, ap, a->used_tail, false);
    case ARRAY_CTL_NEXT:
      return step(a, ap, a->cursor, true);
    case ARRAY_CTL_PREV:
      return step(a, ap, a->cursor, false);
    default:
      log_warning(kModule, "unknown command '%x'", command);
      return 0;
  }
}

// Merges two sorted runs linked through next; returns the merged head and
// sets tail.
int32_t merge(array_header *a, int32_t left, int32_t right, sort_compare_fn compare,
              int32_t &tail) {
  int32_t head = kEnd;
  tail = kEnd;
  while (left != kEnd || right != kEnd) {
    int32_t *from = right == kEnd ? &left
                    : left == kEnd ? &right
                    : compare(element_of(a, left), element_of(a, right)) <= 0 ? &left
                                                                              : &right;
    int32_t slot = *from;
    *from = link_of(a, slot)->next;
    if (tail == kEnd)
      head = slot;
    else
      link_of(a, tail)->next = slot;
    tail = slot;
  }
  link_of(a, tail)->next = kEnd;
  return head;
}

// Cuts up to count slots off the list starting at head; returns the rest.
int32_t split(array_header *a, int32_t head, uint32_t count) {
  for (uint32_t i = 1; head != kEnd && i < count; ++i) head = link_of(a, head)->next;
  if (head == kEnd) return kEnd;
  int32_t rest = link_of(a, head)->next;
  link_of(a, head)->next = kEnd;
  return rest;
}

// Bottom-up merge sort of the used list through the next links: in place,
// no allocation, the slots never move.
void sort_used(array_header *a, sort_compare_fn compare) {
  uint32_t used = a->nr_element - a->nr_free;
  int32_t head = a->used_head, tail = kEnd;
  for (uint32_t width = 1; width < used; width *= 2) {
    int32_t rest = head, merged_tail = kEnd;
    head = kEnd;
    while (rest != kEnd) {
      int32_t left = rest;
      int32_t right = split(a, left, width);
      rest = split(a, right, width);
      int32_t run_tail;
      int32_t run = merge(a, left, right, compare, run_tail);
      if (merged_tail == kEnd)
        head = run;
      else
        link_of(a, merged_tail)->next = run;
      merged_tail = run_tail;
    }
    tail = merged_tail;
  }
  int32_t prev = kEnd;
  for (int32_t slot = head; slot != kEnd; slot = link_of(a, slot)->next) {
    link_of(a, slot)->prev = prev;
    prev = slot;
  }
  a->used_head = head;
  a->used_tail = tail;
}

}  // namespace

extern "C" {

uint32_t array_create(void *memory, uint32_t size, uint32_t count, uint32_t alignment) {
  if (size == 0) {
    log_warning(kModule, "create: sz_element==0");
    return 0;
  }
  if (count == 0) {
    log_warning(kModule, "create: nr_element==0");
    return 0;
  }
  if (!memory || reinterpret_cast<uintptr_t>(memory) % 8) {
    log_warning(kModule, "create: bad p %p", memory);
    return 0;
  }
  if (!valid_alignment(alignment)) {
    log_warning(kModule, "create: bad alignment %d", (int)alignment);
    return 0;
  }
  uint64_t stride = ((uint64_t)size + 8 + alignment - 1) & ~(uint64_t)(alignment - 1);
  if (stride > UINT32_MAX) {
    log_warning(kModule, "create: sz_element %u too large", size);
    return 0;
  }
  if (count > kMaxElements) {
    log_warning(kModule, "nr_element has limited to 0xfffffffd");
    count = kMaxElements;
  }
  uintptr_t elements = (reinterpret_cast<uintptr_t>(memory) + kHeaderSpan + alignment - 1) &
                       ~(uintptr_t)(alignment - 1);
  auto *a = reinterpret_cast<array_header *>(elements - kHeaderSpan);
  a->stride = (uint32_t)stride;
  a->nr_element = count;
  reset(a);
  return kzm_desc_alloc(KZM_DTYPE_ARRAY, nullptr, a);
}

int32_t array_destroy(uint32_t id) {
  if (!lookup(id, "array_destroy")) return 0;
  return kzm_desc_free(id);
}

void *array_alloc(uint32_t id) {
  array_header *a = lookup(id, "array_alloc");
  if (!a || a->free_head == kEnd) return nullptr;
  int32_t slot = a->free_head;
  a->free_head = link_of(a, slot)->next;
  append_used(a, slot);
  if (--a->nr_free < a->min_free) a->min_free = a->nr_free;
  void *element = element_of(a, slot);
  std::memset(element, 0, a->stride - sizeof(array_link));
  return element;
}

int32_t array_free(uint32_t id, void *element) {
  array_header *a = lookup(id, "array_free");
  if (!a) return 0;
  int32_t slot = slot_of(a, element);
  if (slot < 0 || !slot_used(a, slot)) log_assert("kzm-array", __LINE__, "array_free");
  unlink_used(a, slot);
  array_link *l = link_of(a, slot);
  l->prev = kFreeMark;
  l->next = a->free_head;
  a->free_head = slot;
  a->nr_free++;
  return slot;
}

int32_t array_ctl(uint32_t id, int32_t command, ...) {
  array_header *a = lookup(id, "array_ctl");
  if (!a) return 0;
  va_list ap;
  va_start(ap, command);
  int32_t result = ctl(a, command, ap);
  va_end(ap);
  return result;
}

void array_sort(uint32_t id, sort_compare_fn compare) {
  array_header *a = lookup(id, "array_sort");
  if (!a || a->nr_element - a->nr_free < 2) return;
  sort_used(a, compare);
}

}  // extern "C"
