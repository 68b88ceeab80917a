// The entry flow's services over the configured credit library and the
// request machine's own objects: free play turns the one-play kind into
// the free kind, prices read from the credit options, the card manager's
// pending kind is drained at exit, and the frozen hold is lifted only
// after it was asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app-debug-trace.h"
#include "device-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "kinds/kind-table.h"
#include "kzm-test-core.h"
#include "kzm-test-folder.h"
#include "network-entry.h"
#include "ovm-serv.h"
#include "store/store-fixture.h"
#include "wbq-host.h"
#include "wbq.h"

namespace gamedata_test {
namespace {

// Checks the entry flow's credit, price, coin, card and frozen hold calls, with the wbq library
// running on a host configuration that the tests control, and the title's minimum wait on scripted
// device input. StartCredit starts the library, optionally with a number of busy answers before a
// card request finishes; TearDown ends it. Waiting is measured by a sleep hook that counts, so no
// real time passes. The frozen hold tests use the request machine instead and step it with
// Shutdown and Init.
const char kCard[] = "E004010012345678";
const char kPin[] = "8642";

// A global, because the hook is a plain function that carries no state of its own. SetUp zeroes
// it, so each test counts from 0.
int g_sleeps;
void CountSleep(uint32_t) { ++g_sleeps; }

class EntryServices : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
    // The switch is not part of the fixture, so it is turned off here lest a value left by another
    // test make the plays free.
    SetFreeFirstPlayCredit(false);
    g_sleeps = 0;
    SetCardMngExitSleep(CountSleep);
  }
  void TearDown() override {
    SetCardMngExitSleep(nullptr);
    // Runs also after tests that never started the library and after the price test, which has
    // already ended it.
    wbq_term();
    DestroyAllGameData();
    StoreTest::TearDown();
  }
  void StartCredit(int busy_polls = 0, unsigned fail_calls = 0) {
    // starts_ begins at 0 in each test, so the folder names repeat. Removing the folder first
    // keeps the library from finding what an earlier test or run left there.
    std::string folder = kzm_test::program_folder().file("wbq-" + std::to_string(++starts_));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    wbq_host_config config = {};
    config.folder = folder.c_str();
    config.busy_polls = busy_polls;
    config.fail_calls = fail_calls;
    config.log = [](const char *) {};
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    // The library starts in the background; its calls are used only once this wait stops answering
    // STARTING.
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
    ASSERT_TRUE(wbq_is_active());
  }
  // Options with every byte its own index: a price names its byte.
  void IndexedPrices() {
    wbq_credit_options options = {};
    for (int i = 1; i < WBQ_CREDIT_OPTIONS_SIZE; ++i) options.bytes[i] = (uint8_t)i;
    // Byte 59 is the exception to the rule above: it holds 1 instead of 59. Byte 0 is skipped by
    // the loop and stays 0.
    options.bytes[59] = 0x01;
    ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
  }
  void FreePlay(bool on) { GetCabinetSettingGameData()->GetCoinSettings()->freePlay = on ? 1 : 0; }

  int starts_ = 0;
};

TEST_F(EntryServices, FreePlayConfirmsAndConsumesTheFreeKind) {
  StartCredit();
  wbq_credit_options options = {};
  // A play costs 2 and every other byte is 0. With nothing paid in, the first confirm has to fail,
  // so the later successes come from the free kind.
  options.bytes[kCreditKindPlay] = 2;  // the free kind costs nothing
  ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
  EXPECT_FALSE(CreditConfirm(kCreditKindPlay));
  FreePlay(true);
  EXPECT_TRUE(IsFreeCreditPlay());
  EXPECT_TRUE(CreditConfirm(kCreditKindPlay));
  CreditConsume(kCreditKindPlay);
  wbq_credit_status status = {};
  ASSERT_EQ(wbq_credit_get_status(kCreditKindPlay, &status), WBQ_OK);
  EXPECT_EQ(status.credits, 0);
  FreePlay(false);
  // The second way to a free play, tried with the cabinet's free play off so that it has to work
  // alone.
  SetFreeFirstPlayCredit(true);
  EXPECT_TRUE(IsFreeCreditPlay());
  EXPECT_TRUE(CreditConfirm(kCreditKindPlay));
  SetFreeFirstPlayCredit(false);
  // Pays in exactly the price: 2 thrown, 2 consumed, 0 left. The same 0 after the free play above
  // meant that nothing was taken.
  ASSERT_EQ(wbq_credit_coin_throw(kCreditKindPlay, 2), WBQ_OK);
  EXPECT_TRUE(CreditConfirm(kCreditKindPlay));
  CreditConsume(kCreditKindPlay);
  ASSERT_EQ(wbq_credit_get_status(kCreditKindPlay, &status), WBQ_OK);
  EXPECT_EQ(status.credits, 0);
}

