// The e-money extra value within the supply limit, the logs behind the
// operator password and the player's PIN, the password change that
// survives a restart, and the call record that never shows a secret.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "wbq-fixture.h"

namespace wbq_test {
namespace {

constexpr char kPassword[] = "12345678";
constexpr char kNewPassword[] = "87654321";

int32_t at32(const uint8_t *bytes, size_t offset) {
  int32_t value;
  std::memcpy(&value, bytes + offset, 4);
  return value;
}

class OvcoinLogTest : public WbqTest {
 protected:
  // One registered card that consumed 500 once; busy polls before every
  // outcome.
  void start_with_play(int busy_polls = 0) {
    config_ = base_config();
    config_.ovcoin_start_balance = 3000;
    config_.busy_polls = busy_polls;
    config_.ovcoin_supply_limit = 300;
    config_.operator_password = kPassword;
    start_with(config_);
    ASSERT_EQ(wbq_cardmng_cardactivate(kCard, 1, 0, kPin), WBQ_OK);
    int status = 6;
    while (wbq_cardmng_cardactivate_wait(&status) == WBQ_WAIT_BUSY) {
    }
    wbq_ovcoin_options options{};
    ASSERT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
    options.bytes[4] = 500 & 0xff;
    options.bytes[5] = 500 >> 8;
    ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
    ASSERT_EQ(wbq_ovcoin_checkin(kCard, 1, kPin), WBQ_OK);
    while (wbq_ovcoin_query_checkin_status(nullptr) == 1) {
    }
    ASSERT_EQ(wbq_ovcoin_consume(1), WBQ_OK);
    ASSERT_EQ(wbq_ovcoin_checkout(), WBQ_OK);
  }
  void restart() {
    wbq_term();
    start_with(config_);
  }
  // The income log's polls to the outcome.
  static int income_log(const char *password, wbq_ovcoin_incomelog_record *log, int *busy) {
    EXPECT_EQ(wbq_ovcoin_incomelog(password), WBQ_OK);
    int answer;
    for (*busy = 0; (answer = wbq_ovcoin_incomelog_wait(log)) == 1; ++*busy) {
    }
    return answer;
  }
  static int change_password(const char *old_password, const char *new_password) {
    EXPECT_EQ(wbq_ovcoin_opchpass(old_password, new_password), WBQ_OK);
    int answer;
    while ((answer = wbq_ovcoin_query_general_status()) == 1) {
    }
    return answer;
  }

