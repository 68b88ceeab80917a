#include <atomic>
#include <cstring>

#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "tl2d-common.h"

namespace TL2D {
namespace {

constexpr uint32_t kSmallFieldMask = 0x3FFu << 1;
constexpr uint32_t kLargeFieldMax = 0x1FFFFFu;
std::atomic<bool> g_libraryRunning{false};

uint32_t SetSmall(uint32_t word, int32_t value, int32_t bound) {
  word &= ~kSmallFieldMask;
  if (value < 0) return word;
  uint32_t stored = static_cast<uint32_t>(value > bound ? bound : value);
  return word | (stored << 1);
}

}  // namespace

int32_t AtomicIncrement(volatile int32_t *counter) {
  return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
}

bool IsPlainFileName(const char *name) {
  if (name == nullptr || name[0] == '\0' || std::strstr(name, "..") != nullptr) return false;
  for (const unsigned char *c = reinterpret_cast<const unsigned char *>(name); *c != 0; c++)
    if (*c < 0x20 || *c == 0x7f || *c == '/' || *c == '\\') return false;
  return true;
}

int32_t OpenFileForRead(const char *path) { return kzm_fs_open(path, KZM_O_RDONLY, 0644); }

int64_t GetFileSizeOfDescriptor(int32_t fd) {
  kzm_stat status;
  if (kzm_fs_fstat(fd, &status) < 0) return -1;
  return static_cast<int64_t>(status.st_size);
}

bool IsLibraryRunning() { return g_libraryRunning.load(); }
void SetLibraryRunning(bool running) { g_libraryRunning.store(running); }

namespace PackedWord {

uint32_t SetSmallClamped127(uint32_t word, int32_t value) { return SetSmall(word, value, 127); }
uint32_t SetSmallClamped15(uint32_t word, int32_t value) { return SetSmall(word, value, 15); }

uint32_t SetLarge(uint32_t word, int32_t value) {
  word &= 0x7FFu;
  if (value < 0) return word;
  uint32_t stored = static_cast<uint32_t>(value);
  if (stored > kLargeFieldMax) stored = kLargeFieldMax;
  return word | (stored << 11);
}

}  // namespace PackedWord
}  // namespace TL2D
