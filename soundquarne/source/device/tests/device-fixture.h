// One test's cabinet: libpwio on its script (or SDL) back end with a trace file,
// the link walked up to active, and the device table created. Frames run
// the table's update, which ends each frame of the script.
#ifndef DEVICE_TESTS_DEVICE_FIXTURE_H
#define DEVICE_TESTS_DEVICE_FIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device-auto-start.h"
#include "device-jrma.h"
#include "device-table.h"
#include "kzm-test-folder.h"
#include "pwio-host.h"
#include "pwio.h"

namespace device_test {

inline std::vector<std::string> &LogLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void CaptureLog(const char *line) { LogLines().push_back(line); }

inline std::string TempPath(const std::string &name) {
  const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = std::string(info->test_suite_name()) + "-" + info->name();
  for (char &c : test) {
    if (c == '/') c = '_';
  }
  return kzm_test::program_folder().file("device-" + test + "-" + name);
}

inline std::string ReadText(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    DestroyIODevices();
    SetAutoStartInput(false);
    EndLink();
  }

  // Configures the script back end with a trace and brings the board up;
  // with create, builds the device table too.
  void BringUp(const std::string &script, bool create = true) {
    script_path_ = TempPath("script.txt");
    std::ofstream(script_path_) << script;
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SCRIPT;
    config.script_path = script_path_.c_str();
    Begin(&config, create);
  }

  // The SDL back end with the keyboard seam and a key map.
  void BringUpSdl(pwio_keyboard_fn keyboard, const char *key_map) {
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SDL;
    config.keyboard = keyboard;
    config.key_map = key_map;
    Begin(&config, true);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) UpdateIODevices();
  }

  // Ends the link, which writes out the trace, and answers it.
  std::string FullTrace() {
    EndLink();
    return ReadText(trace_path_);
  }

  // The trace without the tower LED board's lines: the tower sends its
  // pattern every frame, and its own tests read FullTrace.
  std::string Trace() {
    std::istringstream lines(FullTrace());
    std::string line, kept;
    while (std::getline(lines, line)) {
      if (line.find(" wkpz_") == std::string::npos) kept += line + "\n";
    }
    return kept;
  }

  CJRMADevice *Board() { return GetJRMADevice(); }

 private:
  void Begin(pwio_host_config *config, bool create) {
    LogLines().clear();
    trace_path_ = TempPath("trace.txt");
    config->trace_path = trace_path_.c_str();
    config->log = CaptureLog;
    ASSERT_EQ(pwio_host_configure(config), PWIO_OK);
    int status = 0;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
    ASSERT_TRUE(pw_io_is_active_device(PW_IO_NODE_JRMA, 0));
    if (create) CreateIODevices();
  }

  static void EndLink() {
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
  }

  std::string script_path_, trace_path_;
};

}  // namespace device_test

#endif
