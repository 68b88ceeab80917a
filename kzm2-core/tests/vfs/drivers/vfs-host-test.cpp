// The file interface over the host folder driver and the standard input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kzm-desc.h"
#include "kzm-sysdep.h"
#include "vfs/vfs-fixture.h"
#include "vfs/vfs-boot.h"

namespace vfs_test {
namespace {

class VfsHostTest : public VfsTest {
 protected:
  void SetUp() override {
    VfsTest::SetUp();
    char pattern[] = "/tmp/vfs-host-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The driver has to be registered before a mount can name it; TearDown goes the other way,
    // unmounting first.
    ASSERT_GT(kzm_fs_addfs(kzm_sysdep_get_fs_driver()), 0);
    ASSERT_GT(kzm_fs_mount("/", root_.c_str(), "fs", "posix=1"), 0);
  }
  void TearDown() override {
    EXPECT_EQ(kzm_fs_umount("/"), 0);
    EXPECT_EQ(kzm_fs_delfs("fs"), 0);
    VfsTest::TearDown();
    std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string root_;
};

TEST_F(VfsHostTest, FilesAndDirectoriesThroughTheHostFolder) {
  ASSERT_EQ(kzm_fs_mkdir("/d", 0777), 0);
  ASSERT_EQ(kzm_fs_chdir("/d"), 2);
  // After the chdir this relative name resolves to "/d/f.txt", the path checked below.
  int32_t fd = kzm_fs_open("f.txt", 0x32, 0644);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(kzm_fs_fprintf(fd, "hello %d", 42), 8);
  EXPECT_EQ(kzm_fs_close(fd), 0);

  kzm_stat st;
  ASSERT_EQ(kzm_fs_lstat("/d/f.txt", &st), 1);
  uint64_t size = st.st_size;
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
  ASSERT_EQ(kzm_fs_lstat("/d", &st), 1);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_DIR);
  EXPECT_EQ(kzm_fs_lstat("/d/missing", &st), 0);

  char host[256];
  EXPECT_EQ(kzm_fs_convert_path(host, "f.txt"), 1);
  EXPECT_EQ(host, root_ + "/d/f.txt");

  EXPECT_EQ(kzm_fs_move("/d/f.txt", "/d/g.txt", 0), 0);
  fd = kzm_fs_open("/d/g.txt", 1, 0644);
  ASSERT_GT(fd, 0);
  // The zeroed buffer supplies the terminator, as the file holds only the 8 characters of "hello
  // 42".
  char text[16] = "";
  EXPECT_EQ(kzm_fs_read(fd, text, sizeof text), 8);
  EXPECT_STREQ(text, "hello 42");
  kzm_fs_close(fd);

  int32_t dd = kzm_fs_opendir("/d");
  ASSERT_GT(dd, 0);
  bool seen = false;
  while (const char *name = kzm_fs_readdir(dd)) seen |= std::string(name) == "g.txt";
  EXPECT_TRUE(seen);
  // Reading on after the end keeps giving null and does not start over.
  EXPECT_EQ(kzm_fs_readdir(dd), nullptr);
  kzm_fs_closedir(dd);

  EXPECT_EQ(kzm_fs_unlink("/d/g.txt"), 0);
  EXPECT_EQ(kzm_fs_rmdir("/d"), 0);
  EXPECT_EQ(kzm_fs_lstat("/d", &st), 0);
}

TEST_F(VfsHostTest, GetsReadsLinesFromTheStandardInput) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // Keeps the real standard input so that it can be put back after the test.
  int saved = dup(STDIN_FILENO);
  ASSERT_GE(dup2(pipe_fds[0], STDIN_FILENO), 0);
  const char input[] = "abcde\nabcde\n";
  ASSERT_EQ(write(pipe_fds[1], input, sizeof input - 1), (ssize_t)(sizeof input - 1));
  // With the only write end closed, the reader meets the end of input after the second line; left
  // open, the last gets would wait for more.
  close(pipe_fds[1]);
  // Started once the pipe is already in place as descriptor 0.
  kzm_fs_stdio_boot();
  char buf[8];
  EXPECT_EQ(kzm_fs_gets(buf, 8), 6);
  EXPECT_STREQ(buf, "abcde\n");
  // A line that does not fit is cut to three characters plus terminator, and the result is then
  // the buffer size. The rest, "de" and the line end, stays for the next call.
  EXPECT_EQ(kzm_fs_gets(buf, 4), 4);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(kzm_fs_gets(buf, 8), 3);
  EXPECT_STREQ(buf, "de\n");
  EXPECT_EQ(kzm_fs_gets(buf, 8), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(kzm_fs_gets(buf, 0), 0);
  kzm_fs_stdio_shutdown();
  dup2(saved, STDIN_FILENO);
  close(saved);
  close(pipe_fds[0]);
}

}  // namespace
}  // namespace vfs_test