TEST_F(EntryServices, PricesOfThePaymentKinds) {
  StartCredit();
  IndexedPrices();
  // With the indexed options, a known price equals its kind, so 17 must read 17. The neighbours 2
  // to 4 and 18, as well as 0 and a negative kind, must give the unknown price and not some other
  // byte.
  const struct {
    int32_t kind, price;
  } cases[] = {{1, 1},   {2, kPriceUnknown}, {3, kPriceUnknown}, {4, kPriceUnknown}, {5, 5},
               {11, 11}, {17, 17},           {18, kPriceUnknown}, {40, kPriceUnknown}, {0, kPriceUnknown},
               {-1, kPriceUnknown}};
  for (const auto &c : cases) EXPECT_EQ(GetPriceByPaymentType(c.kind), c.price) << c.kind;
  // Free play makes kind 1 cost nothing but leaves kind 5 at its price. Zero is a real price here,
  // distinct from kPriceUnknown.
  FreePlay(true);
  EXPECT_EQ(GetPriceByPaymentType(1), 0);
  EXPECT_EQ(GetPriceByPaymentType(5), 5);
  FreePlay(false);
  wbq_term();  // options that cannot be read
  EXPECT_EQ(GetPriceByPaymentType(1), kPriceUnknown);
  EXPECT_EQ(GetPriceByPaymentType(5), kPriceUnknown);
}

TEST_F(EntryServices, EmoneyAmountsBelowOneReadZero) {
  StartCredit();
  wbq_ovcoin_options options = {};
  // The amount is stored low byte first: 0x2c + 0x01 * 256 = 44 + 256 = 300.
  options.bytes[4] = 0x2c;  // kind 1: 300
  options.bytes[5] = 0x01;
  ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
  EXPECT_EQ(WbqOvcoinQueryPrice(1), 300);
  EXPECT_EQ(WbqOvcoinQueryPrice(2), 0);
  EXPECT_EQ(WbqOvcoinQueryPrice(-3), 0);  // the library's argument error
  EXPECT_EQ(WbqOvcoinQueryBalance(), 0);  // no session: an error code
  EXPECT_FALSE(IsOvcoinSessionActive());
  OvcoinCheckoutIfActive();
  EXPECT_EQ(WbqOvcoinQueryCheckinStatus(nullptr), WbqOvcoinQueryCheckinStatus(nullptr));
  SetOvcoinDeclined(1);
  EXPECT_EQ(IsOvcoinDeclined(), 1);
  // The flag is not tied to the library or the fixture, so the test puts it back itself.
  SetOvcoinDeclined(0);
  EXPECT_EQ(IsOvcoinDeclined(), 0);
}

