// The online update and the e-money abort answer as configured, and every
// such call lands in the call record in order.
#include <string>

#include "wbq-fixture.h"

namespace wbq_test {
namespace {

class UpdateTest : public WbqTest {
 protected:
  void start_with(int pending, int state, float percent, int busy) {
    wbq_host_config config = {};
    config.folder = folder_.c_str();
    config.log = capture_log;
    config.update_pending = pending;
    config.update_state = state;
    config.update_percent = percent;
    config.abort_busy_queries = busy;
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
  }
  static std::string take() {
    char buffer[512];
    wbq_host_take_calls(buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(UpdateTest, PendingUpdateAndItsProgress) {
  start_with(7, 3, 37.5f, 0);
  int status = -1, pending = 0;
  ASSERT_EQ(wbq_get_pp_application_status(&status, &pending, nullptr, nullptr, nullptr), WBQ_OK);
  EXPECT_EQ(pending, 7);
  int update = 0, state = 0;
  float percent = 0;
  ASSERT_EQ(wbq_ov3_get_online_update_status(&update, &state, &percent), WBQ_OK);
  EXPECT_EQ(update, 7);
  EXPECT_EQ(state, 3);
  EXPECT_FLOAT_EQ(percent, 37.5f);
}

TEST_F(UpdateTest, NoUpdateNoStatus) {
  start_with(0, 0, 0, 0);
  int pending = 1, update = 0, state = 0;
  float percent = 0;
  ASSERT_EQ(wbq_get_pp_application_status(nullptr, &pending, nullptr, nullptr, nullptr), WBQ_OK);
  EXPECT_EQ(pending, 0);
  EXPECT_NE(wbq_ov3_get_online_update_status(&update, &state, &percent), WBQ_OK);
}

TEST_F(UpdateTest, AbortBusyForTheConfiguredQueries) {
  start_with(0, 0, 0, 2);
  EXPECT_EQ(wbq_ovcoin_query_abort_status(), 0);
  ASSERT_EQ(wbq_ovcoin_abort(), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_query_abort_status(), 1);
  EXPECT_EQ(wbq_ovcoin_query_abort_status(), 1);
  EXPECT_EQ(wbq_ovcoin_query_abort_status(), 0);
}

TEST_F(UpdateTest, CallsAreRecordedInOrder) {
  start_with(0, 0, 0, 0);
  take();
  EXPECT_EQ(wbq_ov3_download_unlimit(1), WBQ_OK);
  wbq_ovcoin_abort();
  EXPECT_EQ(wbq_ov3_download_unlimit(2), WBQ_ERR_ARGUMENT);
  EXPECT_EQ(take(),
            "wbq_ov3_download_unlimit(1)\nwbq_ovcoin_abort()\nwbq_ov3_download_unlimit(2)\n");
  EXPECT_EQ(take(), "");
}

TEST_F(UpdateTest, RecordKeepsTheNewestLinesOnly) {
  start_with(0, 0, 0, 0);
  for (int i = 0; i < 5000; ++i) wbq_ovcoin_query_abort_status();
  wbq_ov3_download_unlimit(0);
  int length = wbq_host_take_calls(nullptr, 0);
  EXPECT_LE(length, 64 * 1024);
  EXPECT_GT(length, 1000);
}

TEST_F(UpdateTest, StatusTripleAndItsFailure) {
  wbq_host_config config = base_config();
  config.ov3_state = 3;
  config.update_pending = 1;
  config.ov3_service_status = 5;
  WbqTest::start_with(config);
  int state = 0, pending = 0, service = 0;
  ASSERT_EQ(wbq_ov3_get_status(&state, &pending, &service), WBQ_OK);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(pending, 1);
  EXPECT_EQ(service, 5);
  EXPECT_EQ(wbq_ov3_get_status(&state, nullptr, &service), WBQ_ERR_ARGUMENT);
  wbq_term();
  config.fail_calls = WBQ_FAIL_OV3_STATUS;
  WbqTest::start_with(config);
  EXPECT_EQ(wbq_ov3_get_status(&state, &pending, &service), 1);
  take();
  EXPECT_EQ(wbq_ov3_download_pause(0x7fffffff), WBQ_OK);
  EXPECT_EQ(wbq_reget_net_property(), WBQ_OK);
  EXPECT_EQ(take(), "wbq_ov3_download_pause(2147483647)\nwbq_reget_net_property()\n");
}

TEST_F(UpdateTest, InactiveLibraryRefuses) {
  ASSERT_EQ(configure(), WBQ_OK);
  EXPECT_EQ(wbq_ov3_download_unlimit(0), WBQ_ERR_INACTIVE);
  EXPECT_EQ(wbq_ovcoin_abort(), WBQ_ERR_INACTIVE);
}

}  // namespace
}  // namespace wbq_test

namespace wbq_test {
namespace {

TEST_F(WbqTest, RefusedCreditOptionsKeepTheStateFile) {
  wbq_host_config config = {};
  config.folder = folder_.c_str();
  config.log = capture_log;
  config.fail_calls = WBQ_FAIL_CREDIT_UPDATE;
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  wbq_credit_options options;
  ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
  options.bytes[0] = 1;
  EXPECT_EQ(wbq_credit_update_option_blocking(&options), WBQ_ERR_IO);
  wbq_credit_options back;
  ASSERT_EQ(wbq_credit_get_option_blocking(&back), WBQ_OK);
  EXPECT_EQ(back.bytes[0], 0);
}

}  // namespace
}  // namespace wbq_test
