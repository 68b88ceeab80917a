#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "device-fixture.h"
#include "transp/hex.h"

namespace mirt_test {
namespace {

using Clock = std::chrono::steady_clock;

struct Delivered {
  std::string what;
  int64_t seq;
  Bytes data;
  bool operator==(const Delivered &) const = default;
};
std::vector<Delivered> g_delivered;

void Log(const char *what, int64_t seq, unsigned char *data, int length) {
  g_delivered.push_back({what, seq, Bytes(data, data + length)});
}
void GameReceived(unsigned char *data, int length) { Log("game", 0, data, length); }
void CommReceived(unsigned char *data, int length) { Log("comm", 0, data, length); }
void GameSucceeded(int64_t seq, unsigned char *data, int length) { Log("game ok", seq, data, length); }
void PayoutSucceeded(int64_t seq, unsigned char *data, int length) { Log("payout ok", seq, data, length); }
void GameFailed(int64_t seq, unsigned char *data, int length) { Log("game failed", seq, data, length); }

Bytes ServerFrame(const std::string &json) {
  Bytes payload(json.begin(), json.end());
  payload.push_back(0);
  return Frame(0, 0, 255, payload);
}

// The envelope text a written frame carries, without its zero.
std::string Envelope(const Bytes &frame) {
  EXPECT_EQ(frame.end()[-3], 0);
  return std::string(frame.begin() + 6, frame.end() - 3);
}

class Transp : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    g_delivered.clear();
    auto &channels = device->transp.channels;
    channels[mirt::kGameChannel].receive.store(GameReceived);
    channels[mirt::kGameChannel].succeeded.store(GameSucceeded);
    channels[mirt::kGameChannel].failed.store(GameFailed);
    channels[mirt::kPayoutChannel].succeeded.store(PayoutSucceeded);
    channels[mirt::kCommChannel].receive.store(CommReceived);
  }
  void ServerTime(const std::string &ms) {
    device->transp.QueueTimeRequest();
    Cycle();
    std::vector<Bytes> request = Written(255);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(Envelope(request[0]), "{\n   \"code\" : \"GetSeq\",\n   \"message\" : \"\",\n   \"seq\" : 0\n}\n");
    FromBoard(ServerFrame("{\"seq\":0,\"code\":\"GetSeq\",\"message\":" + ms + ",\"retCode\":0,\"retMsg\":\"\"}"));
    EXPECT_EQ(device->transp.InFlightCount(), 0u);
  }
  int64_t Send(int channel, Bytes bytes) { return device->transp.Send(channel, bytes.data(), (int)bytes.size()); }
};

TEST_F(Transp, TimeAnswerSeedsNumbersAndClock) {
  EXPECT_EQ(Send(mirt::kGameChannel, {1}), -1);
  ServerTime("1700000000999");
  EXPECT_EQ(device->transp.ServerTime(), 1700000000);
  EXPECT_EQ(Send(mirt::kGameChannel, {0x0A, 0x0B}), 1700000000999);
  EXPECT_EQ(Send(mirt::kPayoutChannel, {0xFF}), 1700000001000);
  Cycle();
  std::vector<Bytes> sent = Written(255);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Envelope(sent[0]),
            "{\n   \"code\" : \"Game\",\n   \"message\" : \"0A0B\",\n   \"seq\" : 1700000000999.0\n}\n");
  EXPECT_EQ(sent[0][4] | sent[0][5] << 8, (int)sent[0].size() - 8);

  // The clock counts seconds on its own; wait for it, generously.
  auto deadline = Clock::now() + std::chrono::seconds(20);
  while (device->transp.ServerTime() == 1700000000 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(device->transp.ServerTime(), 1700000001);
}

TEST_F(Transp, TimeBelowOneSecond) {
  ServerTime("999");
  EXPECT_EQ(device->transp.ServerTime(), 0);
  EXPECT_EQ(Send(mirt::kCommChannel, {1}), 999);
}

TEST_F(Transp, AnswersReachTheSucceededCallbackAndRetCodeOneIsConfirmed) {
  ServerTime("5000");
  ASSERT_EQ(Send(mirt::kGameChannel, {1}), 5000);
  ASSERT_EQ(Send(mirt::kPayoutChannel, {2}), 5001);
  Cycle();
  Written();
  FromBoard(ServerFrame(R"({"seq":5000,"code":"Game","message":"0a0B1","retCode":1,"retMsg":"ok"})"));
  FromBoard(ServerFrame(R"({"seq":5001,"code":"Payout","message":"C3","retCode":0,"retMsg":""})"));
  // An answer whose message is gone calls nothing, but is still confirmed.
  FromBoard(ServerFrame(R"({"seq":5000,"code":"Game","message":"00","retCode":1,"retMsg":""})"));
  EXPECT_EQ(g_delivered, (std::vector<Delivered>{{"game ok", 5000, {0x0A, 0x0B}}, {"payout ok", 5001, {0xC3}}}));
  std::vector<Bytes> confirmations = Written(255);
  ASSERT_EQ(confirmations.size(), 2u);
  EXPECT_EQ(Envelope(confirmations[0]),
            "{\n   \"code\" : \"Game\",\n   \"message\" : \"\",\n   \"retCode\" : 0,\n   \"retMsg\" : \"\",\n"
            "   \"seq\" : 5000.0\n}\n");
  EXPECT_EQ(device->transp.InFlightCount(), 0u);
}