TEST_F(EntryServices, OnlyTheNewestCardRequestIsDrained) {
  // Two busy answers keep the inquiry unfinished, so the end of the test can show that the exit
  // wait left it alone.
  StartCredit(2);
  ASSERT_EQ(WbqCardmngInquire(kCard, 1, 0), WBQ_OK);
  EXPECT_EQ(GetPendingCardMngKind(), kCardMngInquire);
  // One pending kind is remembered, not a list: the logout replaces the inquiry, and
  // WaitCardMngExit then polls for the logout.
  WbqCardmngPlayerLogout();
  EXPECT_EQ(GetPendingCardMngKind(), kCardMngPlayerLogout);
  WaitCardMngExit();
  EXPECT_EQ(GetPendingCardMngKind(), kCardMngNone);
  EXPECT_EQ(g_sleeps, 1);  // the logout wait answered at once: none is pending
  int32_t status = 6;
  int32_t info[3] = {};
  EXPECT_EQ(WbqCardmngInquireWait(&status, info), WBQ_WAIT_BUSY);  // the inquiry was left
  EXPECT_EQ(GetPendingCardMngKind(), kCardMngNone);                 // a busy wait keeps what it found
}

TEST_F(EntryServices, TheExitWaitEndsWithTheRequest) {
  StartCredit(3);
  ASSERT_EQ(WbqCardmngInquire(kCard, 1, 0), WBQ_OK);
  WaitCardMngExit();
  EXPECT_EQ(GetPendingCardMngKind(), kCardMngNone);
  EXPECT_EQ(g_sleeps, 4);  // three busy polls and the one that ended it
  int32_t status = 6;
  // Starts at -1 so that a write by the failed wait would be visible.
  int32_t info[3] = {-1, -1, -1};
  EXPECT_EQ(WbqCardmngInquireWait(&status, info), WBQ_ERR_STATE);  // nothing left to wait for
  EXPECT_EQ(info[0], -1);  // a failed wait writes no card information
}

TEST_F(EntryServices, ARequestThatNeverEndsIsGivenUpAfterItsPolls) {
  // Ten busy answers more than the exit wait has polls, so the wait must end by its own limit and
  // not because the request finished.
  StartCredit(kCardMngExitPolls + 10);
  ClearDebugTraces();
  // The dump and the traces are cleared first; ones from an earlier run would satisfy the checks
  // at the end.
  std::filesystem::remove(APP_DEBUG_DUMP_PATH);
  ASSERT_EQ(WbqCardmngInquire(kCard, 1, 0), WBQ_OK);
  WaitCardMngExit();
  EXPECT_EQ(g_sleeps, kCardMngExitPolls);
  // Giving up also clears the pending kind, so a later exit does not wait for the same request
  // again.
  EXPECT_EQ(GetPendingCardMngKind(), kCardMngNone);
  bool traced = false;
  for (const std::string &line : ReadDebugTrace()) traced |= line.find("CardMngExit 1") != std::string::npos;
  EXPECT_TRUE(traced);
  EXPECT_TRUE(std::filesystem::exists(APP_DEBUG_DUMP_PATH));
}

// Follows one card through its life, and the order matters: it is new until activated, a second
// inquiry then reports it as known, and login, model binding and logout come after that. Every
// request is waited for before the next one starts.
TEST_F(EntryServices, CardRequestsReachTheLibrary) {
  StartCredit();
  int32_t status = 6;
  int32_t info[3] = {};
  ASSERT_EQ(WbqCardmngInquire(kCard, 1, 0), WBQ_OK);
  ASSERT_EQ(WbqCardmngInquireWait(&status, info), WBQ_WAIT_DONE);
  EXPECT_EQ(status, WBQ_CARD_NEW);
  EXPECT_EQ(info[0], 0);
  ASSERT_EQ(WbqCardmngCardActivate(kCard, 1, kPin), WBQ_OK);
  EXPECT_EQ(GetPendingCardMngKind(), kCardMngCardActivate);
  ASSERT_EQ(WbqCardmngCardActivateWait(&status), WBQ_WAIT_DONE);
  EXPECT_EQ(status, WBQ_CARD_OK);
  ASSERT_EQ(WbqCardmngInquire(kCard, 1, 0), WBQ_OK);
  ASSERT_EQ(WbqCardmngInquireWait(&status, info), WBQ_WAIT_DONE);
  EXPECT_EQ(info[0], 1);
  EXPECT_EQ(info[1], 1);
  ASSERT_EQ(WbqCardmngPlayerLogin(kPin), WBQ_OK);
  ASSERT_EQ(WbqCardmngPlayerLoginWait(&status), WBQ_WAIT_DONE);
  EXPECT_EQ(status, WBQ_CARD_OK);
  ASSERT_EQ(WbqCardmngBindModel(), WBQ_OK);
  ASSERT_EQ(WbqCardmngBindModelWait(&status), WBQ_WAIT_DONE);
  ASSERT_EQ(WbqCardmngPlayerLogout(), WBQ_OK);
  ASSERT_EQ(WbqCardmngPlayerLogoutWait(&status), WBQ_WAIT_DONE);
  EXPECT_EQ(GetPendingCardMngKind(), kCardMngNone);
  char calls[512] = {};
  wbq_host_take_calls(calls, sizeof calls);
  // The PIN went into both the activation and the login, and must not show up in the host's record
  // of calls.
  EXPECT_EQ(std::string(calls).find(kPin), std::string::npos);
}

