// Reading a configuration file before the file system is up: a folder, a
// device or a pipe named by mistake is refused without holding more than
// the cap in memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "memory-document.h"

namespace {

constexpr size_t kCap = 1u << 20;

class HostFileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/memory-document-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override {
    for (const char *name : {"small", "cap", "over", "sparse", "fifo"}) unlink(Path(name).c_str());
    rmdir(dir_.c_str());
  }

  std::string Path(const char *name) const { return dir_ + "/" + name; }

  void WriteSized(const char *name, size_t size) {
    int fd = open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, (off_t)size), 0);
    close(fd);
  }

  std::string dir_;
};

// Size cases: the whole file up to the cap, EFBIG and nothing kept past it.
TEST_F(HostFileRead, FilesUpToTheCapAreReadWholeAndLargerOnesRefused) {
  WriteSized("small", 10);
  WriteSized("cap", kCap);
  WriteSized("over", kCap + 1);
  WriteSized("sparse", 100u << 20);
  struct Row {
    std::string path;
    int error;
    size_t size;
  } rows[] = {{Path("small"), 0, 10},
              {Path("cap"), 0, kCap},
              {Path("over"), EFBIG, 0},
              {Path("sparse"), EFBIG, 0},
              {"/dev/zero", EFBIG, 0},
              {dir_, EISDIR, 0},
              {Path("missing"), ENOENT, 0}};
  for (const Row &r : rows) {
    std::string bytes = "left over";
    EXPECT_EQ(host_file_read(r.path.c_str(), kCap, &bytes), r.error) << r.path;
    EXPECT_EQ(bytes.size(), r.size) << r.path;
    if (r.error) {
      EXPECT_LT(bytes.capacity(), kCap) << r.path;
    }
  }
}

// A writer that never stops: the read ends at the cap and the writer sees
// its reader gone.
TEST_F(HostFileRead, EndlessPipeIsRefusedAtTheCap) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  std::thread writer([this] {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    int fd = open(Path("fifo").c_str(), O_WRONLY);
    if (fd < 0) return;
    char chunk[4096] = {};
    while (write(fd, chunk, sizeof chunk) > 0) {
    }
    close(fd);
  });
  std::string bytes;
  EXPECT_EQ(host_file_read(Path("fifo").c_str(), kCap, &bytes), EFBIG);
  EXPECT_TRUE(bytes.empty());
  writer.join();
}

}  // namespace
