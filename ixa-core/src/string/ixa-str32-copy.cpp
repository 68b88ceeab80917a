// Copies and appends of texts into word-padded buffers.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-str32.h"

// Writes `length` characters of `text`, the terminator and the padding.
static int32_t put(char *out, const char *text, int32_t length) {
  int32_t padded = ixa_str32_padded(length);
  memcpy(out, text, (size_t)length);
  memset(out + length, 0, (size_t)(padded - length));
  return padded;
}

static int32_t copy_length(char *buffer, const char *text, int32_t length, int32_t size,
                           char **place) {
  if (!text) text = "";
  int32_t padded = ixa_str32_padded(length);
  if (padded <= size) {
    if (place) *place = buffer;
    return put(buffer, text, length);
  }
  if (place) {
    char *block = (char *)ixa_alloc(padded);
    *place = block;
    return block ? put(block, text, length) : 0;
  }
  if (size <= 0) return size;
  memcpy(buffer, text, (size_t)(size - 1));
  buffer[size - 1] = 0;
  return size;
}

static int32_t text_length(const char *text) { return text ? (int32_t)strlen(text) : 0; }

static int32_t text_length_n(const char *text, int32_t n) {
  return text && n > 0 ? (int32_t)strnlen(text, (size_t)n) : 0;
}

int32_t ixa_str32_copy(char *buffer, const char *text, int32_t size, char **place) {
  return copy_length(buffer, text, text_length(text), size, place);
}

int32_t ixa_str32_copy_text(char *buffer, const char *text, int32_t size, char **place) {
  return copy_length(buffer, text, text_length(text), size, place);
}

int32_t ixa_str32_copy_words(char *buffer, const char *text, int32_t size, char **place) {
  return copy_length(buffer, text, ixa_str32_len(text), size, place);
}

int32_t ixa_str32_copy_n(char *buffer, const char *text, int32_t n, int32_t size, char **place) {
  return copy_length(buffer, text, text_length_n(text, n), size, place);
}

int32_t ixa_str32_copy_n_words(char *buffer, const char *text, int32_t n, int32_t size,
                               char **place) {
  return copy_length(buffer, text, text_length_n(text, n), size, place);
}

int32_t ixa_str32_from_text(char *buffer, const char *text, int32_t size) {
  return copy_length(buffer, text, text_length(text), size, nullptr);
}

static int32_t copy_mapped(char *buffer, const char *text, int32_t size, char from, char to) {
  int32_t written = copy_length(buffer, text, text_length(text), size, nullptr);
  for (int32_t i = 0; i < written && buffer[i]; i++)
    if (buffer[i] >= from && buffer[i] <= from + 25) buffer[i] = (char)(buffer[i] - from + to);
  return written;
}

int32_t ixa_str32_lower(char *buffer, const char *text, int32_t size) {
  return copy_mapped(buffer, text, size, 'A', 'a');
}

int32_t ixa_str32_upper(char *buffer, const char *text, int32_t size) {
  return copy_mapped(buffer, text, size, 'a', 'A');
}

static int32_t append_length(char *buffer, int32_t position, const char *text, int32_t length,
                             int32_t size) {
  if (position < 0 || position >= size) return size;
  int32_t end = (position + length + 4) & ~3;
  if (end > size) {
    memcpy(buffer + position, text, (size_t)(size - 1 - position));
    buffer[size - 1] = 0;
    return size;
  }
  memcpy(buffer + position, text, (size_t)length);
  memset(buffer + position + length, 0, (size_t)(end - position - length));
  return end;
}

int32_t ixa_str32_append_text(char *buffer, int32_t position, const char *text, int32_t size) {
  return append_length(buffer, position, text ? text : "", text_length(text), size);
}

int32_t ixa_str32_append(char *buffer, int32_t position, const char *text, int32_t size) {
  return append_length(buffer, position, text ? text : "", text_length(text), size);
}

int32_t ixa_str32_append_n(char *buffer, int32_t position, const char *text, int32_t n,
                           int32_t size) {
  return append_length(buffer, position, text ? text : "", text_length_n(text, n), size);
}

int32_t ixa_str32_cat(char *buffer, const char *text, int32_t size) {
  return ixa_str32_append(buffer, ixa_str32_len_bytes(buffer), text, size);
}

int32_t ixa_str32_cat_text(char *buffer, const char *text, int32_t size) {
  return ixa_str32_append_text(buffer, ixa_str32_len_bytes(buffer), text, size);
}
