// A file system booted in a test buffer with an in-memory test driver
// whose calls are counted and recorded.
#ifndef KZM_TESTS_VFS_FIXTURE_H
#define KZM_TESTS_VFS_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "boot/desc-fixture.h"
#include "heap/global-heap.h"
#include "kzm-heap.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"
#include "vfs/vfs.h"
#include "boot/desc-boot.h"
#include "thread/thread-boot.h"
#include "vfs/vfs-boot.h"

namespace vfs_test {

// Supplies a complete driver made of plain functions and the test fixtures that boot the file
// system on top of it. A kzm_fs_* call goes through kTestOps to a t_ function, which locks the
// shared DriverState, records the call and works on the file map. Tests then read that state
// directly. The functions find it through g_state, which SetUp has to set before the file system
// can call them.
inline int32_t err(int sc) { return KZM_ERROR(KZM_EMOD_VFS, sc); }

// Files are keyed "<fsroot>:<mount-relative path>".
struct DriverState {
  // Taken by the driver functions that touch the state, since tests may read from several threads.
  // Test code reads the fields without it while no other thread is inside the driver.
  std::mutex lock;
  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<std::string> dirs;
  int inits = 0, finishes = 0, mounts = 0, umounts = 0;
  // These only count up within a test, so tests compare values from before and after a call.
  int seeks = 0, reads = 0, writes = 0, closes = 0;
  // Returned as they are by t_init and t_mount; a test sets an error here to make that step fail.
  int32_t init_result = 0, mount_result = 0;
  uint32_t last_open_flags = 0;
  std::string last_path;
  std::vector<std::pair<int64_t, uint32_t>> write_log;  // offset, size
};

inline DriverState *g_state;

// Per-descriptor work area; driver() passes its size to the file system, which hands the block
// back as the void pointer. It stores the key instead of a pointer to the data, so each call looks
// the file up again and an erased file leaves nothing dangling. t_open sets key and at, t_opendir
// only dir_next.
struct FileWork {
  char key[300];
  int64_t at;
  size_t dir_next;
};

inline FileWork *fw_of(void *fw) { return static_cast<FileWork *>(fw); }

inline int32_t t_init(void *) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->inits++;
  return g_state->init_result;
}
inline void t_finish(void *) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->finishes++;
}
inline int32_t t_mount(void *, const char *, const char *, const char *) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->mounts++;
  return g_state->mount_result;
}
inline void t_umount(void *) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->umounts++;
}
// snprintf returns the length without the terminator, so a result equal to size was already cut
// and counts as too long. "img" and "/f" give "img:/f", 6 characters that need a size of at least
// 7.
inline int32_t t_conv(void *, const char *fsroot, const char *rest, char *out, uint32_t size) {
  int n = std::snprintf(out, size, "%s:%s", fsroot, rest);
  return n >= 0 && (uint32_t)n < size ? 0 : err(KZM_SC_NAMETOOLONG);
}
inline int32_t t_open(void *fw, const char *path, uint32_t flags, uint32_t) {
  std::lock_guard<std::mutex> g(g_state->lock);
  // Recorded before the existence check, so a refused open also shows which flags and path
  // arrived.
  g_state->last_open_flags = flags;
  g_state->last_path = path;
  bool exists = g_state->files.count(path) != 0;
  if (!exists && !(flags & KZM_O_CREAT)) return err(KZM_SC_NOENT);
  if (!exists || (flags & KZM_O_TRUNC)) g_state->files[path].clear();
  std::snprintf(fw_of(fw)->key, sizeof fw_of(fw)->key, "%s", path);
  fw_of(fw)->at = 0;
  return 0;
}
inline int32_t t_close(void *) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->closes++;
  // A distinctive nonzero result, so tests can see that the driver's value reaches the caller of
  // kzm_fs_close; t_closedir uses 5 to be told apart.
  return 7;
}
inline int64_t t_lseek(void *fw, int64_t offset, int32_t whence) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->seeks++;
  // whence 2 counts from the end and 1 from the current position, anything else from the start.
  // Positions past the end are accepted.
  int64_t base = whence == 2 ? (int64_t)g_state->files[fw_of(fw)->key].size()
                             : whence == 1 ? fw_of(fw)->at : 0;
  return fw_of(fw)->at = base + offset;
}
inline int32_t t_read(void *fw, void *buf, uint32_t size) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->reads++;
  std::vector<uint8_t> &data = g_state->files[fw_of(fw)->key];
  int64_t at = fw_of(fw)->at;
  // At or past the end nothing is read. With 100 bytes of data and at = 90, a request for 200
  // returns 10.
  uint32_t n = at >= (int64_t)data.size() ? 0 : (uint32_t)std::min<int64_t>(size, data.size() - at);
  std::memcpy(buf, data.data() + at, n);
  fw_of(fw)->at += n;
  return (int32_t)n;
}
inline int32_t t_write(void *fw, const void *buf, uint32_t size) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->writes++;
  std::vector<uint8_t> &data = g_state->files[fw_of(fw)->key];
  int64_t at = fw_of(fw)->at;
  // Logs the offset before the position moves on.
  g_state->write_log.emplace_back(at, size);
  // resize fills a gap with zeros: 10 bytes written at 9200 to a 9100-byte file make it 9210 long,
  // with 100 zeros in between.
  if (data.size() < (size_t)at + size) data.resize((size_t)at + size);
  std::memcpy(data.data() + at, buf, size);
  fw_of(fw)->at += size;
  return (int32_t)size;
}
// Serves both vector slots of the table, so vector reads and writes cannot be satisfied by the
// driver directly.
inline int32_t t_iov(void *, const kzm_iovec *, int32_t) { return err(KZM_SC_NOSYS); }
inline int32_t t_fflush(void *) { return 0; }
inline int32_t t_fstat(void *fw, kzm_stat *st) {
  std::lock_guard<std::mutex> g(g_state->lock);
  st->st_size = g_state->files[fw_of(fw)->key].size();
  st->st_type = KZM_ST_TYPE_FILE;
  return 1;
}
inline int64_t t_ftrunc(void *, int64_t) { return err(KZM_SC_NOSYS); }
// Returns 1 when the file is found, like t_fstat. On NOENT st is left untouched, but the path is
// still recorded.
inline int32_t t_lstat(void *, const char *path, kzm_stat *st) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->last_path = path;
  if (g_state->files.count(path)) {
    st->st_type = KZM_ST_TYPE_FILE;
    st->st_size = g_state->files[path].size();
    return 1;
  }
  return err(KZM_SC_NOENT);
}
inline int64_t t_ltrunc(void *, const char *, int64_t) { return err(KZM_SC_NOSYS); }
inline int32_t t_unlink(void *, const char *path) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->last_path = path;
  return g_state->files.erase(path) ? 0 : err(KZM_SC_NOENT);
}
// Moves no data; it only records both paths joined by ">", such as "r:/a>r:/b", for the test to
// compare.
inline int32_t t_move(void *, const char *from, const char *to, uint8_t) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->last_path = std::string(from) + ">" + to;
  return 0;
}
inline int32_t t_link(void *, const char *, const char *) { return err(KZM_SC_NOSYS); }
inline int32_t t_mkdir(void *, const char *path, uint32_t) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->last_path = path;
  return 0;
}
inline int32_t t_rmdir(void *, const char *path) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->last_path = path;
  return 0;
}
// Directories list the names in dirs.
inline int32_t t_opendir(void *fw, const char *path) {
  std::lock_guard<std::mutex> g(g_state->lock);
  g_state->last_path = path;
  fw_of(fw)->dir_next = 0;
  return 0;
}
// The returned pointer refers to the string inside dirs, so it holds only until a test changes
// that list.
inline const char *t_readdir(void *fw) {
  std::lock_guard<std::mutex> g(g_state->lock);
  size_t i = fw_of(fw)->dir_next;
  if (i >= g_state->dirs.size()) return nullptr;
  fw_of(fw)->dir_next++;
  return g_state->dirs[i].c_str();
}
inline int32_t t_closedir(void *) { return 5; }
// Reads exactly one int32_t, so a caller has to pass one after the command.
inline int32_t t_fctrl(void *, uint32_t command, va_list args) {
  return (int32_t)command + va_arg(args, int32_t);
}

