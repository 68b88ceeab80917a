// The endpoint and token service on an injected server clock, over the
// scripted board channel: reuse of the boot's values, refresh times,
// retries, the hand-over and what its log keeps back.
#include <gtest/gtest.h>

#include <string>

#include "partner-board-requests.h"
#include "partner-endpoint-token.h"
#include "support/partner-core.h"
#include "support/scripted-channel.h"

namespace {

using namespace partner_test;

int64_t g_now;
int g_handed;
std::string g_url, g_token, g_private;

const EndpointTokenHooks kHooks = {
    [] { return g_now; }, [] { return "KQN:J:A:A"; },
    [](const char *, const char *url, const char *token, const char *private_value) {
      ++g_handed;
      g_url = url;
      g_token = token;
      g_private = private_value;
    },
    [](int) {}};

const std::string kBoardUrl = "https://127.0.0.1:8443/";
const std::string kBoardToken = "token-0123456789";
const std::string kBoardPrivate = "private-abcdefghijklmnopqrstuvwx";

std::vector<uint8_t> EndpointAnswer(const std::string &url) {
  return Message(3, 1, static_cast<int>(url.size()) + 2, std::vector<uint8_t>{0} + Text(url));
}

std::vector<uint8_t> TokenAnswer(int64_t expiration) {
  return Message(3, 2, static_cast<int>(kBoardToken.size() + kBoardPrivate.size()) + 11,
                 std::vector<uint8_t>{0} + Int64Bytes(expiration) + Text(kBoardToken) + Text(kBoardPrivate));
}

// Runs a board request to its end with the answer, as the boot thread does.
template <typename Request>
void Fetch(Request *request, int channel, const std::vector<uint8_t> &answer) {
  request->Start();
  request->Poll();
  g_script.answered[channel] = answer;
  request->Poll();
}

class EndpointTokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_script = ScriptedChannel();
    PartnerBoard_SetChannel(&kScripted);
    g_handed = 0;
    g_now = 4000;
    // No values from an earlier case: a failed fetch clears them.
    Fetch(CNetServ_GetEndpoint::GetInstance(), 1, {0});
    Fetch(CNetServ_GetToken::GetInstance(), 2, {0});
    g_script = ScriptedChannel();
    partner_test::Core().reset_logged();
  }
  // A request a case left running is ended, as the singletons outlive it.
  void TearDown() override {
    for (int channel : {1, 2}) g_script.answered[channel] = {0};
    CNetServ_GetEndpoint::GetInstance()->Poll();
    CNetServ_GetToken::GetInstance()->Poll();
    PartnerBoard_SetChannel(nullptr);
  }
};

TEST_F(EndpointTokenTest, BootValuesAreHandedOverAtTheThirdStep) {
  Fetch(CNetServ_GetEndpoint::GetInstance(), 1, EndpointAnswer(kBoardUrl));
  Fetch(CNetServ_GetToken::GetInstance(), 2, TokenAnswer(10000));
  g_script.sent.clear();
  CNetServEndPointTokenService service(kHooks);
  service.Update();
  service.Update();
  EXPECT_EQ(service.GetState(), CNetServEndPointTokenService::kHandOver);
  EXPECT_EQ(g_handed, 0);
  service.Update();
  EXPECT_EQ(g_handed, 1);
  EXPECT_EQ(g_url, kBoardUrl);
  EXPECT_EQ(g_token, kBoardToken);
  EXPECT_EQ(g_private, kBoardPrivate);
  EXPECT_TRUE(g_script.sent.empty()) << "nothing was asked of the board";
  EXPECT_EQ(service.GetState(), CNetServEndPointTokenService::kWaitRefresh);
}

// Fetches both values while the clock stands at the given time.
void FetchAll(CNetServEndPointTokenService *service, int64_t expiration) {
  service->Update();  // no endpoint yet: step 1
  service->Update();  // the request starts
  service->Update();  // it is sent
  g_script.answered[1] = EndpointAnswer(kBoardUrl);
  service->Update();  // the URL arrives: on to the token
  service->Update();  // no token yet: step 1
  service->Update();  // the request starts
  service->Update();  // it is sent
  g_script.answered[2] = TokenAnswer(expiration);
  service->Update();  // accepted
  service->Update();  // handed over
}

