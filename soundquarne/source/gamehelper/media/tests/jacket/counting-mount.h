// A pass-through file system that counts what reaches it: mounted over
// another path of the platform, it forwards every call there and counts
// the status calls by path and the opens, so a test sees how often the
// code under it touches the file system.
#ifndef GAMEHELPER_MEDIA_TESTS_COUNTING_MOUNT_H
#define GAMEHELPER_MEDIA_TESTS_COUNTING_MOUNT_H

#include <cstdint>

namespace media_test {

// Registers the "countfs" driver once; mount with
// kzm_fs_mount(mountpoint, forwarded path, "countfs", nullptr).
bool AddCountingFileSystem();
void RemoveCountingFileSystem();

struct FileSystemCalls {
  int64_t statusCalls;
  int64_t opens;
};
FileSystemCalls GetFileSystemCalls();

}  // namespace media_test

#endif
