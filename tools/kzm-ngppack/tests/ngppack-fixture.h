// Boots the platform core with the host root as "/" (so host paths are its
// paths too) in a fresh host folder, and reads back what the writer made.
#ifndef KZM_NGPPACK_TESTS_FIXTURE_H
#define KZM_NGPPACK_TESTS_FIXTURE_H

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "ngppack.h"

namespace ngppack_test {

// Gives each test a running platform core and an empty folder under /tmp, with helpers to write a
// set there and read the results back as bytes. SetUp boots the core before it makes the folder,
// and TearDown shuts the core down before removing it. Write and Files take names below that
// folder, so tests never handle full paths for their output.
typedef std::vector<uint8_t> Bytes;

// A file that can't be opened gives an empty result, the same as an empty file.
inline Bytes ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  return Bytes(text.begin(), text.end());
}

inline uint32_t Le32(const Bytes &b, size_t at) {
  // The top byte is widened to unsigned first, as shifting it by 24 as an int could reach the sign
  // bit. The index is not checked.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
inline uint32_t Be32(const Bytes &b, size_t at) {
  return (uint32_t)b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}
inline uint16_t Le16(const Bytes &b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }

class NgppackTest : public ::testing::Test {
 protected:
  static constexpr size_t kBlockSize = 32u << 20;

  void SetUp() override {
    // The core works in this block until kzm_shutdown, so it belongs to the fixture and is freed
    // only after TearDown. Its 64-bit elements keep it aligned to 8 bytes.
    memory_.reset(new uint64_t[kBlockSize / 8]);
    property config = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                      config_, sizeof config_);
    property_node_create(config, nullptr, PROP_TYPE_STR, "config/fs/root/device", "/");
    property_node_create(config, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
    kzm_boot_mini(property_search(config, nullptr, "/config"), memory_.get(), (int32_t)kBlockSize,
                  nullptr, nullptr, nullptr);
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char pattern[] = "/tmp/ngppack-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }

  void TearDown() override {
    kzm_shutdown();
    std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string Path(const std::string &name) const { return root_ + "/" + name; }

  // Every file below the folder by relative path, with its bytes.
  std::map<std::string, Bytes> Files(const std::string &folder) const {
    std::map<std::string, Bytes> out;
    Collect(folder, "", &out);
    return out;
  }

  void Write(const ngppack::Set &set, const std::string &out, bool images = false) {
    std::string error;
    // In a helper, a fatal failure leaves only the helper; the calling test goes on.
    ASSERT_TRUE(ngppack::WriteSet(set, Path(out), images, &error)) << error;
  }

  std::string root_;

 private:
  static void Collect(const std::string &folder, const std::string &prefix,
                      std::map<std::string, Bytes> *out) {
    DIR *d = opendir(folder.c_str());
    // A folder that does not exist simply adds nothing, so Files returns an empty map for it.
    if (!d) return;
    while (struct dirent *e = readdir(d)) {
      std::string name = e->d_name;
      // Following these two entries would make the recursion endless.
      if (name == "." || name == "..") continue;
      std::string path = folder + "/" + name;
      struct stat st;
      if (stat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) Collect(path, prefix + name + "/", out);
      else (*out)[prefix + name] = ReadFile(path);
    }
    closedir(d);
  }

  std::unique_ptr<uint64_t[]> memory_;
  // Holds the boot configuration, 4096 bytes, as a member so that it lasts as long as the core
  // runs.
  uint64_t config_[512] = {};
};

}  // namespace ngppack_test

#endif
