// A cabinet for the pad tests over a booted core: libpwio's script back
// end with the board brought up and the device table created; each frame
// runs the table's update and then the input step, as the shell's frame
// does.
#ifndef PLAY_TESTS_PADS_FIXTURE_H
#define PLAY_TESTS_PADS_FIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "device-table.h"
#include "kzm-test-core.h"
#include "play-pads.h"
#include "pwio-host.h"
#include "pwio.h"

namespace pads_test {

inline void IgnoreLog(const char *) {}

class PadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = std::make_unique<kzm_test::booted_core>();
    ClearPadTable();
  }
  void TearDown() override {
    InputShutdown();
    SetInputInGameQuery(nullptr);
    DestroyIODevices();
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
    ClearPadTable();
    core_.reset();
  }

  void BringUp(const std::string &script) {
    std::string path = files_.file("script.txt");
    std::ofstream(path) << script;
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SCRIPT;
    config.script_path = path.c_str();
    config.log = IgnoreLog;
    ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
    int status = 0;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
    CreateIODevices();
    Frames(1);
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      UpdateIODevices();
      InputUpdate();
    }
  }

  std::unique_ptr<kzm_test::booted_core> core_;
  kzm_test::host_folder files_{"pads"};
};

}  // namespace pads_test

#endif
