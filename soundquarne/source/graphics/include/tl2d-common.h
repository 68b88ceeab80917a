// Small checks and helpers every part of the engine shares.
#ifndef TL2D_COMMON_H
#define TL2D_COMMON_H

#include <cstdint>

namespace TL2D {

constexpr int32_t kMinPriority = 0;
constexpr int32_t kMaxPriority = 200;

// The player's status codes are negative.
inline bool IsFailure(int32_t result) { return result < 0; }
inline bool IsValidPriority(int32_t priority) {
  return priority >= kMinPriority && priority <= kMaxPriority;
}
inline bool IsValidIndex(int32_t index, int32_t count) { return index >= 0 && index < count; }

// Adds 1 atomically and returns the new value.
int32_t AtomicIncrement(volatile int32_t *counter);

// Opens for reading through the platform file system; the descriptor or a
// negative status.
int32_t OpenFileForRead(const char *path);
// The file's size, -1 when its status cannot be read.
int64_t GetFileSizeOfDescriptor(int32_t fd);

// A name from data or the online service that enters a file path must
// stay one plain name: not empty, no "..", no "/" or "\\", no control byte.
bool IsPlainFileName(const char *name);

// Set by the engine's start-up, cleared by its shutdown.
bool IsLibraryRunning();
void SetLibraryRunning(bool running);

// A 32-bit word of three fields: a flag in bit 0, a small number in bits
// 1 to 10 and a large number in bits 11 to 31. A negative number clears
// its field; a number past its bound is stored as the bound.
namespace PackedWord {
inline bool GetFlag(uint32_t word) { return (word & 1u) != 0; }
inline uint32_t SetFlag(uint32_t word) { return word | 1u; }
inline int32_t GetSmall(uint32_t word) { return static_cast<int32_t>((word >> 1) & 0x3FFu); }
inline int32_t GetLarge(uint32_t word) { return static_cast<int32_t>(word >> 11); }
uint32_t SetSmallClamped127(uint32_t word, int32_t value);
uint32_t SetSmallClamped15(uint32_t word, int32_t value);
uint32_t SetLarge(uint32_t word, int32_t value);
}  // namespace PackedWord

}  // namespace TL2D

#endif
