// The data tool's demo files, written once per test program into a folder
// of their own and removed at its exit: the tests only read them, and
// writing them (the jackets among them) costs more than most cases.
#ifndef GAMEHELPER_TESTS_DEMO_FILES_H
#define GAMEHELPER_TESTS_DEMO_FILES_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gamedata-demo.h"

namespace gamedata_test {

struct DemoFiles {
  std::string folder, error;  // error is "" once the files are written

  DemoFiles() {
    char pattern[] = "/tmp/gamehelper-demo-XXXXXX";
    if (!mkdtemp(pattern)) {
      error = "cannot create a folder for the demo files";
      return;
    }
    folder = pattern;
    if (gamedata_demo_write(KZM_GAMEDATA_DEMO_DESCRIPTION, folder, &error) == 0) error.clear();
    else if (error.empty()) error = "the demo files were not written";
  }
  ~DemoFiles() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
};

inline const DemoFiles &WrittenDemoFiles() {
  static const DemoFiles files;
  return files;
}

// The demo file of that name (below the data tool's output folder).
inline std::string ReadDemoFile(const std::string &name) {
  const DemoFiles &demo = WrittenDemoFiles();
  EXPECT_EQ(demo.error, "");
  std::ifstream in(demo.folder + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace gamedata_test

#endif
