// The card manager: one request at a time, busy polls before each
// outcome, the outcomes of inquiry, activation and log-in, the reference
// id kept across restarts, and no PIN in anything the library writes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "wbq-fixture.h"

namespace wbq_test {
namespace {

const char kOtherCard[] = "E004010087654321";
const char kUnusable[] = "E0040100DEADBEEF";
const char kBlocked[] = "E0040100B10CCED0";

class CardmngTest : public WbqTest {
 protected:
  wbq_host_config cards_config(int busy_polls) {
    wbq_host_config config = base_config();
    config.busy_polls = busy_polls;
    config.unusable_cards[0] = {kUnusable, WBQ_CARD_UNUSABLE};
    config.unusable_cards[1] = {kBlocked, WBQ_CARD_BLOCKED};
    return config;
  }

  // Polls a wait to its end and gives the status; busy counts the busy
  // answers on the way.
  template <typename Wait>
  static int finish(Wait &&wait, int *busy = nullptr) {
    int status = 6, rc = WBQ_WAIT_BUSY, seen = 0;
    for (int poll = 0; poll < 100 && (rc = wait(&status)) == WBQ_WAIT_BUSY; ++poll) ++seen;
    EXPECT_EQ(rc, WBQ_WAIT_DONE);
    if (busy) *busy = seen;
    return status;
  }

  static int inquire(const char *card, wbq_card_info *info = nullptr) {
    EXPECT_EQ(wbq_cardmng_inquire(card, 1, 0), WBQ_OK);
    wbq_card_info ignored;
    return finish([&](int *status) { return wbq_cardmng_inquire_wait(status, info ? info : &ignored); });
  }

  static int activate(const char *card, const char *pin) {
    EXPECT_EQ(wbq_cardmng_cardactivate(card, 1, 0, pin), WBQ_OK);
    return finish(wbq_cardmng_cardactivate_wait);
  }

  static int login(const char *pin) {
    EXPECT_EQ(wbq_cardmng_playerlogin(pin), WBQ_OK);
    return finish(wbq_cardmng_playerlogin_wait);
  }

