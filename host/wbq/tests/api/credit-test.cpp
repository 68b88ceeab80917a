#include <fstream>
#include <sstream>

#include "wbq-fixture.h"

namespace {

using namespace wbq_test;

class Credit : public WbqTest {};

struct CoinCase {
  uint8_t coin_code;
  int coins;     // thrown one at a time
  int credits;   // then
  int pending;   // coins towards the next credit
};

TEST_F(Credit, CoinsBecomeCreditsByTheCoinSlot) {
  const CoinCase cases[] = {
      {0x01, 3, 3, 0}, {0x03, 2, 6, 0}, {0x08, 3, 1, 1}, {0x09, 5, 6, 1},
      {0x1A, 9, 0, 9}, {0x04, 2, 2, 0},  // an unknown code: one coin one credit
  };
  start();
  for (const CoinCase &c : cases) {
    SCOPED_TRACE(c.coin_code);
    ASSERT_EQ(wbq_credit_reset(), WBQ_OK);
    set_options(0, c.coin_code, 1);
    for (int i = 0; i < c.coins; ++i) ASSERT_EQ(wbq_credit_coin_throw(1, 1), WBQ_OK);
    wbq_credit_status s = status();
    EXPECT_EQ(s.credits, c.credits);
    EXPECT_EQ(s.coins, c.pending);
  }
  EXPECT_EQ(status().coin_total, 3 + 2 + 3 + 5 + 9 + 2);
  EXPECT_EQ(wbq_credit_coin_throw(1, 0), WBQ_ERR_ARGUMENT);
  EXPECT_EQ(wbq_credit_coin_throw(0, 1), WBQ_ERR_ARGUMENT);
}

TEST_F(Credit, ConfirmAndConsumeByThePriceOfTheKind) {
  start();
  set_options(0, 0x01, 3);
  int shortfall = -1;
  ASSERT_EQ(wbq_credit_confirm(1, 1, &shortfall), WBQ_OK);
  EXPECT_EQ(shortfall, 3);
  ASSERT_EQ(wbq_credit_coin_throw(1, 2), WBQ_OK);
  ASSERT_EQ(wbq_credit_confirm(1, 1, &shortfall), WBQ_OK);
  EXPECT_EQ(shortfall, 1);
  EXPECT_EQ(wbq_credit_consume(1, 0, 0), WBQ_ERR_CREDIT);
  EXPECT_EQ(status().credits, 2);
  ASSERT_EQ(wbq_credit_coin_throw(1, 4), WBQ_OK);
  ASSERT_EQ(wbq_credit_confirm(1, 2, &shortfall), WBQ_OK);
  EXPECT_EQ(shortfall, 0);
  ASSERT_EQ(wbq_credit_consume(1, 0, 0), WBQ_OK);
  EXPECT_EQ(status().credits, 3);
  // Kind 4 costs nothing in the default image.
  ASSERT_EQ(wbq_credit_confirm(4, 1, &shortfall), WBQ_OK);
  EXPECT_EQ(shortfall, 0);
  EXPECT_EQ(wbq_credit_confirm(63, 1, &shortfall), WBQ_ERR_ARGUMENT);
}

TEST_F(Credit, FreePlayCostsNothing) {
  start();
  set_options(1, 0x01, 5);
  int shortfall = -1;
  ASSERT_EQ(wbq_credit_confirm(1, 1, &shortfall), WBQ_OK);
  EXPECT_EQ(shortfall, 0);
  EXPECT_EQ(wbq_credit_consume(1, 0, 0), WBQ_OK);
  EXPECT_EQ(status().credits, 0);
}

TEST_F(Credit, ServiceAddsACreditAndResetKeepsTheCounts) {
  start();
  ASSERT_EQ(wbq_credit_service(), WBQ_OK);
  ASSERT_EQ(wbq_credit_coin_throw(1, 2), WBQ_OK);
  wbq_credit_status s = status();
  EXPECT_EQ(s.credits, 3);
  EXPECT_EQ(s.services, 1);
  ASSERT_EQ(wbq_credit_reset(), WBQ_OK);
  s = status();
  EXPECT_EQ(s.credits, 0);
  EXPECT_EQ(s.services, 1);
  EXPECT_EQ(s.coin_total, 2);
}

TEST_F(Credit, DefaultOptionsAreTheGamesImage) {
  start();
  wbq_credit_options options;
  ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
  for (int i = 0; i < WBQ_KIND_COUNT; ++i) EXPECT_EQ(options.bytes[i], i == 0 || i == 4 ? 0 : 1) << i;
}

TEST_F(Credit, CreditsSurviveARestart) {
  start();
  set_options(0, 0x02, 1);
  ASSERT_EQ(wbq_credit_coin_throw(1, 3), WBQ_OK);
  wbq_term();
  start();
  EXPECT_EQ(status().credits, 6);
  wbq_credit_options options;
  ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
  EXPECT_EQ(options.bytes[59], 0x02);
}

TEST_F(Credit, EventLogLines) {
  start();
  ASSERT_EQ(wbq_eventlog_request_game_start(), WBQ_OK);
  ASSERT_EQ(wbq_ov3_send_pp_event(3, 1), WBQ_OK);
  ASSERT_EQ(wbq_eventlog_request_game_end(), WBQ_OK);
  ASSERT_EQ(wbq_eventlog_request_otdemo(), WBQ_OK);
  std::ifstream in(folder_ + "/eventlog.txt");
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    unsigned long long ms;
    std::string rest;
    words >> ms;
    std::getline(words, rest);
    EXPECT_GT(ms, 1700000000000ull);
    events.push_back(rest);
  }
  EXPECT_EQ(events, (std::vector<std::string>{" game_start", " pp_event 3 1", " game_end", " otdemo"}));
}

}  // namespace