TEST_F(Transp, ServerMessagesAreDeliveredOnceAndAlwaysConfirmed) {
  const std::string message = R"({"seq":77,"code":"Game","message":"4869"})";
  FromBoard(ServerFrame(message));
  FromBoard(ServerFrame(message));
  FromBoard(ServerFrame(R"({"seq":78,"code":"Other","message":"01"})"));
  FromBoard(ServerFrame(R"({"seq":79,"code":"Comm","message":"0102"})"));
  EXPECT_EQ(g_delivered, (std::vector<Delivered>{{"game", 0, {'H', 'i'}}, {"comm", 0, {1, 2}}}));
  std::vector<Bytes> confirmations = Written(255);
  ASSERT_EQ(confirmations.size(), 4u);
  EXPECT_NE(Envelope(confirmations[2]).find("\"code\" : \"Other\""), std::string::npos);
  EXPECT_NE(Envelope(confirmations[2]).find("\"seq\" : 78.0"), std::string::npos);
}

TEST_F(Transp, MalformedFramesAreDroppedAndLaterOnesHandled) {
  std::string nested = R"({"seq":12,"code":"Game","message":"01","x":)" + std::string(500, '[') +
                       std::string(500, ']') + "}";
  const char *dropped[] = {
      nested.c_str(),
      R"({"seq":"12","code":"Game","message":"01"})",
      R"({"seq":12,"code":"Game"})",
      R"({"seq":12,"code":"Game","message":"01","retCode":"1"})",
      R"({"seq":1e300,"code":"Game","message":"01"})",
      R"({"seq":0,"code":"GetSeq","message":"123","retCode":0})",
      R"({"seq":12,"code":{},"message":"01"})",
      R"([1,2,3])",
      R"({"seq":12,)",
      "",
  };
  for (const char *text : dropped) FromBoard(ServerFrame(text));
  FromBoard(Frame(0, 0, 255, {}));
  EXPECT_TRUE(Written().empty());
  EXPECT_TRUE(g_delivered.empty());
  EXPECT_EQ(device->transp.ServerTime(), -1);
  FromBoard(ServerFrame(R"({"seq":13,"code":"Game","message":"01"})"));
  EXPECT_EQ(g_delivered.size(), 1u);
  EXPECT_EQ(Written(255).size(), 1u);
}

TEST_F(Transp, UnansweredMessageFailsAfterFifteenSecondsWithTheGamesBytes) {
  ServerTime("100");
  ASSERT_EQ(Send(mirt::kGameChannel, {'a', 'b', 'c'}), 100);
  Cycle(1499);
  EXPECT_EQ(Written(255).size(), 3u);
  EXPECT_TRUE(g_delivered.empty());
  Cycle();
  EXPECT_EQ(g_delivered, (std::vector<Delivered>{{"game failed", 100, {'a', 'b', 'c'}}}));
}

TEST_F(Transp, TooLongForAFrameIsRefused) {
  ServerTime("1");
  EXPECT_EQ(Send(mirt::kGameChannel, Bytes(32700, 1)), 1);
  EXPECT_EQ(Send(mirt::kGameChannel, Bytes(32767, 1)), -1);
  EXPECT_EQ(Send(mirt::kGameChannel, {}), -1);
  EXPECT_EQ(device->transp.Send(mirt::kGameChannel, nullptr, 3), -1);
}

TEST_F(Transp, ThreadsSendingAtOnceGetDistinctNumbers) {
  ServerTime("1000");
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::vector<int64_t>> numbers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      uint8_t byte = (uint8_t)t;
      for (int i = 0; i < kEach; ++i) numbers[t].push_back(device->transp.Send(mirt::kGameChannel, &byte, 1));
    });
  for (auto &thread : threads) thread.join();
  std::set<int64_t> all;
  for (const auto &list : numbers) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), (size_t)kThreads * kEach);
  EXPECT_EQ(*all.begin(), 1000);
  EXPECT_EQ(*all.rbegin(), 1000 + kThreads * kEach - 1);
}

TEST(Hex, DecodeEitherCaseAndOddTail) {
  EXPECT_EQ(mirt::HexDecode("0a0B1"), (Bytes{0x0A, 0x0B}));
  EXPECT_EQ(mirt::HexDecode("fF"), (Bytes{0xFF}));
  EXPECT_EQ(mirt::HexDecode(""), Bytes{});
  const uint8_t bytes[] = {0x00, 0x7F, 0x80, 0xFF};
  EXPECT_EQ(mirt::HexEncode(bytes, 4), "007F80FF");
  EXPECT_EQ(mirt::HexDecode(mirt::HexEncode(bytes, 4)), Bytes(bytes, bytes + 4));
}

}  // namespace
}  // namespace mirt_test