  static std::string refid() {
    char text[WBQ_REFID_SIZE] = "x";
    wbq_cardmng_get_refid(WBQ_CARD_SLOT, text);
    return text;
  }
};

TEST_F(CardmngTest, BusyPollsThenTheOutcomeOneRequestAtATime) {
  start_with(cards_config(3));
  ASSERT_EQ(wbq_cardmng_inquire(kCard, 1, 0), WBQ_OK);
  EXPECT_EQ(wbq_cardmng_inquire(kCard, 1, 0), WBQ_REFUSED);
  EXPECT_EQ(wbq_cardmng_playerlogout(), WBQ_REFUSED);
  int status = 6;
  EXPECT_EQ(wbq_cardmng_cardactivate_wait(&status), WBQ_ERR_STATE);
  wbq_card_info info = {};
  int busy = 0;
  EXPECT_EQ(finish([&](int *s) { return wbq_cardmng_inquire_wait(s, &info); }, &busy), WBQ_CARD_NEW);
  EXPECT_EQ(busy, 3);
  EXPECT_EQ(wbq_cardmng_inquire_wait(&status, &info), WBQ_ERR_STATE);
  EXPECT_EQ(wbq_cardmng_inquire(nullptr, 1, 0), WBQ_ERR_ARGUMENT);
  EXPECT_EQ(wbq_cardmng_inquire("E00401", 1, 0), WBQ_ERR_ARGUMENT);
  EXPECT_EQ(wbq_cardmng_inquire(kCard, 3, 0), WBQ_ERR_ARGUMENT);
}

TEST_F(CardmngTest, InquiryOutcomes) {
  wbq_host_config config = cards_config(0);
  start_with(config);
  ASSERT_EQ(inquire(kCard), WBQ_CARD_NEW);
  ASSERT_EQ(activate(kCard, kPin), WBQ_CARD_OK);
  const struct {
    const char *card;
    int ovcoin_status;
    int status;
    wbq_card_info info;
  } cases[] = {
      {kCard, 0, WBQ_CARD_OK, {1, 1, 1}},      {kCard, 2, WBQ_CARD_OK, {1, 1, 0}},
      {kOtherCard, 0, WBQ_CARD_NEW, {0, 1, 0}}, {kUnusable, 0, WBQ_CARD_UNUSABLE, {0, 1, 0}},
      {kBlocked, 0, WBQ_CARD_BLOCKED, {0, 1, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.card);
    wbq_term();
    config.ovcoin_status = c.ovcoin_status;
    start_with(config);
    wbq_card_info info = {};
    EXPECT_EQ(inquire(c.card, &info), c.status);
    EXPECT_EQ(info.registered, c.info.registered);
    EXPECT_EQ(info.card_type, c.info.card_type);
    EXPECT_EQ(info.ovcoin_state, c.info.ovcoin_state);
  }
}

TEST_F(CardmngTest, ActivationLogInAndBinding) {
  start_with(cards_config(1));
  EXPECT_EQ(wbq_cardmng_playerlogin(kPin), WBQ_REFUSED);  // no card inquired
  EXPECT_EQ(wbq_cardmng_cardactivate(kCard, 1, 0, "12a4"), WBQ_ERR_ARGUMENT);
  EXPECT_EQ(wbq_cardmng_cardactivate(kCard, 1, 0, "12345"), WBQ_ERR_ARGUMENT);
  ASSERT_EQ(inquire(kCard), WBQ_CARD_NEW);
  EXPECT_EQ(wbq_cardmng_playerlogin(kPin), WBQ_REFUSED);  // not registered
  EXPECT_EQ(activate(kCard, kPin), WBQ_CARD_OK);
  EXPECT_EQ(activate(kCard, kPin), WBQ_CARD_REFUSED);  // already registered
  EXPECT_EQ(activate(kUnusable, kPin), WBQ_CARD_REFUSED);
  EXPECT_EQ(wbq_cardmng_bindmodel(0), WBQ_REFUSED);
  EXPECT_EQ(login(kWrongPin), WBQ_CARD_REFUSED);
  EXPECT_EQ(wbq_cardmng_bindmodel(0), WBQ_REFUSED);
  EXPECT_EQ(login(kPin), WBQ_CARD_OK);
  ASSERT_EQ(wbq_cardmng_bindmodel(0), WBQ_OK);
  EXPECT_EQ(finish(wbq_cardmng_bindmodel_wait), WBQ_CARD_OK);
  ASSERT_EQ(wbq_cardmng_playerlogout(), WBQ_OK);
  EXPECT_EQ(finish(wbq_cardmng_playerlogout_wait), WBQ_CARD_OK);
  EXPECT_EQ(wbq_cardmng_bindmodel(0), WBQ_REFUSED);
}

TEST_F(CardmngTest, ReferenceIdOfTheSlotSurvivesARestart) {
  start_with(cards_config(0));
  EXPECT_EQ(refid(), "");
  char text[WBQ_REFID_SIZE];
  EXPECT_EQ(wbq_cardmng_get_refid(WBQ_CARD_SLOT, text), WBQ_ERR_STATE);
  EXPECT_EQ(wbq_cardmng_get_refid(2, text), WBQ_ERR_ARGUMENT);
  ASSERT_EQ(inquire(kCard), WBQ_CARD_NEW);
  EXPECT_EQ(refid(), "");
  ASSERT_EQ(activate(kCard, kPin), WBQ_CARD_OK);
  std::string first = refid();
  EXPECT_EQ(first.size(), 32u);
  ASSERT_EQ(activate(kOtherCard, kPin), WBQ_CARD_OK);
  EXPECT_NE(refid(), first);
  wbq_term();
  start_with(cards_config(0));
  ASSERT_EQ(inquire(kCard), WBQ_CARD_OK);
  EXPECT_EQ(refid(), first);
  ASSERT_EQ(wbq_cardmng_playerlogout(), WBQ_OK);
  finish(wbq_cardmng_playerlogout_wait);
  EXPECT_EQ(refid(), "");
}

TEST_F(CardmngTest, AFailedRegistrationIsLoggedAndKeepsNothing) {
  start_with(cards_config(0));
  std::filesystem::remove_all(folder_);
  EXPECT_EQ(activate(kCard, kPin), WBQ_CARD_REFUSED);
  ASSERT_EQ(log_lines().size(), 1u);
  EXPECT_EQ(inquire(kCard), WBQ_CARD_NEW);
}

std::string file_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every path a PIN takes: registration, right and wrong log-ins and
// e-money PINs, a registration whose write fails; then the log, the call
// record and the state file are searched for it.
TEST_F(CardmngTest, NoPinInAnythingWritten) {
  wbq_host_config config = cards_config(1);
  config.ovcoin_start_balance = 1000;
  start_with(config);
  wbq_host_take_calls(nullptr, 0);
  ASSERT_EQ(inquire(kCard), WBQ_CARD_NEW);
  ASSERT_EQ(activate(kCard, kPin), WBQ_CARD_OK);
  login(kWrongPin);
  login(kPin);
  ASSERT_EQ(wbq_ovcoin_checkin(kCard, 1, kPin), WBQ_OK);
  while (wbq_ovcoin_query_checkin_status(nullptr) == 1) {
  }
  wbq_ovcoin_reauth(kWrongPin);
  wbq_ovcoin_reauth(kPin);
  std::string state = file_text(state_path());
  // The card's reference id is random hex kept in the state: a PIN's
  // digits turn up in it by chance.
  const std::string id = refid();
  ASSERT_EQ(id.size(), 32u);
  for (size_t at = state.find(id); at != std::string::npos; at = state.find(id)) state.erase(at, id.size());
  std::filesystem::remove_all(folder_);
  activate(kOtherCard, kPin);
  char calls[4096];
  wbq_host_take_calls(calls, sizeof calls);
  std::string written = std::string(calls) + state;
  for (const std::string &line : log_lines()) written += line;
  EXPECT_NE(std::string(calls).find("wbq_cardmng_playerlogin(****)"), std::string::npos);
  for (const char *pin : {kPin, kWrongPin}) EXPECT_EQ(written.find(pin), std::string::npos) << pin;
}

}  // namespace
}  // namespace wbq_test
