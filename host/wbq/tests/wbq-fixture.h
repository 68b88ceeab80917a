// A fresh state folder per test, the log captured, and a started library.
#ifndef WBQ_TESTS_WBQ_FIXTURE_H
#define WBQ_TESTS_WBQ_FIXTURE_H

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kzm-test-folder.h"
#include "wbq-host.h"
#include "wbq.h"

namespace wbq_test {

// A card, its PIN and another PIN; the loopback address and how long a
// receive may wait.
inline constexpr char kCard[] = "E004010012345678";
inline constexpr char kPin[] = "8642";
inline constexpr char kWrongPin[] = "1357";
inline constexpr uint32_t kLoopback = 0x7f000001;
inline constexpr int kWaitMs = 5000;

inline sockaddr_in loopback(uint16_t port) {
  sockaddr_in sa = {};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(kLoopback);
  sa.sin_port = htons(port);
  return sa;
}

inline std::vector<std::string> &log_lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void capture_log(const char *line) { log_lines().push_back(line); }

class WbqTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.empty());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    log_lines().clear();
  }
  void TearDown() override { wbq_term(); }

  int configure(std::vector<int> answers = {}, const char *error_name = nullptr, int number = 0) {
    wbq_host_config config = {};
    config.folder = folder_.c_str();
    config.init_answer_count = static_cast<int>(answers.size());
    for (size_t i = 0; i < answers.size(); ++i) config.init_answers[i] = answers[i];
    config.error_name = error_name;
    config.error_number = number;
    config.log = capture_log;
    return wbq_host_configure(&config);
  }

  // The test's folder and log, everything else the defaults.
  wbq_host_config base_config() {
    wbq_host_config config = {};
    config.folder = folder_.c_str();
    config.log = capture_log;
    return config;
  }

  // Configured so, started and active.
  void start_with(const wbq_host_config &config) {
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
    ASSERT_TRUE(wbq_is_active());
  }

  // Configured with the default answers, started and active.
  void start() { start_with(base_config()); }

  wbq_credit_status status() {
    wbq_credit_status s = {};
    EXPECT_EQ(wbq_credit_get_status(1, &s), WBQ_OK);
    return s;
  }

  void set_options(uint8_t free_play, uint8_t coin_code, uint8_t price1) {
    wbq_credit_options options;
    ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
    options.bytes[0] = free_play;
    options.bytes[59] = coin_code;
    options.bytes[1] = price1;
    ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
  }

  std::string state_path() const { return folder_ + "/credit.state"; }

  kzm_test::host_folder files_{"wbq"};
  std::string folder_ = files_.path();
};

}  // namespace wbq_test

#endif
