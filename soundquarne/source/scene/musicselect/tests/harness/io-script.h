// The cabinet's devices over the I/O board's script back end, for the
// cases that drive music select's components frame by frame: the board
// plays the script's lines, one frame a poll of the device table.
#ifndef MUSICSELECT_TESTS_IO_SCRIPT_H
#define MUSICSELECT_TESTS_IO_SCRIPT_H

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "device-table.h"
#include "pwio-host.h"
#include "pwio.h"

namespace musicselect_test {

inline void StartIoScript(const std::string &lines, const std::string &name) {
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

// Script lines: a button down at frame and up on the next; FX-L held from
// frame with FX-R going down one frame later (the FX pair).
inline std::string ScriptPress(int32_t frame, int32_t button) {
  return std::to_string(frame) + " button " + std::to_string(button) + " down\n" + std::to_string(frame + 1) +
         " button " + std::to_string(button) + " up\n";
}
inline std::string ScriptFxPair(int32_t frame) {
  return std::to_string(frame) + " button 8 down\n" + std::to_string(frame + 1) + " button 9 down\n" +
         std::to_string(frame + 2) + " button 8 up\n" + std::to_string(frame + 2) + " button 9 up\n";
}

inline void StopIoScript() {
  DestroyIODevices();
  pwio_host_config none = {};
  none.backend = PWIO_BACKEND_ABSENT;
  pwio_host_configure(&none);
}

}  // namespace musicselect_test

#endif
