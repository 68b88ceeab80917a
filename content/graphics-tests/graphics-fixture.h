// Boots the platform core with the built data folder at "/data", reads the
// manifests, and gives a scratch host folder; runs the content programs.
#ifndef KZM_CONTENT_GRAPHICS_FIXTURE_H
#define KZM_CONTENT_GRAPHICS_FIXTURE_H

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
#include "kzm-vfs.h"
#include "layoutgen.h"

namespace graphics_test {

constexpr char kFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

class GraphicsTest : public ::testing::Test {
 protected:
  static constexpr size_t kHeapBytes = 64u << 20;

  void SetUp() override {
    heap_.reset(new uint64_t[kHeapBytes / 8]);
    kzm_boot_mini(nullptr, heap_.get(), (int32_t)kHeapBytes, nullptr, Quiet, nullptr);
    ASSERT_GT(kzm_fs_mount("/data", KZM_CONTENT_DATA, "fs", nullptr), 0);
    char pattern[] = "/tmp/content-graphics-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    std::string error;
    ASSERT_TRUE(layoutgen::ReadManifests(KZM_CONTENT_GRAPHICS, &manifests_, &error)) << error;
  }

  void TearDown() override {
    kzm_fs_umount("/data");
    kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
  }

  // The manifest package of a table id (or a path) and one of its movies.
  const layoutgen::Package &Manifest(int id) const {
    for (const layoutgen::Package &p : manifests_)
      if (p.id == id) return p;
    ADD_FAILURE() << "no manifest of id " << id;
    return manifests_.front();
  }
  static const layoutgen::Movie &MovieOf(const layoutgen::Package &p, const std::string &name) {
    for (const layoutgen::Movie &m : p.movies)
      if (m.name == name) return m;
    ADD_FAILURE() << "no movie " << name;
    return p.movies.front();
  }

  std::string scratch_;
  std::vector<layoutgen::Package> manifests_;

 private:
  static void Quiet(const void *, uint32_t, void *) {}
  std::unique_ptr<uint64_t[]> heap_;
};

// Runs a command; its exit status, with stdout and stderr in *out.
inline int RunCommand(const std::string &command, std::string *out) {
  out->clear();
  FILE *pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out->append(chunk, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace graphics_test

#endif
