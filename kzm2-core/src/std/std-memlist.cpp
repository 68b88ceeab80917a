// Memory lists (two-ended bump allocators) and string lists (packed text
// tables) in caller memory.
#include <cstring>

#include "kzm-std.h"

namespace {

constexpr uint32_t kHeader = 16;

uintptr_t data_of(const void *list) { return reinterpret_cast<uintptr_t>(list) + kHeader; }

void *alloc_bottom(std_memlist *list, uint32_t size, bool aligned) {
  uintptr_t data = data_of(list);
  uintptr_t start = data + list->low;
  if (aligned) start = (start + list->align_mask) & ~(uintptr_t)list->align_mask;
  if (start + size > data + list->high) return nullptr;
  list->low = (uint32_t)(start + size - data);
  return reinterpret_cast<void *>(start);
}

void *alloc_top(std_memlist *list, uint32_t size, bool aligned) {
  uintptr_t data = data_of(list);
  if (size > list->high) return nullptr;
  uintptr_t start = data + list->high - size;
  if (aligned) start &= ~(uintptr_t)list->align_mask;
  if (start < data + list->low) return nullptr;
  list->high = (uint32_t)(start - data);
  return reinterpret_cast<void *>(start);
}

}  // namespace

extern "C" {

// Memory smaller than the header is refused like a non-positive size.
std_memlist *std_memlist_init(void *memory, int32_t size, int32_t exponent) {
  if (!memory || size < (int32_t)kHeader) return nullptr;
  if (exponent < 2) exponent = 3;
  if (exponent > 16) exponent = 16;
  std_memlist *list = static_cast<std_memlist *>(memory);
  list->align_mask = (1u << exponent) - 1;
  list->capacity = (uint32_t)size - kHeader;
  list->low = 0;
  list->high = list->capacity;
  return list;
}

void *std_memlist_alloc(std_memlist *list, int32_t size, uint8_t aligned, uint8_t from_bottom) {
  if (!list || size <= 0) return nullptr;
  return from_bottom ? alloc_bottom(list, (uint32_t)size, aligned != 0)
                     : alloc_top(list, (uint32_t)size, aligned != 0);
}

char *std_memlist_strdup(std_memlist *list, const char *text) {
  if (!list || !text) return nullptr;
  int32_t size = std_strlen(text) + 1;
  char *copy = static_cast<char *>(std_memlist_alloc(list, size, 0, 0));
  if (copy) std_strlcpy(copy, text, size);
  return copy;
}

// Memory without room for the header and the array's null end is refused.
std_strlist *std_strlist_init(void *memory, int32_t size) {
  if (!memory || size < (int32_t)(kHeader + sizeof(char *))) return nullptr;
  std_strlist *list = static_cast<std_strlist *>(memory);
  list->capacity = list->top = (uint32_t)size - kHeader;
  list->count = 0;
  list->reserved = 0;
  list->texts[0] = nullptr;
  return list;
}

int32_t std_strlist_add(std_strlist *list, const char *text) {
  if (!list || !text) return -1;
  int64_t need = (int64_t)std::strlen(text) + 1;
  int64_t array = (int64_t)sizeof(char *) * list->count + 16;
  if ((int64_t)list->top - array < need) return -1;
  char *copy = reinterpret_cast<char *>(data_of(list)) + list->top - need;
  std::memcpy(copy, text, (size_t)need);
  list->texts[list->count] = copy;
  list->texts[list->count + 1] = nullptr;
  list->top -= (uint32_t)need;
  return (int32_t)list->count++;
}

}  // extern "C"
