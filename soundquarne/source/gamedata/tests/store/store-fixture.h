// What the store tests share: the platform core booted for the test, with
// "/data" and the mirrored nvram store "/dev/nvram" over temporary host
// folders, and the core's log lines.
#ifndef GAMEDATA_TESTS_STORE_FIXTURE_H
#define GAMEDATA_TESTS_STORE_FIXTURE_H

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "gamedata-fixture.h"

namespace gamedata_test {

// The booted core's log lines; the core writes them from its log thread.
class BootLog {
 public:
  static void Write(const void *data, uint32_t size, void *context);
  // Lines that contain text, once everything logged so far is written.
  int Count(const std::string &text);
  void Clear();

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Unmounts and mounts the nvram store again, as a restart would.
  void RemountStore();
  // The host path of a file in the store's primary folder.
  std::string StoreHostPath(const std::string &name) const;
  // Writes bytes to a path of the platform's file system; false on failure.
  static bool PutFile(const char *path, const std::string &bytes);

  std::string root_;
  BootLog log_;

 private:
  void *heap_ = nullptr;
};

}  // namespace gamedata_test

#endif
