// The keep-alive test against three loopback targets: one that answers
// its probe, one that takes the link and stays silent, and a closed port.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "kzm-test-tcp-target.h"
#include "wbq-fixture.h"

namespace wbq_test {
namespace {

struct Seen {
  bool connected;
  int32_t sent, received;
};

Seen read_target(const uint8_t *result, int target) {
  const uint8_t *record = result + WBQ_KEEPALIVE_RECORD_SIZE * target;
  Seen seen = {record[0] != 0, 0, 0};
  std::memcpy(&seen.sent, record + 24, 4);
  std::memcpy(&seen.received, record + 28, 4);
  return seen;
}

class KeepAliveTest : public WbqTest {
 protected:
  void SetUp() override {
    WbqTest::SetUp();
    silent_fd_ = kzm_test::tcp_listener(&silent_port_);
    closed_port_ = kzm_test::closed_tcp_port();
    config_ = base_config();
    config_.keepalive_targets[0] = {kLoopback, echo_.port()};
    config_.keepalive_targets[1] = {kLoopback, silent_port_};
    config_.keepalive_targets[2] = {kLoopback, closed_port_};
    start_with(config_);
  }
  void TearDown() override {
    WbqTest::TearDown();
    close(silent_fd_);
  }

  // Polls the wait until the test ends; its answer.
  static int finish(uint8_t *result) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int rc;
    while ((rc = wbq_keepalive_test_request_wait(result)) == WBQ_WAIT_BUSY &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::yield();
    return rc;
  }

  kzm_test::tcp_echo_target echo_;
  int silent_fd_ = -1;
  uint16_t silent_port_ = 0, closed_port_ = 0;
  wbq_host_config config_;
};

TEST_F(KeepAliveTest, EachTargetAsItAnswersAndCountsGoOnUntilARestart) {
  uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE];
  EXPECT_EQ(wbq_keepalive_test_request_wait(result), WBQ_KEEPALIVE_NONE);
  struct Step {
    int restart;
    Seen echo, silent;
  } steps[] = {
      {1, {true, 1, 1}, {true, 1, 0}},
      {0, {true, 2, 2}, {true, 2, 0}},
      {1, {true, 1, 1}, {true, 1, 0}},
  };
  for (const Step &step : steps) {
    ASSERT_EQ(wbq_keepalive_test_request(step.restart), WBQ_OK);
    ASSERT_EQ(finish(result), WBQ_WAIT_DONE);
    Seen echo = read_target(result, 0), silent = read_target(result, 1), closed = read_target(result, 2);
    EXPECT_EQ(echo.connected, step.echo.connected);
    EXPECT_EQ(echo.sent, step.echo.sent);
    EXPECT_EQ(echo.received, step.echo.received);
    EXPECT_EQ(silent.connected, step.silent.connected);
    EXPECT_EQ(silent.sent, step.silent.sent);
    EXPECT_EQ(silent.received, step.silent.received);
    EXPECT_FALSE(closed.connected);
    EXPECT_EQ(closed.sent, 0);
    EXPECT_EQ(closed.received, 0);
  }
  char calls[256];
  wbq_host_take_calls(calls, sizeof calls);
  EXPECT_STREQ(calls,
               "wbq_keepalive_test_request(1)\nwbq_keepalive_test_request(0)\nwbq_keepalive_test_request(1)\n");
}

TEST_F(KeepAliveTest, ARequestWhileATestRunsIsRefused) {
  // The silent target holds the test for its answer's wait.
  ASSERT_EQ(wbq_keepalive_test_request(1), WBQ_OK);
  EXPECT_EQ(wbq_keepalive_test_request(0), WBQ_ERR_STATE);
  uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE];
  EXPECT_EQ(finish(result), WBQ_WAIT_DONE);
  EXPECT_EQ(read_target(result, 0).sent, 1);
}

TEST_F(KeepAliveTest, UnsetTargetsAreNeverConnected) {
  wbq_term();
  start_with(base_config());
  ASSERT_EQ(wbq_keepalive_test_request(1), WBQ_OK);
  uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE];
  std::memset(result, 0xee, sizeof result);
  ASSERT_EQ(finish(result), WBQ_WAIT_DONE);
  for (uint8_t byte : result) EXPECT_EQ(byte, 0);
}

TEST_F(KeepAliveTest, TheEndOfTheLibraryLeavesNoHalfResult) {
  ASSERT_EQ(wbq_keepalive_test_request(1), WBQ_OK);
  wbq_term();
  uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE];
  EXPECT_EQ(wbq_keepalive_test_request_wait(result), WBQ_KEEPALIVE_NONE);
  EXPECT_EQ(wbq_keepalive_test_request_wait(nullptr), WBQ_ERR_ARGUMENT);
}

}  // namespace
}  // namespace wbq_test
