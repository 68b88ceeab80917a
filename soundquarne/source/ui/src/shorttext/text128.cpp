// Text128: formatted through the platform's std_vsnprintf into its inline
// bytes; a heap block, when one is set, belongs to the buffer and is freed
// before the buffer is formatted again or cleared.
#include <cstdarg>
#include <cstring>

#include "kzm-heap.h"
#include "kzm-printf.h"
#include "ui-short-text.h"

void InitText128(Text128 *buffer) {
  buffer->text[0] = '\0';
  buffer->length = 0;
  buffer->heap = nullptr;
  buffer->capacity = kText128Capacity;
}

Text128 *FormatText128(Text128 *buffer, const char *format, ...) {
  kzm_heap_free(buffer->heap);
  InitText128(buffer);
  va_list arguments;
  va_start(arguments, format);
  std_vsnprintf(buffer->text, kText128Capacity, format, arguments);
  va_end(arguments);
  buffer->text[kText128Capacity - 1] = '\0';
  UpdateText128Length(buffer);
  return buffer;
}

void ClearText128(Text128 *buffer) {
  kzm_heap_free(buffer->heap);
  buffer->heap = nullptr;
  buffer->length = 0;
  buffer->capacity = 0;
}

const char *GetText128(const Text128 *buffer) { return buffer->heap ? buffer->heap : buffer->text; }

int32_t UpdateText128Length(Text128 *buffer) {
  buffer->length = static_cast<int32_t>(std::strlen(GetText128(buffer)));
  return buffer->length;
}

int32_t GetText128Capacity(const Text128 *buffer) { return buffer->capacity; }
