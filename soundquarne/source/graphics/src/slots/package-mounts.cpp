// Mounts of a package load. Names that do not fit their buffers are never
// mounted cut short: the mount fails instead. A copy in memory is freed
// only once nothing is mounted over it.
#include "slots/package-mounts.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "kzm-time.h"
#include "kzm-vfs.h"
#include "tl2d-common.h"
#include "tl2d-memory.h"

namespace TL2D {
namespace {

constexpr const char *kRamImagePrefix = "/mnt/tl2d/rmp";
constexpr int32_t kOptionBytes = 128;
// Marks an empty descriptor and doubles as this file's own failure result; a descriptor counts as
// mounted only when it is positive.
constexpr int32_t kNotMounted = -1;

// Counts RAM file systems so that two loads at once never pick one name.
volatile int32_t g_ramImageCounter = 0;

// snprintf returns the length the whole text needs, so 255 characters fit the 256 bytes and 256 do
// not. On false the buffer may hold a cut name, which must not be used.
bool CopyName(char *buffer, const char *text) {
  int32_t n = std::snprintf(buffer, kMountNameBytes, "%s", text);
  return n >= 0 && n < kMountNameBytes;
}

// Reads the whole file into a new block of the engine's allocator.
int32_t ReadWholeFile(RamImageRecord *record, const char *path) {
  int32_t fd = OpenFileForRead(path);
  if (fd < 0) return fd;
  int64_t size = GetFileSizeOfDescriptor(fd);
  int32_t result = kNotMounted;
  if (size >= 0 && size <= INT32_MAX) {
    record->contents = static_cast<uint8_t *>(Allocate(static_cast<uint64_t>(size)));
    record->size = static_cast<uint32_t>(size);
    uint32_t done = 0;
    while (record->contents != nullptr && done < record->size) {
      // A read may give fewer bytes than asked for, so the next one continues at done: for 100
      // bytes, reads of 60 and 40 move it to 60 and then 100. Zero or a negative result ends the
      // loop short, and the function then reports kNotMounted.
      int32_t n = kzm_fs_read(fd, record->contents + done, record->size - done);
      if (n <= 0) break;
      done += static_cast<uint32_t>(n);
    }
    // A partly filled block is not freed here; it stays in the record until DestroyRamImage.
    if (record->contents != nullptr && done == record->size) result = 0;
  }
  kzm_fs_close(fd);
  return result;
}

void FreeContents(RamImageRecord *record) {
  if (record->contents != nullptr) Free(record->contents);
  record->contents = nullptr;
  record->size = 0;
}

// Resetting the descriptor makes a second unmount of the same record do nothing.
void UnmountDescriptor(int32_t *descriptor) {
  if (*descriptor > 0) kzm_fs_umount_by_desc(static_cast<uint32_t>(*descriptor));
  *descriptor = kNotMounted;
}

}  // namespace

void InitMountRecord(MountRecord *record) {
  record->descriptor = kNotMounted;
  record->name[0] = '\0';
}

int32_t MountPackagePath(MountRecord *record, const char *name, const char *source,
                         const char *type, const char *options) {
  // Undoes the record's previous mount first, as overwriting its descriptor would leave that mount
  // with no way to be undone.
  UnmountRecord(record);
  if (!CopyName(record->name, name)) return kNotMounted;
  int32_t result = kzm_fs_mount(record->name, source, type, options);
  if (result > 0) record->descriptor = result;
  return result;
}

void UnmountRecord(MountRecord *record) { UnmountDescriptor(&record->descriptor); }

void InitRamImage(RamImageRecord *record) {
  record->ramDescriptor = kNotMounted;
  record->ramName[0] = '\0';
  record->linkDescriptor = kNotMounted;
  record->linkName[0] = '\0';
  record->contents = nullptr;
  record->size = 0;
}

int32_t LoadRamImage(RamImageRecord *record, const char *linkName, const char *path) {
  DestroyRamImage(record);
  int32_t result = ReadWholeFile(record, path);
  if (result < 0) return result;
  // The name is the prefix, the counter and the clock in milliseconds, such as
  // /mnt/tl2d/rmp_3_51200.
  int32_t n = std::snprintf(record->ramName, kMountNameBytes, "%s_%d_%d", kRamImagePrefix,
                            AtomicIncrement(&g_ramImageCounter),
                            static_cast<int32_t>(kzm_time_get_msec()));
  if (n < 0 || n >= kMountNameBytes) return kNotMounted;
  char options[kOptionBytes];
  // The options carry the address of the record's own block, so the block has to outlive the RAM
  // file system.
  MakeRamOptions(options, kOptionBytes, record->contents, record->size);
  result = kzm_fs_mount(record->ramName, "image.bin", "ramfs", options);
  if (result < 1) return result;
  record->ramDescriptor = result;
  char source[kMountNameBytes];
  if (MakeImagePath(source, kMountNameBytes, record->ramName) >= kMountNameBytes) return kNotMounted;
  // Returning here leaves the RAM file system mounted and the bytes allocated; the record still
  // holds both, and the caller undoes them with DestroyRamImage.
  if (!CopyName(record->linkName, linkName)) return kNotMounted;
  result = kzm_fs_mount(record->linkName, source, "link", "");
  if (result > 0) record->linkDescriptor = result;
  return result;
}

void DestroyRamImage(RamImageRecord *record) {
  // The link goes first because its source is a path inside the RAM file system, which in turn
  // lies over the bytes freed last.
  UnmountDescriptor(&record->linkDescriptor);
  UnmountDescriptor(&record->ramDescriptor);
  FreeContents(record);
}

int32_t MakeImagePath(char *buffer, int32_t size, const char *mountPoint) {
  int32_t n = std::snprintf(buffer, static_cast<size_t>(size), "%s/image.bin", mountPoint);
  // A formatting error is reported as size too, so one test for a result of at least size catches
  // both failures. With size 256, a mount point of 245 characters gives 255 and fits, while 246
  // gives 256 and is cut.
  if (n < 0) return size;
  return n < size ? n : size;
}

// The size is written in hexadecimal: 4096 bytes become size=0x1000.
void MakeRamOptions(char *buffer, int32_t size, const void *data, uint32_t bytes) {
  std::snprintf(buffer, static_cast<size_t>(size), "base=%p,size=0x%x,mode=ro", data, bytes);
}

}  // namespace TL2D
