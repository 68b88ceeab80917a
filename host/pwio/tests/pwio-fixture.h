// Configures the layer for one test: a script (written to a temporary
// file), a trace file, a key map and the begin walk; captures the log and
// walks the link up to active.
#ifndef PWIO_TESTS_PWIO_FIXTURE_H
#define PWIO_TESTS_PWIO_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kzm-test-folder.h"
#include "pwio-host.h"
#include "pwio.h"

namespace pwio_test {

inline std::vector<std::string> &log_lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void capture_log(const char *line) { log_lines().push_back(line); }

inline std::string temp_path(const std::string &name) {
  const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = std::string(info->test_suite_name()) + "-" + info->name();
  for (char &c : test) {
    if (c == '/') c = '_';
  }
  return kzm_test::program_folder().file("pwio-" + test + "-" + name);
}

inline std::string read_text(const std::string &path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct LayerSetup {
  int backend = PWIO_BACKEND_SCRIPT;
  std::string script;
  const char *key_map = nullptr;
  std::vector<int> begin;
  bool trace = false;
  pwio_keyboard_fn keyboard = nullptr;
  const char *test_card = nullptr;
};

class PwioTest : public ::testing::Test {
 protected:
  void TearDown() override {
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
  }

  int configure(const LayerSetup &setup) {
    log_lines().clear();
    pwio_host_config config = {};
    config.backend = setup.backend;
    config.key_map = setup.key_map;
    config.log = capture_log;
    config.keyboard = setup.keyboard;
    config.test_card = setup.test_card;
    script_path_ = temp_path("script.txt");
    std::ofstream(script_path_) << setup.script;
    config.script_path = script_path_.c_str();
    trace_path_ = temp_path("trace.txt");
    if (setup.trace) config.trace_path = trace_path_.c_str();
    config.begin_status_count = static_cast<int>(setup.begin.size());
    for (size_t i = 0; i < setup.begin.size(); ++i) config.begin_statuses[i] = setup.begin[i];
    return pwio_host_configure(&config);
  }

  // Begins and polls until the board is active.
  void bring_up(const LayerSetup &setup) {
    ASSERT_EQ(configure(setup), PWIO_OK);
    int status = 0;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
    ASSERT_TRUE(pw_io_is_active_device(PW_IO_NODE_JRMA, 0));
  }

  // One frame as the game board's device runs it: status, coins, update.
  struct Frame {
    int fresh;
    uint8_t status[PW_IO_JRMA_STATUS_SIZE];
    int coins;
  };
  Frame frame() {
    Frame f = {};
    f.fresh = pw_io_jrma_update_control_status_buffer();
    pw_io_jrma_get_control_status_buffer(f.status);
    pw_io_jrma_current_coinstock(0, &f.coins);
    pw_io_update(0);
    return f;
  }

  std::string trace_text() { return read_text(trace_path_); }

  std::string script_path_, trace_path_;
};

inline bool bit(const uint8_t *status, int byte, int mask) { return (status[byte] & mask) != 0; }
inline int word(const uint8_t *status, int offset) { return status[offset] | status[offset + 1] << 8; }

}  // namespace pwio_test

#endif
