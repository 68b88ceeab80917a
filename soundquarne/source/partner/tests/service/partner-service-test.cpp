// The payment service's channels: the replies' cases through a scripted
// payout channel, and one run over the partner device against the board
// simulator, which answers the payout requests it is scripted for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "kzm-test-core.h"
#include "partner-service.h"
#include "support/board-link.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Requests as sent, and the reply each next answered request gets (a
// missing reply: the device reported a failure).
struct ScriptedPayout {
  std::vector<Bytes> requests;
  std::map<int64_t, Bytes> replies;
  std::vector<Bytes> next;
  bool refuse = false;
  int64_t last = 0;
};
ScriptedPayout *g_payout;

const PartnerPayoutChannel kScripted = {
    [](const uint8_t *request, int length) -> int64_t {
      if (g_payout->refuse) return -1;
      g_payout->requests.emplace_back(request, request + length);
      int64_t id = ++g_payout->last;
      if (!g_payout->next.empty()) {
        g_payout->replies[id] = g_payout->next.front();
        g_payout->next.erase(g_payout->next.begin());
      }
      return id;
    },
    [](int64_t id) { return g_payout->replies.count(id) != 0; },
    [](int64_t id, uint8_t *buffer, int *length) {
      const Bytes &reply = g_payout->replies[id];
      if (reply.empty()) return false;
      std::copy(reply.begin(), reply.end(), buffer);
      *length = (int)reply.size();
      return true;
    },
    [](int64_t id) { g_payout->replies.erase(id); }};

class PartnerServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_payout = &payout_;
    PartnerService_SetPayoutChannel(&kScripted);
    PartnerService_Stop();
    ASSERT_TRUE(PartnerService_Start());
  }
  void TearDown() override {
    PartnerService_Stop();
    PartnerService_SetPayoutChannel(nullptr);
  }
  ScriptedPayout payout_;
  kzm_test::booted_core core_;
};

TEST_F(PartnerServiceTest, StartingClearsEverythingOnce) {
  EXPECT_FALSE(PartnerService_Start());
  for (int index : {0, 1, 6, 7, -1}) EXPECT_EQ(PartnerService_GetValue(index), -1) << index;
  int32_t detail = 0, value = 0;
  EXPECT_EQ(PartnerService_GetCoinResult(&detail, &value), 3);
  EXPECT_EQ(detail, -1);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(PartnerService_GetAmount(), -1);
  EXPECT_EQ(PartnerService_GetPaymentFlag(), 0);
}

TEST_F(PartnerServiceTest, PricesTakeTheirPairsWithinTheLength) {
  payout_.next = {{1, 3, 5, 0, 0, 2, 150, 9, 1}};
  ASSERT_TRUE(PartnerService_StartRequest3());
  EXPECT_EQ(payout_.requests[0], (Bytes{1, 3, 0, 0}));
  EXPECT_EQ(PartnerService_GetState3(), kPartnerServiceInFlight);
  PartnerService_Update();
  EXPECT_EQ(PartnerService_GetState3(), kPartnerServiceValid);
  for (int index = 1; index <= 6; ++index) EXPECT_EQ(PartnerService_GetValue(index), index == 2 ? 150 : -1);
}

TEST_F(PartnerServiceTest, PaymentResults) {
  const struct {
    Bytes reply;
    int32_t result, detail, value, amount, state;
  } cases[] = {
      {{1, 4, 6, 0, 1, 2, 0xF4, 0x01, 0, 0}, 1, 2, 500, 500, kPartnerServiceValid},
      {{1, 4, 6, 0, 2, 9, 0x2C, 0x01, 0, 0}, 2, -1, 300, 300, kPartnerServiceValid},
      {{1, 4, 6, 0, 0, 9, 0x10, 0, 0, 0}, 0, -1, -1, 300, kPartnerServiceValid},  // the amount stays
      {{1, 4, 5, 0, 1, 2, 0xF4, 0x01, 0}, 3, -1, -1, 300, kPartnerServiceInvalid},
      {{1, 5, 6, 0, 1, 2, 0xF4, 0x01, 0, 0}, 3, -1, -1, 300, kPartnerServiceInvalid},  // another channel's
      {{}, 3, -1, -1, 300, kPartnerServiceInvalid},                                   // failed at the device
  };
  for (const auto &c : cases) {
    payout_.next = {c.reply};
    ASSERT_TRUE(PartnerService_StartRequest4(0x01020304, 5));
    PartnerService_Update();
    int32_t detail = 0, value = 0;
    EXPECT_EQ(PartnerService_GetCoinResult(&detail, &value), c.result) << c.reply.size();
    EXPECT_EQ(detail, c.detail);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(PartnerService_GetAmount(), c.amount);
    EXPECT_EQ(PartnerService_GetState4(), c.state);
  }
  EXPECT_EQ(payout_.requests[0], (Bytes{1, 4, 6, 0, 4, 3, 2, 1, 1, 5}));
  EXPECT_EQ(PartnerService_GetCoinResult(nullptr, nullptr), 3);
}

