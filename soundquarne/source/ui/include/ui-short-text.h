// A short text buffer filled by the platform's formatted output, and the
// clamping of list indexes. No state of their own; any thread.
#ifndef UI_SHORT_TEXT_H
#define UI_SHORT_TEXT_H

#include <cstdint>

constexpr int32_t kText128Capacity = 128;

// The current text is the heap block when one is set, else the inline text.
struct Text128 {
  char text[kText128Capacity];
  int32_t length;
  char *heap;  // a block of the platform heap, or null
  int32_t capacity;
};

// Frees a heap block, then formats into the inline text, cut at 127 bytes.
Text128 *FormatText128(Text128 *buffer, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// Frees the heap block; length and capacity 0.
void ClearText128(Text128 *buffer);
// Capacity 128, length 0, no heap block, the empty text.
void InitText128(Text128 *buffer);
const char *GetText128(const Text128 *buffer);
// Length of the current text, stored and returned.
int32_t UpdateText128Length(Text128 *buffer);
int32_t GetText128Capacity(const Text128 *buffer);

// The value when low <= value < high, else high - 1 for a value at or
// above high; never below low.
int32_t ClampIndex(int32_t value, int32_t low, int32_t high);
// True when low <= value < high; otherwise value := reset and false.
bool KeepIfInRange(int32_t *value, int32_t low, int32_t high, int32_t reset);

#endif
