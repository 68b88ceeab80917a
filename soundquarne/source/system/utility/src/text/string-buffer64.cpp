// The growable text buffer. A growth copies the text into the new block
// before the old one goes; an append's own bytes are copied in the same
// step, so a text that lies inside the old block is read while it exists.
#include "string-buffer64.h"

#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"

StringBuffer64::StringBuffer64() : length_(0), heap_(nullptr), capacity_(kInline) {
  inline_[0] = '\0';
}

StringBuffer64::StringBuffer64(const StringBuffer64 &source) : StringBuffer64() {
  if (!Reserve(source.length_ + 1)) return;
  CopyBytes(Store(), source.Store(), source.length_);
  length_ = source.length_;
  Terminate();
}

StringBuffer64::~StringBuffer64() { kzm_heap_free(heap_); }

char *StringBuffer64::CopyBytes(char *destination, const char *source, int32_t count) {
  if (count > 0) std::memmove(destination, source, static_cast<size_t>(count));
  return destination;
}

void StringBuffer64::Terminate() { Store()[length_] = '\0'; }

bool StringBuffer64::Grow(int32_t needed, const char *tail, int32_t tail_length) {
  if (needed > INT32_MAX - kInline) {
    log_warning("StringBuffer64", "a text of %d bytes is refused", needed);
    return false;
  }
  int32_t capacity = needed + kInline;
  auto *block = static_cast<char *>(kzm_heap_alloc(nullptr, static_cast<uint32_t>(capacity), 0));
  if (!block) {
    log_warning("StringBuffer64", "no block of %d bytes: the text stays as it was", capacity);
    return false;
  }
  CopyBytes(block, Store(), length_);
  CopyBytes(block + length_, tail, tail_length);
  kzm_heap_free(heap_);
  heap_ = block;
  capacity_ = capacity;
  return true;
}

bool StringBuffer64::Reserve(int32_t needed) {
  return needed <= capacity_ || Grow(needed, nullptr, 0);
}

StringBuffer64 &StringBuffer64::Append(const char *text) {
  size_t n = std::strlen(text);
  if (n >= static_cast<size_t>(INT32_MAX - kInline - length_)) {
    log_warning("StringBuffer64", "an append of %zu bytes is refused", n);
    return *this;
  }
  auto count = static_cast<int32_t>(n);
  int32_t needed = length_ + count + 1;
  if (needed > capacity_) {
    if (!Grow(needed, text, count)) return *this;
  } else {
    CopyBytes(Store() + length_, text, count);
  }
  length_ += count;
  Terminate();
  return *this;
}