  wbq_host_config config_;
};

TEST_F(OvcoinLogTest, ExtraValueStaysWithinTheLimitAndOverARestart) {
  start_with_play();
  EXPECT_EQ(wbq_ovcoin_query_supply_limit(), 300);
  EXPECT_EQ(wbq_ovcoin_query_extra(1), 0);
  EXPECT_EQ(wbq_ovcoin_supply_extra(1, 120), WBQ_OK);
  EXPECT_EQ(wbq_ovcoin_supply_extra(1, 301), WBQ_ERR_ARGUMENT);
  EXPECT_EQ(wbq_ovcoin_supply_extra(1, -1), WBQ_ERR_ARGUMENT);
  EXPECT_EQ(wbq_ovcoin_supply_extra(2, 5), WBQ_ERR_ARGUMENT);
  restart();
  EXPECT_EQ(wbq_ovcoin_query_extra(1), 120);
}

TEST_F(OvcoinLogTest, IncomeLogOpensWithThePasswordAlone) {
  start_with_play(2);
  wbq_ovcoin_incomelog_record log{};
  int busy = 0;
  EXPECT_EQ(income_log("12345670", &log, &busy), WBQ_OVCOIN_WRONG_SECRET);
  EXPECT_EQ(busy, 2);
  EXPECT_EQ(income_log(kPassword, &log, &busy), WBQ_OK);
  EXPECT_EQ(at32(log.bytes, 72), 500);   // today
  EXPECT_EQ(at32(log.bytes, 80), 500);   // the 7-day total
  EXPECT_EQ(at32(log.bytes, 692), 1);    // one filled row
  EXPECT_EQ(at32(log.bytes, 696 + 24), 500);
  EXPECT_EQ(at32(log.bytes, 696 + 28), -1);
  EXPECT_STREQ(reinterpret_cast<const char *>(log.bytes + 696 + 36), kCard);
  EXPECT_EQ(wbq_ovcoin_incomelog_wait(&log), WBQ_ERR_STATE);
}

TEST_F(OvcoinLogTest, ChangedPasswordCountsOverARestart) {
  start_with_play();
  EXPECT_EQ(change_password("11111111", kNewPassword), WBQ_OVCOIN_WRONG_SECRET);
  EXPECT_EQ(change_password(kPassword, kNewPassword), WBQ_OK);
  restart();
  wbq_ovcoin_incomelog_record log{};
  int busy = 0;
  EXPECT_EQ(income_log(kPassword, &log, &busy), WBQ_OVCOIN_WRONG_SECRET);
  EXPECT_EQ(income_log(kNewPassword, &log, &busy), WBQ_OK);
  char calls[4096];
  wbq_host_take_calls(calls, sizeof calls);
  EXPECT_EQ(std::string(calls).find("1234"), std::string::npos) << calls;
  EXPECT_EQ(std::string(calls).find("8765"), std::string::npos) << calls;
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The trace is what a run leaves for its checks: the record's lines as the
// record has them, the secrets as masked, on past a restart; one that
// cannot be written is told once.
TEST_F(OvcoinLogTest, TheCallTraceKeepsTheRecordsLinesAfterTheRecordIsTaken) {
  const std::string trace = folder_ + "/calls.txt";
  config_ = base_config();
  config_.calls_trace = trace.c_str();
  config_.operator_password = kPassword;
  start_with(config_);
  EXPECT_EQ(wbq_ovcoin_supply_extra(1, 0), WBQ_OK);
  EXPECT_EQ(change_password(kPassword, kNewPassword), WBQ_OK);
  restart();
  wbq_ovcoin_incomelog_record log{};
  int busy = 0;
  EXPECT_EQ(income_log(kNewPassword, &log, &busy), WBQ_OK);
  char calls[4096];
  wbq_host_take_calls(calls, sizeof calls);
  const std::string traced = ReadFile(trace);
  EXPECT_EQ(traced,
            "wbq_ovcoin_supply_extra(1, 0)\nwbq_ovcoin_opchpass(****, ****)\nwbq_ovcoin_incomelog(****)\n");
  EXPECT_NE(traced.find(calls), std::string::npos) << "the record's lines since the restart";

  config_.calls_trace = "/nonexistent-folder/calls.txt";
  restart();
  log_lines().clear();
  wbq_ovcoin_supply_extra(1, 0);
  wbq_ovcoin_supply_extra(1, 0);
  int told = 0;
  for (const std::string &line : log_lines()) told += line.find("/nonexistent-folder/calls.txt") != std::string::npos;
  EXPECT_EQ(told, 1);
}

TEST_F(OvcoinLogTest, PlayerLogNeedsAKnownCardAndItsPin) {
  start_with_play();
  struct Case {
    const char *card, *pin;
    int outcome;
  } cases[] = {{"E004019999999999", kPin, WBQ_OVCOIN_UNKNOWN_CARD},
               {kCard, kWrongPin, WBQ_OVCOIN_WRONG_SECRET},
               {kCard, kPin, WBQ_OK}};
  for (const Case &c : cases) {
    wbq_ovcoin_playerlog_record log{};
    ASSERT_EQ(wbq_ovcoin_playerlog(c.card, 1, c.pin), WBQ_OK);
    EXPECT_EQ(wbq_ovcoin_playerlog_wait(&log), c.outcome) << c.card;
    if (c.outcome != WBQ_OK) continue;
    EXPECT_EQ(at32(log.bytes, 24), 2500);
    EXPECT_EQ(at32(log.bytes, 32), 1);
    EXPECT_EQ(at32(log.bytes, 36 + 24), 500);
  }
}

TEST_F(OvcoinLogTest, ServiceStateComesBeforeTheSecret) {
  struct Case {
    int maintenance, status, outcome;
  } cases[] = {{1, 0, WBQ_OVCOIN_MAINTENANCE}, {0, 3, WBQ_OVCOIN_UNUSABLE}};
  for (const Case &c : cases) {
    wbq_term();
    wbq_host_config config = base_config();
    config.operator_password = kPassword;
    config.ovcoin_maintenance = c.maintenance;
    config.ovcoin_status = c.status;
    start_with(config);
    wbq_ovcoin_incomelog_record log{};
    int busy = 0;
    EXPECT_EQ(income_log(kPassword, &log, &busy), c.outcome);
  }
}

}  // namespace
}  // namespace wbq_test
