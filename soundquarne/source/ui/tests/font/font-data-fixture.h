// The game's font files in a data tree, copied from Debian's font packages
// by the build's list, with the core booted and "/data" mounted on the
// tree; and the bytes of one listed file.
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

// The listed files copied into the folder's "graphics/font", as the
// game's data holds them.
inline void CopyFontFiles(const std::string &root) {
  namespace fs = std::filesystem;
  fs::create_directories(root + "/graphics/font");
  for (const ListedFontFile &file : ListedFontFiles())
    fs::copy_file(file.source, root + "/graphics/font/" + file.name, fs::copy_options::overwrite_existing);
}

// The listed files copied into a fresh folder's "graphics/font"; the
// folder, empty when it could not be made.
inline std::string WriteFontTree() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/ui-fonts-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  CopyFontFiles(pattern);
  return pattern;
}

// One tree for every test of the process that leaves it as it is: the
// files are tens of megabytes, copied again for each case otherwise.
inline const std::string &SharedFontTree() {
  struct Tree {
    std::string root = WriteFontTree();
    ~Tree() {
      std::error_code ignored;
      if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
  };
  static const Tree tree;
  return tree.root;
}

class FontDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ownsTree_ ? WriteFontTree() : SharedFontTree();
    ASSERT_FALSE(root_.empty());
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
  }
  void TearDown() override {
    kzm_fs_umount("/data");
    core_.shutdown();
    std::error_code ignored;
    if (ownsTree_ && !root_.empty()) std::filesystem::remove_all(root_, ignored);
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
  // Set before SetUp by a test that changes the tree: it gets a copy of its own.
  bool ownsTree_ = false;
};

}  // namespace ui_test

#endif
