// The coin blocker on the script back end: which conditions open it, and
// that an unforced update acts once a second of the cabinet clock. The
// board's trace holds a line for each change of the blocker.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/cabinet-fixture.h"
#include "ui-cabinet-clock.h"
#include "ui-coin-blocker.h"
#include "ui-credit-footer.h"
#include "ui-shop-closing.h"

namespace {

bool g_playAllowed = true;
bool PlayAllowed() { return g_playAllowed; }

class CoinBlockerTest : public overlay_test::CabinetTest {
 protected:
  void SetUp() override {
    CabinetTest::SetUp();
    StartCreditLibrary();
    BringUp("");
    g_playAllowed = true;
    SetCoinPlayGate(PlayAllowed);
    SetFreePlay(false);
    GetShopClosingWatch()->SetEnabled(false);
    GetShopClosingWatch()->Update();
  }
  void TearDown() override {
    SetCoinPlayGate(nullptr);
    SetCreditOption(kCreditModeNone);
    CabinetTest::TearDown();
  }

  static void SetFreePlay(bool on) {
    wbq_credit_options options = {};
    ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
    options.bytes[0] = on ? 1 : 0;
    ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
    SetCreditOption(kCreditModeCredits);
  }

  // The blocker's changes in order: "open" or "close".
  std::vector<std::string> Changes() {
    std::vector<std::string> changes;
    std::string trace = BoardTrace();
    for (size_t at = trace.find("coin_blocker_"); at != std::string::npos;
         at = trace.find("coin_blocker_", at + 1))
      changes.push_back(trace.substr(at + 13, trace.compare(at + 13, 4, "open") == 0 ? 4 : 5));
    return changes;
  }

  // Waits for the start of the next second of the cabinet clock, so that
  // what follows runs within one second.
  static void StartOfNextSecond() {
    int32_t now = GetCabinetTime();
    while (GetCabinetTime() == now) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

TEST_F(CoinBlockerTest, OpensOnlyWhenCoinsMayBeTakenAndTheShopIsOpen) {
  const struct {
    const char *name;
    bool freePlay, playAllowed, shopClosed;
  } closing[] = {
      {"free play", true, true, false},
      {"play not allowed", false, false, false},
      {"shop closed", false, true, true},
  };
  std::vector<std::string> expected;
  for (const auto &c : closing) {
    SCOPED_TRACE(c.name);
    SetFreePlay(false);
    g_playAllowed = true;
    GetShopClosingWatch()->SetEnabled(false);
    GetShopClosingWatch()->Update();
    UpdateCoinBlocker(true);
    expected.push_back("open");
    SetFreePlay(c.freePlay);
    g_playAllowed = c.playAllowed;
    if (c.shopClosed) {
      int32_t now = GetCabinetTime();
      GetShopClosingWatch()->SetEnabled(true);
      GetShopClosingWatch()->SetClosingTime(now, now % kSecondsPerCabinetDay);
    }
    UpdateCoinBlocker(true);
    expected.push_back("close");
  }
  EXPECT_EQ(Changes(), expected);
}

TEST_F(CoinBlockerTest, AnUnforcedUpdateActsOnceASecond) {
  StartOfNextSecond();
  UpdateCoinBlocker(false);
  SetFreePlay(true);
  UpdateCoinBlocker(false);  // the same second: nothing
  StartOfNextSecond();
  UpdateCoinBlocker(false);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"open", "close"}));
}

}  // namespace
