// The developer tests' e-money check-in against the credit library
// (host/wbq) with a card registered under a PIN of the case's: the
// developer configuration's PIN is the one sent, its default is "2864",
// and neither the core's log nor the library's log lines show it; and the
// consume test's supply amount.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app-debug-config.h"
#include "devtest-coin-consume.h"
#include "kzm-test-folder.h"
#include "service/test-checkin.h"
#include "support/devtest-core.h"
#include "wbq-host.h"
#include "wbq.h"

namespace {

constexpr char kCheckInCard[] = "E004010012345678";

std::vector<std::string> &CheckInLibraryLog() {
  static std::vector<std::string> lines;
  return lines;
}
void KeepCheckInLibraryLine(const char *line) { CheckInLibraryLog().push_back(line); }

class DeveloperCheckInTest : public ::testing::Test {
 protected:
  void TearDown() override {
    wbq_term();
    LoadDebugConfig("no-such-developer-config.txt");
  }
  // The library started with the card registered under pin, the developer
  // configuration holding config.
  void Start(const char *pin, const std::string &config) {
    CheckInLibraryLog().clear();
    // A folder of its own, so that the card is new to the library.
    state_folder_ = folder_.path() + "/" + std::to_string(++starts_);
    std::filesystem::create_directories(state_folder_);
    wbq_host_config host = {};
    host.folder = state_folder_.c_str();
    host.log = KeepCheckInLibraryLine;
    ASSERT_EQ(wbq_host_configure(&host), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
    ASSERT_EQ(wbq_cardmng_cardactivate(kCheckInCard, 1, 0, pin), WBQ_OK);
    int status = 6;
    while (wbq_cardmng_cardactivate_wait(&status) == WBQ_WAIT_BUSY) {
    }
    ASSERT_EQ(status, WBQ_CARD_OK);
    const std::string path = folder_.path() + "/developer-config.txt";
    std::ofstream(path) << config;
    ASSERT_EQ(LoadDebugConfig(path.c_str()), 1);
  }
  // The check-in polled to its end: true when the session is active.
  bool CheckIn() {
    devtest_test::Core().reset_logged();
    EXPECT_EQ(StartDeveloperCheckIn(kCheckInCard), WBQ_OK);
    int answer = WBQ_SESSION_CHECKING_IN;
    for (int polls = 0; answer == WBQ_SESSION_CHECKING_IN && polls < 100; ++polls)
      answer = wbq_ovcoin_query_checkin_status(nullptr);
    return answer == 0 && wbq_ovcoin_query_session_state() == WBQ_SESSION_ACTIVE;
  }
  void ExpectNowhereLogged(const std::string &pin) {
    EXPECT_EQ(devtest_test::Core().logged().find(pin), std::string::npos);
    for (const std::string &line : CheckInLibraryLog()) EXPECT_EQ(line.find(pin), std::string::npos) << line;
  }

  kzm_test::host_folder folder_{"devtest-checkin"};
  std::string state_folder_;
  int starts_ = 0;
};

TEST_F(DeveloperCheckInTest, TheConfiguredPinChecksInAndIsNeverLogged) {
  const struct {
    const char *name, *card_pin, *config;
    bool active;
  } cases[] = {
      {"the configured PIN", "7319", "[DEBUG]\n0\n[TESTPIN]\n7319\n", true},
      {"the default PIN", "2864", "[DEBUG]\n0\n", true},
      {"the default no longer sent", "2864", "[TESTPIN]\n7319\n", false},
  };
  for (const auto &c : cases) {
    Start(c.card_pin, c.config);
    EXPECT_EQ(CheckIn(), c.active) << c.name;
    ExpectNowhereLogged(c.card_pin);
    ExpectNowhereLogged("7319");
    wbq_term();
  }
}

TEST(CoinConsumeSupplyTest, TheSupplyIsCappedAtTheLimitAndNeverNegative) {
  const struct {
    int32_t limit, extra, amount;
  } cases[] = {{1000, 200, 300}, {250, 200, 250}, {0, 200, 0}, {-5, 0, 0}, {1000, -300, 0}};
  for (const auto &c : cases) EXPECT_EQ(CoinConsumeSupplyAmount(c.limit, c.extra), c.amount) << c.limit;
}

}  // namespace