// Filled by position, so the order must follow the struct. Neighbours with the same signature,
// such as t_mkdir's path-only relatives, would swap without a compile error.
inline const kzm_filesys_ops kTestOps = {
    t_init,  t_finish, t_mount, t_umount,  t_conv,   t_conv,  t_open,    t_close, t_lseek,
    t_read,  t_iov,    t_write, t_iov,     t_fflush, t_fstat, t_ftrunc,  t_lstat, t_ltrunc,
    t_unlink, t_move,  t_link,  t_mkdir,   t_rmdir,  t_opendir, t_readdir, t_closedir, t_fctrl};

// open_flags limits which flags reach the driver, and deny_flags lists those that make an open
// fail. The record keeps the name pointer, not a copy of the text.
inline kzm_filesys driver(const char *name, uint16_t open_flags = 0x00F3, uint16_t deny_flags = 0) {
  return kzm_filesys{name, KZM_FILESYS_MAGIC, &kTestOps, 16, 16, (int32_t)sizeof(FileWork),
                     open_flags, deny_flags};
}

class VfsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the boot because every recording driver function dereferences this pointer.
    g_state = &state_;
    kzm_fs_config config{};
    config.nr_filesys = 4;
    config.nr_mountpoint = 8;
    config.nr_mounttable = 4;
    // DescriptorPoolRunsOutAndRecovers opens exactly this many descriptors before it expects
    // NOMEM; change both together.
    config.nr_filedesc = 6;
    config.link_limit = 4;
    kzm_fs_boot(fs_memory_.data(), fs_memory_.size() * sizeof fs_memory_[0], &config);
  }
  // Runs while the members still exist, so driver calls made during shutdown can still reach
  // state_.
  void TearDown() override { kzm_fs_shutdown(); }

  // Registers name with the test operations and mounts it at mntpoint.
  int32_t Mount(const char *mntpoint, const char *fsroot, const char *name = "tdrv",
                uint16_t open_flags = 0x00F3, uint16_t deny_flags = 0) {
    kzm_filesys record = driver(name, open_flags, deny_flags);
    // A failed registration returns 0, so one check for a result above 0 covers both steps.
    if (kzm_fs_addfs(&record) <= 0) return 0;
    return kzm_fs_mount(mntpoint, fsroot, name, nullptr);
  }

  void PutFile(const std::string &key, std::vector<uint8_t> data) {
    state_.files[key] = std::move(data);
  }

  // A linear congruential generator, so equal seeds give equal bytes. It takes bits 16 to 23
  // because the low bits of such a generator repeat after very short periods.
  std::vector<uint8_t> Pattern(size_t size, uint32_t seed = 1) {
    std::vector<uint8_t> data(size);
    uint32_t x = seed;
    for (uint8_t &b : data) {
      x = x * 1103515245u + 12345u;
      b = (uint8_t)(x >> 16);
    }
    return data;
  }

  bool Logged(const std::string &line) { return log_.count(line) > 0; }

  // Members are built in this order and destroyed in reverse, so the log capture is in place
  // before the descriptor table and heap are made, and outlives them.
  DriverState state_;
  LogCapture log_;
  DescTable desc_{256};
  GlobalHeap heap_{0x40000, GlobalHeap::kConventional};
  // 32768 elements of 8 bytes give 262144 bytes, aligned for uint64_t.
  std::vector<uint64_t> fs_memory_ = std::vector<uint64_t>(32768);
};

// The file system over booted platform threads, for drivers that take
// platform mutexes.
class VfsThreadedTest : public VfsTest {
 protected:
  void SetUp() override {
    kzm_thread_config config;
    kzm_thread_config_default(&config);
    void *end = kzm_thread_boot(thread_memory_.data(), thread_memory_.size(), &config);
    // The boot returns the end of the memory it used, which must lie within the 4 MiB buffer.
    ASSERT_LE(static_cast<char *>(end), thread_memory_.data() + thread_memory_.size());
    kzm_desc_start();
    kzm_thread_start(config.priority);
    // The file system comes up last, once descriptors and threads are running; TearDown takes it
    // down first for the same reason.
    VfsTest::SetUp();
  }
  void TearDown() override {
    VfsTest::TearDown();
    kzm_desc_shutdown();
    kzm_thread_shutdown();
  }

 private:
  std::vector<char> thread_memory_ = std::vector<char>(4u << 20);
};

}  // namespace vfs_test

#endif
