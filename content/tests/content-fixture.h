// Boots the platform core, mounts the built data folder at "/data" and
// gives a scratch host folder; runs the content programs.
#ifndef KZM_CONTENT_TESTS_FIXTURE_H
#define KZM_CONTENT_TESTS_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-mdigest.h"
#include "kzm-vfs.h"
#include "sndpack.h"

namespace content_test {

// Gives each test a booted platform core with the built data folder mounted, plus an empty scratch
// folder of its own. SetUp boots on a heap the fixture owns, then mounts, then makes the folder;
// TearDown undoes mount and core before the members are destroyed. The free functions below need
// none of that state and work on host paths.
constexpr double kTrackSeconds = KZM_DEMO_TRACK_SECONDS;

class ContentTest : public ::testing::Test {
 protected:
  static constexpr size_t kHeapBytes = 64u << 20;

  void SetUp() override {
    // Elements of uint64_t keep the heap 8-byte aligned: 64 MiB / 8 is 8388608 of them. The array
    // must outlive kzm_shutdown, so it is a member and not a local.
    heap_.reset(new uint64_t[kHeapBytes / 8]);
    kzm_boot_mini(nullptr, heap_.get(), (int32_t)kHeapBytes, nullptr, Quiet, nullptr);
    ASSERT_GT(kzm_fs_mount("/data", KZM_CONTENT_DATA, "fs", nullptr), 0);
    char pattern[] = "/tmp/content-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
  }

  void TearDown() override {
    kzm_fs_umount("/data");
    kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    std::error_code ec;
    // TearDown also runs when an assertion in SetUp failed, so scratch_ may still be empty; the
    // error_code form then does not throw.
    std::filesystem::remove_all(scratch_, ec);
  }

  std::string scratch_;

 private:
  static void Quiet(const void *, uint32_t, void *) {}
  std::unique_ptr<uint64_t[]> heap_;
};

// Runs a command; its exit status, with stdout in *out.
inline int RunCommand(const std::string &command, std::string *out) {
  out->clear();
  // Stderr is merged into the pipe, so *out also holds what a program prints as diagnostics.
  FILE *pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out->append(chunk, n);
  int status = pclose(pipe);
  // A command ended by a signal has no exit status and gives -1, as a failed popen does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// SHA-256 over each path and its bytes, in the order given.
inline std::string TreeDigest(const std::string &dir, const std::vector<std::string> &names) {
  alignas(16) uint8_t local[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *ctx = mdigest_create_local(MDIGEST_SHA256, local, sizeof local);
  for (const std::string &name : names) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(sndpack::ReadHostFile(dir + "/" + name, &bytes)) << name;
    // The + 1 hashes the terminating zero too, which keeps a name apart from the bytes after it.
    mdigest_update(ctx, name.c_str(), (uint32_t)name.size() + 1);
    mdigest_update(ctx, bytes.data(), (uint32_t)bytes.size());
  }
  uint8_t out[32];
  mdigest_finish(ctx, out, sizeof out);
  char hex[65];
  // Each call writes two digits and a zero that the next overwrites; the last zero lands on
  // hex[64].
  for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", out[i]);
  return hex;
}

}  // namespace content_test

#endif
