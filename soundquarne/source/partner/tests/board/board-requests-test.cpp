// The four board requests over a scripted transparent channel: the
// requests they send, and what they make of each answer and message.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "partner-board-requests.h"
#include "support/scripted-channel.h"

namespace {

using namespace partner_test;

class BoardRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    g_script = ScriptedChannel();
    PartnerBoard_SetChannel(&kScripted);
  }
  void TearDown() override { PartnerBoard_SetChannel(nullptr); }

  // Start, send, answer with bytes, poll to the end.
  template <typename Request>
  int32_t Ask(Request *request, int channel, const std::vector<uint8_t> &answer) {
    EXPECT_EQ(request->Start(), 0);
    EXPECT_EQ(request->Poll(), kNetServRunning);
    EXPECT_EQ(request->Poll(), kNetServRunning) << "no answer yet";
    g_script.answered[channel] = answer;
    int32_t result = request->Poll();
    EXPECT_EQ(request->Poll(), result) << "a done request keeps its answer";
    EXPECT_EQ(g_script.answered.count(channel), 0u) << "the channel is freed";
    return result;
  }
};

TEST_F(BoardRequests, Endpoint) {
  CNetServ_GetEndpoint *endpoint = CNetServ_GetEndpoint::GetInstance();
  std::string url = "https://127.0.0.1:8443/";
  struct Case {
    std::vector<uint8_t> answer;
    int32_t result;
    const char *url;
  } cases[] = {
      {Message(3, 1, static_cast<int>(url.size()) + 2, std::vector<uint8_t>{0} + Text(url)), kNetServDone,
       "https://127.0.0.1:8443/"},
      {Message(3, 1, static_cast<int>(url.size()) + 3, std::vector<uint8_t>{0} + Text(url) + std::vector<uint8_t>{7}),
       kNetServFailed, ""},
      {Message(3, 1, static_cast<int>(url.size()) + 2, std::vector<uint8_t>{1} + Text(url)), kNetServFailed, ""},
      {Message(1, 1, static_cast<int>(url.size()) + 2, std::vector<uint8_t>{0} + Text(url)), kNetServFailed, ""},
      {Message(3, 1, 1, std::vector<uint8_t>{0}), kNetServFailed, ""},
      {{3, 1, 2}, kNetServFailed, ""},
      {Message(3, 1, 2, std::vector<uint8_t>{0, 0}), kNetServDone, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Ask(endpoint, 1, c.answer), c.result);
    EXPECT_STREQ(endpoint->Url(), c.url);
  }
  EXPECT_EQ(g_script.sent.back(), (std::vector<uint8_t>{3, 1, 0, 0}));
}

TEST_F(BoardRequests, Token) {
  CNetServ_GetToken *token = CNetServ_GetToken::GetInstance();
  auto answer = [](int64_t expiration, const std::string &value, const std::string &secret, int extra) {
    return Message(3, 2, static_cast<int>(value.size() + secret.size()) + 11 + extra,
                   std::vector<uint8_t>{0} + Int64Bytes(expiration) + Text(value) + Text(secret));
  };
  struct Case {
    std::vector<uint8_t> answer;
    int32_t result;
    int64_t expiration;
    const char *token, *secret;
  } cases[] = {
      {answer(10000, "tok", "sec", 0), kNetServDone, 10000, "tok", "sec"},
      {answer(-5, "tok", "sec", 0), kNetServDone, -5, "tok", "sec"},
      {answer(10000, "tok", "sec", 1), kNetServFailed, 0, "", "sec"},
      {answer(10000, std::string(300, 't'), "s", 0), kNetServFailed, 0, "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Ask(token, 2, c.answer), c.result);
    EXPECT_EQ(token->Expiration(), c.expiration);
    EXPECT_STREQ(token->Token(), c.token);
    if (c.result == kNetServDone) {
      EXPECT_STREQ(token->Secret(), c.secret);
    }
  }
}

TEST_F(BoardRequests, StartWhileRunningAndSendFailures) {
  CNetServ_GetEndpoint *endpoint = CNetServ_GetEndpoint::GetInstance();
  CNetServ_ReadQRCode *qr = CNetServ_ReadQRCode::GetInstance();
  EXPECT_EQ(qr->Poll(), kNetServFailed) << "never started";
  ASSERT_EQ(endpoint->Start(), 0);
  EXPECT_EQ(endpoint->Start(), kNetServFailed);
  EXPECT_EQ(endpoint->State(), kNetServStateRunning);
  g_script.refuse_send = true;
  EXPECT_EQ(endpoint->Poll(), kNetServFailed);
  EXPECT_EQ(endpoint->State(), kNetServStateDone);
}

TEST_F(BoardRequests, QrCodeRead) {
  CNetServ_ReadQRCode *qr = CNetServ_ReadQRCode::GetInstance();
  struct Case {
    std::vector<uint8_t> message;
    int32_t result;
  } cases[] = {
      {{1, 3, 0, 0}, kNetServDone},
      {{3, 3, 0, 0}, kNetServDone},
      {{1, 3, 1, 0, 9}, kNetServFailed},
      {{2, 3, 0, 0}, kNetServFailed},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(qr->Start(), 0);
    EXPECT_EQ(qr->Poll(), kNetServRunning);
    g_script.answered[3] = c.message;
    EXPECT_EQ(qr->Poll(), c.result);
  }
}

TEST_F(BoardRequests, StartPlay) {
  CNetServ_StartPlay *play = CNetServ_StartPlay::GetInstance();
  auto message = [](const std::string &name, uint8_t first, uint8_t second, int extra) {
    return Message(1, 4, static_cast<int>(name.size()) + 8 + extra,
                   std::vector<uint8_t>{2, 0x39, 0x30, 0, 0} + Text(name) + std::vector<uint8_t>{first, second});
  };
  struct Case {
    std::vector<uint8_t> message;
    int32_t result;
    std::string name;
  } cases[] = {
      {message("PLAYER", 3, 1, 0), kNetServDone, "PLAYER"},
      {message("PLAYER", 5, 1, 0), kNetServFailed, "PLAYER"},
      {message("PLAYER", 4, 0, 0), kNetServFailed, "PLAYER"},
      {message("PLAYER", 4, 1, 1), kNetServFailed, "PLAYER"},
      {message(std::string(60, 'n'), 0, 1, 0), kNetServFailed, std::string(48, 'n')},
      {Message(1, 4, 7, {0, 0, 0, 0, 0, 0, 0}), kNetServFailed, ""},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(play->Start(), 0);
    g_script.answered[4] = c.message;
    EXPECT_EQ(play->Poll(), c.result);
    EXPECT_EQ(play->PlayerName(), c.name);
  }
  EXPECT_EQ(play->PlayerId(), 0u);
  ASSERT_EQ(play->Start(), 0);
  g_script.answered[4] = message("AB", 1, 1, 0);
  EXPECT_EQ(play->Poll(), kNetServDone);
  EXPECT_EQ(play->PlayerFlag(), 2);
  EXPECT_EQ(play->PlayerId(), 0x3039u);
  EXPECT_EQ(play->TrailingBytes()[0], 1);

  g_script.answered[4] = message("EARLY", 1, 1, 0);
  ASSERT_EQ(play->Start(), 0);
  EXPECT_EQ(play->Poll(), kNetServRunning) << "a message from before Start is dropped";
}

}  // namespace