// A negative expiration counts as the largest time: its refresh comes 30
// minutes before it, which no clock reaches.
constexpr int64_t kNever = INT64_MAX - 1800;

TEST_F(EndpointTokenTest, RefreshTimes) {
  struct Case {
    int64_t received_at, expiration, refresh;
  } cases[] = {
      {4000, 10000, 8200},
      {9000, 10000, 9500},
      {0, -1, kNever},
      {100, -7200, kNever},
  };
  for (const Case &c : cases) {
    SetUp();
    g_now = c.received_at;
    CNetServEndPointTokenService service(kHooks);
    FetchAll(&service, c.expiration);
    EXPECT_EQ(g_handed, 1) << c.expiration;
    EXPECT_EQ(service.RefreshTime(), c.refresh) << c.received_at << " " << c.expiration;
    g_now = c.refresh - 1;
    service.Update();
    EXPECT_EQ(service.GetState(), CNetServEndPointTokenService::kWaitRefresh);
    if (c.refresh == kNever) continue;
    g_now = c.refresh;
    service.Update();
    EXPECT_EQ(service.GetState(), CNetServEndPointTokenService::kGetToken) << "a new token, the same endpoint";
  }
}

TEST_F(EndpointTokenTest, FailingRequestEverySixtySeconds) {
  CNetServEndPointTokenService service(kHooks);
  service.Update();
  int sends = 0;
  for (int second = 0; second < 300; ++second) {
    g_now = 4000 + second;
    size_t before = g_script.sent.size();
    service.Update();
    service.Update();
    if (g_script.answered.count(1) == 0 && g_script.waiting[1]) g_script.answered[1] = {9, 9};
    service.Update();
    sends += static_cast<int>(g_script.sent.size() - before);
  }
  EXPECT_EQ(sends, 5);
  EXPECT_EQ(service.GetState(), CNetServEndPointTokenService::kGetEndpoint);
}

TEST_F(EndpointTokenTest, EmptyUrlCountsAsFailed) {
  CNetServEndPointTokenService service(kHooks);
  service.Update();
  service.Update();
  service.Update();
  g_script.answered[1] = EndpointAnswer("");
  service.Update();
  EXPECT_EQ(service.GetStep(), CNetServEndPointTokenService::kStartRequest);
  EXPECT_EQ(service.NextRetryTime(), 4060);
}

TEST_F(EndpointTokenTest, LogKeepsTheSecretsBack) {
  {
    CNetServEndPointTokenService service(kHooks);
    FetchAll(&service, 10000);
    EXPECT_EQ(g_handed, 1);
    service.Update();
    service.Update();
  }
  std::string logged = partner_test::Core().logged();
  EXPECT_NE(logged.find("Started."), std::string::npos);
  EXPECT_NE(logged.find("Ok: url=" + kBoardUrl + ", token=<16 bytes>, private=<32 bytes>"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Stopped."), std::string::npos);
  EXPECT_EQ(logged.find(kBoardToken), std::string::npos);
  EXPECT_EQ(logged.find(kBoardPrivate.substr(0, 8)), std::string::npos);
}

TEST_F(EndpointTokenTest, StopWaitsForARunningRequestAtMost100Steps) {
  auto *service = new CNetServEndPointTokenService(kHooks);
  service->Update();
  service->Update();
  service->Update();
  EXPECT_EQ(service->GetStep(), CNetServEndPointTokenService::kPollRequest);
  delete service;
  std::string logged = partner_test::Core().logged();
  EXPECT_NE(logged.find("Waiting for executing request..."), std::string::npos);
  EXPECT_NE(logged.find("the running request is abandoned"), std::string::npos);
  EXPECT_NE(logged.find("Stopped."), std::string::npos);
}

}  // namespace
