// E-money sessions: the check-in polls, maintenance and refusals, the
// session state, charges against a balance that survives restarts, and
// the notches behind re-authentication, the last notch and the limit.
#include <string>
#include <vector>

#include "wbq-fixture.h"

namespace wbq_test {
namespace {


class OvcoinSessionTest : public WbqTest {
 protected:
  // Started with one registered card holding balance; kind 1 costs 500,
  // kind 3 costs 1200.
  void start_registered(int balance, int busy_polls = 0) {
    config_ = base_config();
    config_.ovcoin_start_balance = balance;
    config_.busy_polls = busy_polls;
    start_with(config_);
    ASSERT_EQ(wbq_cardmng_cardactivate(kCard, 1, 0, kPin), WBQ_OK);
    int status = 6;
    while (wbq_cardmng_cardactivate_wait(&status) == WBQ_WAIT_BUSY) {
    }
    ASSERT_EQ(status, WBQ_CARD_OK);
    wbq_ovcoin_options options{};
    ASSERT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
    options.bytes[4] = 500 & 0xff;
    options.bytes[5] = 500 >> 8;
    options.bytes[14] = 1200 & 0xff;
    options.bytes[15] = 1200 >> 8;
    ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
  }

  void restart() {
    wbq_term();
    start_with(config_);
  }

  // Checks in and polls to the end; the answers in order.
  static std::vector<int> checkin(const char *pin) {
    std::vector<int> answers;
    EXPECT_EQ(wbq_ovcoin_checkin(kCard, 1, pin), WBQ_OK);
    int answer = 1;
    while (answer == 1 && answers.size() < 10) answers.push_back(answer = wbq_ovcoin_query_checkin_status(nullptr));
    return answers;
  }

  wbq_host_config config_;
};

TEST_F(OvcoinSessionTest, CheckInPollsPendingThenCheckedIn) {
  start_registered(3000, 1);
  EXPECT_EQ(wbq_ovcoin_query_session_state(), WBQ_SESSION_NONE);
  EXPECT_EQ(wbq_ovcoin_query_checkin_status(nullptr), WBQ_ERR_STATE);
  ASSERT_EQ(wbq_ovcoin_checkin(kCard, 1, kPin), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_query_session_state(), WBQ_SESSION_CHECKING_IN);
  EXPECT_EQ(wbq_ovcoin_checkin(kCard, 1, kPin), WBQ_REFUSED);
  EXPECT_EQ(wbq_ovcoin_query_checkin_status(nullptr), 1);
  int balance = -1;
  EXPECT_EQ(wbq_ovcoin_query_checkin_status(&balance), 0);
  EXPECT_EQ(balance, 3000);
  EXPECT_EQ(wbq_ovcoin_query_session_state(), WBQ_SESSION_ACTIVE);
  EXPECT_EQ(wbq_ovcoin_query_balance(), 3000);
  ASSERT_EQ(wbq_ovcoin_checkout(), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_query_session_state(), WBQ_SESSION_NONE);
  EXPECT_EQ(wbq_ovcoin_query_balance(), WBQ_ERR_STATE);
  EXPECT_EQ(wbq_ovcoin_checkout(), WBQ_ERR_STATE);
}

TEST_F(OvcoinSessionTest, CheckInRefusals) {
  start_registered(3000, 1);
  const struct {
    const char *name;
    int maintenance, service_status;
    const char *pin;
    int end;
  } cases[] = {
      {"maintenance", 1, 0, kPin, WBQ_OVCOIN_MAINTENANCE},
      {"wrong PIN", 0, 0, "8643", WBQ_OVCOIN_DENIED},
      {"service unavailable", 0, 2, kPin, WBQ_OVCOIN_DENIED},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    config_.ovcoin_maintenance = c.maintenance;
    config_.ovcoin_status = c.service_status;
    restart();
    EXPECT_EQ(checkin(c.pin), (std::vector<int>{1, c.end}));
    EXPECT_EQ(wbq_ovcoin_query_session_state(), WBQ_SESSION_NONE);
    EXPECT_EQ(wbq_ovcoin_consume(1), WBQ_ERR_STATE);
  }
  config_.ovcoin_status = 0;
  restart();
  EXPECT_EQ(wbq_ovcoin_checkin("E004010099999999", 1, kPin), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_query_checkin_status(nullptr), 1);
  EXPECT_EQ(wbq_ovcoin_query_checkin_status(nullptr), WBQ_OVCOIN_DENIED);
}

TEST_F(OvcoinSessionTest, ChargesTakeTheBalanceWhichSurvivesARestart) {
  start_registered(2000);
  EXPECT_EQ(wbq_ovcoin_query_price(1), 500);
  EXPECT_EQ(wbq_ovcoin_query_price(3), 1200);
  EXPECT_EQ(wbq_ovcoin_query_price(16), WBQ_ERR_ARGUMENT);
  ASSERT_EQ(checkin(kPin).back(), 0);
  EXPECT_EQ(wbq_ovcoin_consume(3), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_consume(3), WBQ_ERR_CREDIT);
  EXPECT_EQ(wbq_ovcoin_consume(1), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_query_balance(), 300);
  restart();
  ASSERT_EQ(checkin(kPin).back(), 0);
  EXPECT_EQ(wbq_ovcoin_query_balance(), 300);
}

// With notch amount 1000 and count 1: the PIN is asked again once the
// charged total passes 1000, a right PIN clears that until it passes
// 2000, and past 2000 the session is over its limit.
TEST_F(OvcoinSessionTest, NotchesReauthenticationAndTheLimit) {
  start_registered(10000);
  config_.ovcoin_notch_amount = 1000;
  config_.ovcoin_notch_count = 1;
  restart();
  ASSERT_EQ(checkin(kPin).back(), 0);
  const struct {
    int kind;  // charged first, 0 none
    int last_notch, reauth_need, excess;
  } steps[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 1000, 1, 0}, {3, 2000, 1, 1}};
  int total = 0;
  for (const auto &step : steps) {
    if (step.kind) {
      ASSERT_EQ(wbq_ovcoin_consume(step.kind), WBQ_OK);
    }
    total += step.kind == 1 ? 500 : step.kind == 3 ? 1200 : 0;
    SCOPED_TRACE(total);
    EXPECT_EQ(wbq_ovcoin_query_last_notch(), step.last_notch);
    EXPECT_EQ(wbq_ovcoin_query_reauth_need(), step.reauth_need);
    EXPECT_EQ(wbq_ovcoin_query_consume_excess(), step.excess);
  }
  EXPECT_EQ(wbq_ovcoin_reauth("0000"), WBQ_OVCOIN_DENIED);
  EXPECT_EQ(wbq_ovcoin_query_reauth_need(), 1);
  EXPECT_EQ(wbq_ovcoin_reauth(kPin), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_query_reauth_need(), 0);
  ASSERT_EQ(wbq_ovcoin_checkout(), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_query_consume_excess(), 0);
}

}  // namespace
}  // namespace wbq_test
