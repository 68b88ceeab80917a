#include "wbq-fixture.h"

namespace {

using namespace wbq_test;

class Lifecycle : public WbqTest {};

struct WaitCase {
  std::vector<int> answers;
  std::vector<int> polled;  // five polls
  bool active;
};

TEST_F(Lifecycle, InitWaitWalksTheConfiguredAnswers) {
  const WaitCase cases[] = {
      {{}, {1, 0, 0, 0, 0}, true},
      {{1, 1, 1, 0}, {1, 1, 1, 0, 0}, true},
      {{1}, {1, 1, 1, 1, 1}, false},
      {{0}, {0, 0, 0, 0, 0}, true},
      {{1, 2}, {1, 2, WBQ_ERR_INACTIVE, WBQ_ERR_INACTIVE, WBQ_ERR_INACTIVE}, false},
  };
  for (const WaitCase &c : cases) {
    ASSERT_EQ(configure(c.answers), WBQ_OK);
    EXPECT_EQ(wbq_init_wait(nullptr), WBQ_ERR_INACTIVE);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    std::vector<int> polled;
    for (int i = 0; i < 5; ++i) polled.push_back(wbq_init_wait(nullptr));
    EXPECT_EQ(polled, c.polled);
    EXPECT_EQ(wbq_is_active(), c.active);
  }
}

TEST_F(Lifecycle, RetryAnswerAsksForAStartThatGoesOnWithTheWalk) {
  ASSERT_EQ(configure({1, 3, 1, 0}), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  EXPECT_EQ(wbq_init_wait(nullptr), 1);
  EXPECT_EQ(wbq_init_wait(nullptr), 3);
  EXPECT_EQ(wbq_init_wait(nullptr), WBQ_ERR_INACTIVE);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  EXPECT_EQ(wbq_init_wait(nullptr), 1);
  EXPECT_EQ(wbq_init_wait(nullptr), 0);
  EXPECT_TRUE(wbq_is_active());
}

TEST_F(Lifecycle, FailedStartSetsTheLastErrorUntilCleared) {
  ASSERT_EQ(configure({1, WBQ_INIT_FAILED}, "UREGSERV", 12), WBQ_OK);
  wbq_error error;
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  EXPECT_EQ(wbq_init_wait(nullptr), 1);
  ASSERT_EQ(wbq_get_last_error(&error), WBQ_OK);
  EXPECT_STREQ(error.name, "");
  EXPECT_EQ(wbq_init_wait(nullptr), WBQ_INIT_FAILED);
  ASSERT_EQ(wbq_get_last_error(&error), WBQ_OK);
  EXPECT_STREQ(error.name, "UREGSERV");
  EXPECT_EQ(error.number, 12);
  EXPECT_FALSE(wbq_is_active());
  wbq_init_error();
  ASSERT_EQ(wbq_get_last_error(&error), WBQ_OK);
  EXPECT_STREQ(error.name, "");
  EXPECT_EQ(error.number, 0);
}

TEST_F(Lifecycle, LibraryThatCannotStartRefusesInit) {
  wbq_host_config config = {};
  config.folder = folder_.c_str();
  config.fail_calls = WBQ_FAIL_INIT;
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  EXPECT_EQ(wbq_init(0), WBQ_ERR_IO);
  EXPECT_EQ(wbq_init_wait(nullptr), WBQ_ERR_INACTIVE);
  EXPECT_FALSE(wbq_is_active());
}

TEST_F(Lifecycle, ConfigurationIsChecked) {
  wbq_host_config config = {};
  EXPECT_EQ(wbq_host_configure(&config), WBQ_ERR_ARGUMENT);
  config.folder = folder_.c_str();
  config.error_name = "NOSUCHSTATUS";
  EXPECT_EQ(wbq_host_configure(&config), WBQ_ERR_ARGUMENT);
  config.error_name = "APSMAINT";
  config.init_answer_count = WBQ_MAX_INIT_ANSWERS + 1;
  EXPECT_EQ(wbq_host_configure(&config), WBQ_ERR_ARGUMENT);
  EXPECT_EQ(wbq_host_configure(nullptr), WBQ_ERR_ARGUMENT);
}

TEST_F(Lifecycle, CallsBeforeTheStartAnswerInactive) {
  ASSERT_EQ(configure(), WBQ_OK);
  wbq_credit_status s;
  wbq_credit_options options;
  int shortfall;
  EXPECT_EQ(wbq_credit_get_status(1, &s), WBQ_ERR_INACTIVE);
  EXPECT_EQ(wbq_credit_get_option_blocking(&options), WBQ_ERR_INACTIVE);
  EXPECT_EQ(wbq_credit_confirm(1, 1, &shortfall), WBQ_ERR_INACTIVE);
  EXPECT_EQ(wbq_credit_coin_throw(1, 1), WBQ_ERR_INACTIVE);
  EXPECT_EQ(wbq_eventlog_request_game_start(), WBQ_ERR_INACTIVE);
}

TEST_F(Lifecycle, ServiceClockAndSoftwareText) {
  uint64_t first, second, calendar;
  ASSERT_EQ(wbq_time_get_clock(0, &first), WBQ_OK);
  ASSERT_EQ(wbq_time_get_clock(0, &second), WBQ_OK);
  EXPECT_LE(first, second);
  ASSERT_EQ(wbq_time_get_clock(1, &calendar), WBQ_OK);
  EXPECT_GT(calendar, 1700000000000ull);
  EXPECT_EQ(wbq_time_get_clock(2, &calendar), WBQ_ERR_ARGUMENT);
  char text[22] = {};
  ASSERT_EQ(wbq_soft_info_get(1, text, sizeof text), WBQ_OK);
  EXPECT_STRNE(text, "");
  char tiny[4];
  ASSERT_EQ(wbq_soft_info_get(1, tiny, sizeof tiny), WBQ_OK);
  EXPECT_EQ(std::string(tiny).size(), 3u);
}

}  // namespace
