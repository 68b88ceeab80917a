// A cabinet for the overlay tests: the core booted, libpwio on its script
// back end with the I/O board up, the device table built and the credit
// library started on a folder of the test's own. Frames run the table's
// update, which ends each frame of the script.
#ifndef UI_OVERLAY_TESTS_CABINET_FIXTURE_H
#define UI_OVERLAY_TESTS_CABINET_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device-table.h"
#include "kzm-test-core.h"
#include "pwio-host.h"
#include "pwio.h"
#include "wbq-host.h"
#include "wbq.h"

namespace overlay_test {

class CabinetTest : public ::testing::Test {
 protected:
  // Empties the case's folder: a case may tear down and set up again.
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    DestroyIODevices();
    EndBoard();
    wbq_term();
    core_.shutdown();
  }

  // The board with its frame script and the begin statuses it answers.
  void ConfigureBoard(const std::string &script, const std::vector<int> &statuses = {}) {
    script_path_ = folder_ + "/script.txt";
    trace_path_ = folder_ + "/trace.txt";
    std::ofstream(script_path_) << script;
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SCRIPT;
    config.script_path = script_path_.c_str();
    config.trace_path = trace_path_.c_str();
    for (size_t i = 0; i < statuses.size(); ++i) config.begin_statuses[i] = statuses[i];
    config.begin_status_count = (int)statuses.size();
    ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
  }

  // The board configured, brought up to active, and the table.
  void BringUp(const std::string &script) {
    ConfigureBoard(script);
    int status = 0;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
    ASSERT_TRUE(pw_io_is_active_device(PW_IO_NODE_JRMA, 0));
    CreateIODevices();
  }

  void ConfigureCreditLibrary(unsigned fail_calls = 0) {
    wbq_host_config config = {};
    config.folder = folder_.c_str();
    config.fail_calls = fail_calls;
    ASSERT_EQ(wbq_host_configure(&config), 0);
  }

  void StartCreditLibrary() {
    ConfigureCreditLibrary();
    ASSERT_EQ(wbq_init(0), 0);
    int answer = WBQ_INIT_STARTING;
    for (int poll = 0; poll < 10 && answer == WBQ_INIT_STARTING; ++poll) answer = wbq_init_wait(nullptr);
    ASSERT_EQ(answer, WBQ_INIT_READY);
  }

  // Ends the link, which writes the trace out, and answers it.
  std::string BoardTrace() {
    EndBoard();
    std::ifstream in(trace_path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void EndBoard() {
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
  }

  kzm_test::booted_core core_;
  // The case's own folder: the board's script and trace, the credit
  // library's files.
  kzm_test::host_folder files_{"overlay"};
  std::string folder_ = files_.path(), script_path_, trace_path_;
};

}  // namespace overlay_test

#endif