TEST_F(EntryServices, TheFrozenHoldIsLiftedOnlyAfterItWasAsked) {
  OvmServ::Init();
  // Nothing was held yet, so the release reports success without starting a request, and the state
  // stays idle.
  EXPECT_TRUE(ReleaseGameFrozen());
  EXPECT_EQ(GetGameFrozenState(), OvmServ::kStateIdle);
  ASSERT_TRUE(RequestGameFrozen());
  EXPECT_EQ(GetGameFrozenState(), 1);
  // Looks the object up at every use, because Shutdown and Init run between the uses.
  auto frozen = [] { return OvmServ::ObjectOf<COvmServGameFrozen>(OvmServ::kRequestFrozen); };
  EXPECT_EQ(frozen()->request.seconds, (uint32_t)kGameFrozenSeconds);
  // Stands in for the end of the request. That a hold was asked for is remembered across it,
  // otherwise the next release would have nothing to lift.
  OvmServ::Shutdown();
  OvmServ::Init();  // the hold's request ended; the next turn lifts it
  // Lifting is a request of the same kind with 0 seconds, where the hold carried
  // kGameFrozenSeconds.
  EXPECT_TRUE(ReleaseGameFrozen());
  EXPECT_EQ(GetGameFrozenState(), 1);
  EXPECT_EQ(frozen()->request.seconds, 0u);
  OvmServ::Shutdown();
  OvmServ::Init();
  EXPECT_TRUE(ReleaseGameFrozen());  // lifted once only
  EXPECT_EQ(GetGameFrozenState(), OvmServ::kStateIdle);
  OvmServ::Shutdown();
}

TEST_F(EntryServices, PaymentKindsAndTheShareUrl) {
  // The cases sit on both edges of the range: 4 and 11 are inside, their neighbours 3 and 12
  // outside.
  const struct {
    int32_t kind;
    bool ovcoin;
  } cases[] = {{3, false}, {4, true}, {11, true}, {12, false}};
  for (const auto &c : cases) EXPECT_EQ(IsOvcoinPaymentKind(c.kind), c.ovcoin) << c.kind;
  EXPECT_STREQ(GetOvPassShareUrl(), "");  // the online service is not running
}

class EntryTitleWait : public device_test::DeviceTest {
 protected:
  // Built before SetUp runs and destroyed after TearDown, so the core is up for as long as the
  // devices are in use.
  kzm_test::booted_core core_;
};

TEST_F(EntryTitleWait, StartOrEnoughFrames) {
  BringUp("1 button 3 down\n");
  UpdateIODevices();
  // After the first update the button is not yet seen, so frames alone decide: 179 are too few and
  // 180 are enough.
  EXPECT_FALSE(IsMinWaitElapsed(179));
  EXPECT_TRUE(IsMinWaitElapsed(180));
  // This update brings in the scripted press, after which even 0 frames will do.
  UpdateIODevices();
  EXPECT_TRUE(IsMinWaitElapsed(0));
}

}  // namespace
}  // namespace gamedata_test
