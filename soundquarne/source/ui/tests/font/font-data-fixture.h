// The game's font files in a data tree of their own, copied from Debian's
// font packages by the build's list, with the core booted and "/data"
// mounted on the tree; and the bytes of one listed file.
#ifndef UI_TESTS_FONT_DATA_FIXTURE_H
#define UI_TESTS_FONT_DATA_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kzm-test-core.h"
#include "kzm-vfs.h"

namespace ui_test {

struct ListedFontFile {
  std::string name, source;
};

inline std::vector<ListedFontFile> ListedFontFiles() {
  std::vector<ListedFontFile> files;
  std::ifstream list(UI_FONT_FILES);
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ListedFontFile file;
    fields >> file.name >> file.source;
    files.push_back(file);
  }
  return files;
}

inline std::vector<uint8_t> FontFileBytes(const std::string &name) {
  for (const ListedFontFile &file : ListedFontFiles()) {
    if (file.name != name) continue;
    std::ifstream in(file.source, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }
  return {};
}

class FontDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string pattern = fs::temp_directory_path().string() + "/ui-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/graphics/font");
    for (const ListedFontFile &file : ListedFontFiles())
      fs::copy_file(file.source, root_ + "/graphics/font/" + file.name);
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
  }
  void TearDown() override {
    kzm_fs_umount("/data");
    core_.shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  void RemoveDataFile(const std::string &name) {
    std::filesystem::remove(root_ + "/graphics/font/" + name);
  }
  int CountLogged(const std::string &text) {
    std::string logged = core_.logged();
    int n = 0;
    for (size_t at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1)) n++;
    return n;
  }

  kzm_test::booted_core core_{128u << 20};  // room for the engine's player
  std::string root_;
};

}  // namespace ui_test

#endif