TEST_F(PartnerServiceTest, FlagAmountAndUnsentRequests) {
  payout_.next = {{1, 1, 3, 0, 0, 1, 0}, {1, 1, 2, 0, 0, 7}, {1, 5, 5, 0, 0, 0x10, 0x27, 0, 0}};
  ASSERT_TRUE(PartnerService_StartRequest1());
  PartnerService_Update();
  EXPECT_EQ(PartnerService_GetPaymentFlag(), 0);
  EXPECT_EQ(PartnerService_GetState1(), kPartnerServiceInvalid);
  ASSERT_TRUE(PartnerService_StartRequest1());
  PartnerService_Update();
  EXPECT_EQ(PartnerService_GetPaymentFlag(), 1);
  EXPECT_EQ(PartnerService_GetState1(), kPartnerServiceValid);
  ASSERT_TRUE(PartnerService_StartRequest5(77));
  EXPECT_EQ(payout_.requests.back(), (Bytes{1, 5, 4, 0, 77, 0, 0, 0}));
  PartnerService_Update();
  EXPECT_EQ(PartnerService_GetAmount(), 10000);
  payout_.refuse = true;
  EXPECT_FALSE(PartnerService_StartRequest1());
  EXPECT_EQ(PartnerService_GetState1(), kPartnerServiceInvalid);
  EXPECT_EQ(PartnerService_GetPaymentFlag(), 0);
  EXPECT_FALSE(PartnerService_StartRequest5(77));
  EXPECT_EQ(PartnerService_GetAmount(), 0);
  payout_.refuse = false;
  ASSERT_TRUE(PartnerService_StartRequest2());  // no reply scripted: in flight for good
  PartnerService_Update();
  EXPECT_EQ(PartnerService_GetState2(), kPartnerServiceInFlight);
  PartnerService_Stop();
  payout_.replies[payout_.last] = {1, 2, 3, 0, 0, 'A', 0};
  PartnerService_Update();  // stopped: nothing is collected
  EXPECT_EQ(PartnerService_GetState2(), kPartnerServiceInFlight);
}

Bytes NameReply(const std::string &utf8) {
  Bytes reply = {1, 2, (uint8_t)(utf8.size() + 2), 0, 0};
  reply.insert(reply.end(), utf8.begin(), utf8.end());
  reply.push_back(0);
  return reply;
}

TEST_F(PartnerServiceTest, NamesAreCutToTheirFields) {
  const struct {
    std::string utf8, cut, cp936;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGH", "ABCDEFGH"},
      {"\xe5\xbc\xa0\xe4\xb8\x89", "\xe5\xbc\xa0\xe4\xb8\x89", "\xd5\xc5\xc8\xfd"},  // two hanzi
      {"A\xe3\x81\x82", "A\xe3\x81\x82", "A\xa4\xa2"},                              // kana exists in GBK
      {"B\xea\xb0\x80", "B\xea\xb0\x80", "B?"},                                      // a hangul syllable has no code
  };
  for (const auto &c : cases) {
    payout_.next = {NameReply(c.utf8)};
    ASSERT_TRUE(PartnerService_StartRequest2());
    PartnerService_Update();
    EXPECT_EQ(PartnerService_GetState2(), kPartnerServiceValid) << c.utf8;
    EXPECT_EQ(std::string(PartnerService_GetPlayerNameUtf8()), c.cut);
    EXPECT_EQ(std::string(PartnerService_GetPlayerNameCp936()), c.cp936) << c.utf8;
  }
  EXPECT_EQ(PartnerService_GetPlayerNameWide()[0], u'B');
  EXPECT_EQ(PartnerService_GetPlayerNameWide()[1], u'\xac00');
  EXPECT_EQ(PartnerService_GetPlayerNameWide()[2], u'\0');
}

// The partner device linked to the board simulator, which answers the
// flag, the prices and a payment.
TEST(PartnerServiceBoard, RepliesArriveThroughTheDevice) {
  kzm_test::booted_core core;
  mirt_test::BoardSim sim(
      "ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n"
      "reply Payout 01010000 010102000001\n"
      "reply Payout 01030000 010305000002960901\n"
      "reply Payout 010406 010406000102f4010000\n");
  static MirtINTRDevice *device = nullptr;
  MirtINTRDevice linked;
  device = &linked;
  ASSERT_TRUE(partner_test::LinkBoard(&linked)) << "the simulated board did not link";
  static const PartnerPayoutChannel kDevice = {
      [](const uint8_t *request, int length) { return device->SendPayoutRequest(request, length); },
      [](int64_t id) {
        device->Update();
        return device->IsPayoutAnswered(id);
      },
      [](int64_t id, uint8_t *buffer, int *length) { return device->TakePayoutData(id, buffer, length); },
      [](int64_t id) { device->ClearPayout(id); }};
  PartnerService_SetPayoutChannel(&kDevice);
  PartnerService_Stop();
  ASSERT_TRUE(PartnerService_Start());
  ASSERT_TRUE(PartnerService_StartRequest1());
  ASSERT_TRUE(PartnerService_StartRequest3());
  ASSERT_TRUE(PartnerService_StartRequest4(1, 2));
  EXPECT_TRUE(mirt_test::WaitFor([] {
    PartnerService_Update();
    return PartnerService_GetState1() != kPartnerServiceInFlight && PartnerService_GetState3() != kPartnerServiceInFlight &&
           PartnerService_GetState4() != kPartnerServiceInFlight;
  }));
  EXPECT_EQ(PartnerService_GetState1(), kPartnerServiceValid);
  EXPECT_EQ(PartnerService_GetPaymentFlag(), 1);
  EXPECT_EQ(PartnerService_GetValue(2), 150);
  EXPECT_EQ(PartnerService_GetValue(9), -1);
  int32_t detail = 0, value = 0;
  EXPECT_EQ(PartnerService_GetCoinResult(&detail, &value), 1);
  EXPECT_EQ(detail, 2);
  EXPECT_EQ(value, 500);
  EXPECT_EQ(PartnerService_GetAmount(), 500);
  PartnerService_Stop();
  PartnerService_SetPayoutChannel(nullptr);
  ReleaseInstance();
}

}  // namespace
