// The cabinet's devices over the I/O board's script back end, for the
// tests of the floors above the devices: the board plays the script's
// lines ("<frame> button <n> down|up", "<frame> knob <n> <position>";
// frame 0 is the first board update), one frame a poll of the device
// table.
#ifndef DEVICE_SCRIPT_BOARD_H
#define DEVICE_SCRIPT_BOARD_H

#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "device-table.h"
#include "pwio-host.h"
#include "pwio.h"

namespace device_test {

// The board brought up to active over the lines, and the device table
// over it. The script is written under the test's temporary folder as
// `name` with the process id: ctest runs a program's cases side by side.
inline void StartScriptBoard(const std::string &lines, const std::string &name) {
  std::string path = ::testing::TempDir() + name + "-" + std::to_string(getpid()) + ".txt";
  std::ofstream(path) << lines;
  pwio_host_config config = {};
  config.backend = PWIO_BACKEND_SCRIPT;
  config.script_path = path.c_str();
  ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
  int status = 0;
  ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
  for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
  ASSERT_EQ(status, PW_IO_STATUS_FINISHED_OK);
  ASSERT_TRUE(CreateIODevices());
}

// The device table and the board taken away.
inline void EndScriptBoard() {
  DestroyIODevices();
  pwio_host_config none = {};
  none.backend = PWIO_BACKEND_ABSENT;
  pwio_host_configure(&none);
}

}  // namespace device_test

#endif
