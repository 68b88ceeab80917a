// Standard stream driver: binding of "in", "out" and "err", writes through
// the bound stream, and the fixed answers of every other operation.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kzm-error.h"
#include "vfs/drivers/sysdep-fs.h"
#include "sysdep/sysdep.h"

namespace {

// Puts module and code into one value, so the tests compare whole return values and would notice
// an error reported for another module.
constexpr int32_t vfs(uint32_t code) { return KZM_ERROR(KZM_EMOD_VFS, code); }

class SysdepStdio : public ::testing::Test {
 protected:
  void *fw() { return &area.file; }
  // The driver entry takes a va_list, which only a variadic function can build. The result waits
  // in r because va_end has to run before the return.
  int32_t fctrl(uint32_t command, ...) {
    va_list ap;
    va_start(ap, command);
    int32_t r = ops->fctrl(fw(), command, ap);
    va_end(ap);
    return r;
  }

  // Points the standard error at fd for the life of the guard.
  struct ErrRedirect {
    // The copy is taken in the initializer, before the body replaces descriptor 2; the other way
    // round the original stream would be lost.
    explicit ErrRedirect(int fd) : saved(dup(STDERR_FILENO)) { dup2(fd, STDERR_FILENO); }
    ~ErrRedirect() {
      // dup2 drops the redirected stream and puts the original back. The copy is then spare, and
      // closing it keeps a guard from leaking a descriptor.
      dup2(saved, STDERR_FILENO);
      close(saved);
    }
    int saved;
  };

  // Members are initialized in declaration order, so driver must stay above ops, which reads it.
  const kzm_filesys *driver = kzm_sysdep_get_stdio_driver();
  const kzm_filesys_ops *ops = driver->ops;
  // Work area handed to the driver: two pointers directly before the file record and 272 bytes
  // after it, the size the record test expects in filedesc_worksize.
  struct {
    void *driver_work = nullptr;
    void *mount_work = nullptr;
    sysdep_fs_file_work file{};
    char room[272] = {};
  } area;
};

TEST_F(SysdepStdio, RecordIsNamelessAndDropsAllFlags) {
  EXPECT_STREQ(driver->name, "");
  EXPECT_EQ(driver->magic, KZM_FILESYS_MAGIC);
  EXPECT_EQ(driver->open_flags, 0);
  EXPECT_EQ(driver->deny_flags, 0);
  EXPECT_EQ(driver->filedesc_worksize, 272);
}

TEST_F(SysdepStdio, OpenBindsTheNamedStream) {
  static const struct {
    const char *name;
    int32_t result;
    int fd;
    uint32_t flags;
  } kCases[] = {
      {"in", 0, 0, 1},  {"out", 0, 1, 2}, {"err", 0, 2, 2},
      {"dbg", vfs(KZM_SC_NODEV), 0, 0},
      {"", vfs(KZM_SC_NODEV), 0, 0},
      {nullptr, vfs(KZM_SC_NODEV), 0, 0},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    // No row expects -7, so an open that returns 0 without storing a descriptor is caught. Flags
    // are passed as 0, which means the stored 1 or 2 comes from the name.
    area.file.fd = -7;
    EXPECT_EQ(ops->open(fw(), c.name, 0, 0644), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(area.file.fd, c.fd);
    EXPECT_EQ(area.file.flags, c.flags);
  }
}

TEST_F(SysdepStdio, WritesReachTheStreamAndCloseLeavesItOpen) {
  char path[] = "/tmp/sysdep-stdio-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  {
    ErrRedirect redirect(fd);
    ASSERT_EQ(ops->open(fw(), "err", 0, 0644), 0);
    EXPECT_EQ(ops->write(fw(), "line one\n", 9), 9);
    char a[] = "two ", b[] = "parts\n";
    // The lengths leave out the terminators: 4 + 6 gives the 10 bytes expected from writev.
    kzm_iovec iov[] = {{a, 4}, {b, 6}};
    EXPECT_EQ(ops->writev(fw(), iov, 2), 10);
    EXPECT_EQ(ops->fflush(fw()), 0);
    EXPECT_EQ(ops->close(fw()), 0);
    // F_GETFD fails on a closed descriptor, so this shows that descriptor 2 outlived the driver's
    // close.
    EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1);
  }
  char buf[64] = {};
  // The redirected stream shares its offset with fd, which now stands at 19. Reading from offset 0
  // explicitly avoids a seek; a plain read would return nothing.
  EXPECT_EQ(pread(fd, buf, sizeof buf, 0), 19);
  EXPECT_STREQ(buf, "line one\ntwo parts\n");
  close(fd);
  unlink(path);
}

// A pipe or terminal cannot be synced; there is nothing to push.
TEST_F(SysdepStdio, FlushOfAPipeSucceeds) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  {
    ErrRedirect redirect(pipe_fds[1]);
    ASSERT_EQ(ops->open(fw(), "err", 0, 0644), 0);
    // One byte fits in the pipe's buffer, so writing before anyone reads does not block.
    EXPECT_EQ(ops->write(fw(), "x", 1), 1);
    EXPECT_EQ(ops->fflush(fw()), 0);
  }
  char c = 0;
  EXPECT_EQ(read(pipe_fds[0], &c, 1), 1);
  EXPECT_EQ(c, 'x');
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST_F(SysdepStdio, EveryOtherOperationHasItsFixedAnswer) {
  const int32_t kNoSys = vfs(KZM_SC_NOSYS);
  char out[16];
  kzm_stat st{};
  EXPECT_EQ(ops->init(nullptr), 0);
  // Mount and path calls get a null mount, so these answers must not depend on mount state.
  EXPECT_EQ(ops->mount(nullptr, "/", "x", "posix=1"), 0);
  EXPECT_EQ(ops->conv_path_inner(nullptr, "/", "/in", out, sizeof out), vfs(KZM_SC_NXIO));
  EXPECT_EQ(ops->conv_path_outer(nullptr, "/", "/in", out, sizeof out), vfs(KZM_SC_NXIO));
  EXPECT_EQ(ops->lseek(fw(), 0, 0), kNoSys);
  EXPECT_EQ(ops->fstat(fw(), &st), 0);
  EXPECT_EQ(ops->ftrunc(fw(), 0), kNoSys);
  EXPECT_EQ(ops->lstat(nullptr, "in", &st), 0);
  EXPECT_EQ(ops->ltrunc(nullptr, "in", 0), kNoSys);
  EXPECT_EQ(ops->unlink(nullptr, "in"), kNoSys);
  EXPECT_EQ(ops->move(nullptr, "in", "out", 0), kNoSys);
  EXPECT_EQ(ops->hardlink(nullptr, "in", "out"), kNoSys);
  EXPECT_EQ(ops->mkdir(nullptr, "d", 0644), kNoSys);
  EXPECT_EQ(ops->rmdir(nullptr, "d"), kNoSys);
  EXPECT_EQ(ops->opendir(fw(), "d"), kNoSys);
  EXPECT_EQ(ops->readdir(fw()), nullptr);
  EXPECT_EQ(ops->closedir(fw()), kNoSys);
  EXPECT_EQ(fctrl(0, nullptr), kNoSys);
}

}  // namespace
