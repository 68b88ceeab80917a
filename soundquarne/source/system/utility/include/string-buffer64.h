// A text composed by appends: up to 63 bytes live in the buffer's own
// 64-byte store; a longer text moves to a heap block of the needed size
// plus 64, and to a fresh, larger block each time it outgrows that one. It
// never moves back. After every append the text is terminated, so Text()
// can be handed on as a C text at any time.
//
// Length stays below capacity. A growth whose block the heap cannot give,
// or that would pass INT32_MAX, leaves the buffer as it was, drops the
// append and logs one line.
#ifndef STRING_BUFFER64_H
#define STRING_BUFFER64_H

#include <cstdint>

class StringBuffer64 {
 public:
  static constexpr int32_t kInline = 64;

  StringBuffer64();
  StringBuffer64(const StringBuffer64 &source);
  StringBuffer64 &operator=(const StringBuffer64 &) = delete;
  ~StringBuffer64();

  // The text may lie anywhere, this buffer's own store included.
  StringBuffer64 &Append(const char *text);
  // Room for needed bytes, terminator included; false when it could not be
  // had. A new block holds the text without its terminator.
  bool Reserve(int32_t needed);
  void Terminate();
  static char *CopyBytes(char *destination, const char *source, int32_t count);

  const char *Text() const { return Store(); }
  int32_t Length() const { return length_; }
  int32_t Capacity() const { return capacity_; }
  // The heap block, or null while the text is in the inline store.
  const char *HeapBlock() const { return heap_; }

 private:
  char *Store() { return heap_ ? heap_ : inline_; }
  const char *Store() const { return heap_ ? heap_ : inline_; }
  bool Grow(int32_t needed, const char *tail, int32_t tail_length);

  char inline_[kInline];
  int32_t length_;
  char *heap_;
  int32_t capacity_;
};

#endif
