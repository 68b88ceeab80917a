// What the payment tests share: the game data store, the credit library
// configured in a folder of the test, the partner service over a scripted
// payout channel (its flag, prices and payment answers), the sounds
// recorded, and the payment flow stepped without graphics, so that its
// windows open and close at once.
#ifndef ENTRY_TESTS_PAYMENT_FIXTURE_H
#define ENTRY_TESTS_PAYMENT_FIXTURE_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "entry-coin-consume.h"
#include "entry-payment.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "network-entry.h"
#include "partner-service.h"
#include "store/store-fixture.h"
#include "support/entry-credit.h"
#include "volume/recording-sound.h"
#include "wbq-host.h"
#include "wbq.h"

namespace payment_test {

using Bytes = std::vector<uint8_t>;

// The partner board's answers, oldest first, one per request sent.
struct PartnerScript {
  std::vector<Bytes> requests;
  std::map<int64_t, Bytes> replies;
  std::vector<Bytes> next;
  int64_t last = 0;
  bool refuse = false;
};
inline PartnerScript *g_partner = nullptr;

inline const PartnerPayoutChannel kScriptedPartner = {
    [](const uint8_t *request, int length) -> int64_t {
      if (g_partner->refuse) return -1;
      g_partner->requests.emplace_back(request, request + length);
      const int64_t id = ++g_partner->last;
      if (!g_partner->next.empty()) {
        g_partner->replies[id] = g_partner->next.front();
        g_partner->next.erase(g_partner->next.begin());
      }
      return id;
    },
    [](int64_t id) { return g_partner->replies.count(id) != 0; },
    [](int64_t id, uint8_t *buffer, int *length) {
      const Bytes &reply = g_partner->replies[id];
      if (reply.empty()) return false;
      std::copy(reply.begin(), reply.end(), buffer);
      *length = static_cast<int>(reply.size());
      return true;
    },
    [](int64_t id) { g_partner->replies.erase(id); }};

constexpr char kCard[] = "E004010012345678";
constexpr char kPin[] = "8642";
constexpr char kPartnerUnit[] = "PTS";
constexpr int32_t kPaymentPriority = 35;

class PaymentTest : public gamedata_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
    SetFreeFirstPlayCredit(false);
    SetOvcoinDeclined(0);
    ResetConsumeRequest();
    g_partner = &partner_;
    PartnerService_SetPayoutChannel(&kScriptedPartner);
    PartnerService_Stop();
    ASSERT_TRUE(PartnerService_Start());
    flow_.Create(kPaymentPriority, nullptr);
  }
  void TearDown() override {
    PartnerService_Stop();
    PartnerService_SetPayoutChannel(nullptr);
    g_partner = nullptr;
    SetOvcoinDeclined(0);
    wbq_term();
    DestroyAllGameData();
    StoreTest::TearDown();
  }

  void StartCredit(int coins, wbq_host_config config = {}) {
    entry_test::StartEntryCredit("wbq-" + std::to_string(++starts_), config, coins);
  }
  static int32_t Credits() {
    wbq_credit_status status = {};
    EXPECT_EQ(wbq_credit_get_status(kCreditKindPlay, &status), WBQ_OK);
    return status.credits;
  }
  // The partner's payment on, with prices 1..6 and its unit name.
  void PartnerOn(const std::vector<uint8_t> &prices, const std::string &unit = kPartnerUnit) {
    partner_.next.push_back({1, 1, 2, 0, 0, 7});
    ASSERT_TRUE(PartnerService_StartRequest1());
    PartnerService_Update();
    Bytes name = {1, 2, static_cast<uint8_t>(unit.size() + 2), 0, 0};
    name.insert(name.end(), unit.begin(), unit.end());
    name.push_back(0);
    partner_.next.push_back(name);
    ASSERT_TRUE(PartnerService_StartRequest2());
    PartnerService_Update();
    Bytes reply = {1, 3, static_cast<uint8_t>(1 + 2 * prices.size()), 0, 0};
    for (size_t i = 0; i < prices.size(); ++i) {
      reply.push_back(static_cast<uint8_t>(i + 1));
      reply.push_back(prices[i]);
    }
    partner_.next.push_back(reply);
    ASSERT_TRUE(PartnerService_StartRequest3());
    PartnerService_Update();
    ASSERT_NE(PartnerService_GetPaymentFlag(), 0);
  }
  // The answer the next partner payment gets: its result and balance.
  void PartnerPays(uint8_t result, uint16_t balance) {
    partner_.next.push_back({1, 4, 6, 0, result, 2, static_cast<uint8_t>(balance & 0xff),
                             static_cast<uint8_t>(balance >> 8), 0, 0});
  }
  // A registered card checked in, past its first notch, so that the next
  // charge asks for the PIN again: its balance must cover 100 and the
  // notch lie below it.
  void CheckedInPastTheNotch() {
    ASSERT_NO_FATAL_FAILURE(entry_test::CheckInEmoneyCard(kCard, kPin));
    wbq_ovcoin_options options = {};
    ASSERT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
    options.bytes[4] = 100 & 0xff;
    options.bytes[5] = 0;
    ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
    ASSERT_EQ(wbq_ovcoin_consume(1), WBQ_OK);
    ASSERT_TRUE(IsOvcoinReauthNeeded());
  }

  // Frames of the flow with the same input each frame, the partner's
  // replies collected in between.
  void Run(int frames, EntryFrameInput input = {}) {
    for (int i = 0; i < frames; ++i) {
      PartnerService_Update();
      flow_.Update(input);
    }
  }
  template <class Done>
  int RunUntil(Done done, EntryFrameInput input = {}, int limit = 2000) {
    for (int frame = 1; frame <= limit; ++frame) {
      Run(1, input);
      if (done()) return frame;
    }
    return -1;
  }
  // The messages the window showed, each once in a row.
  std::vector<int32_t> RunRecordingMessages(int frames, EntryFrameInput input = {}) {
    std::vector<int32_t> messages;
    for (int i = 0; i < frames && !(flow_.IsIdle() && i > 0); ++i) {
      Run(1, input);
      const int32_t shown = flow_.GetWindow().GetMessage();
      if (!flow_.GetWindow().IsClosed() && (messages.empty() || messages.back() != shown)) messages.push_back(shown);
    }
    return messages;
  }

  PartnerScript partner_;
  ui_test::RecordingSound sound_;
  CoinConsumeFlow flow_;
  int starts_ = 0;
};

}  // namespace payment_test

#endif
