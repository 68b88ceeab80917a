// From the partner board to the game server: a board simulator answers
// the endpoint and token requests of a linked partner device, the endpoint
// and token service hands them to a JSON-RPC context, and a request then
// reaches the loopback HTTPS server at that endpoint, signed with the
// board's secret and carrying its token.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "nanojson.h"
#include "partner-board-requests.h"
#include "partner-endpoint-token.h"
#include "partner-jrpc.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "support/board-link.h"
#include "support/loopback-server.h"
#include "support/partner-core.h"
#include "support/signature-check.h"

namespace {

using partner_test::LoopbackServer;
using partner_test::TestPki;

MirtINTRDevice *g_device;
void *g_context;

std::string HexOfBytes(const std::string &bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// The board's answers: {3, channel, L, 0, payload}.
std::string Answer(int channel, const std::string &payload) {
  std::string bytes = {3, static_cast<char>(channel), static_cast<char>((payload.size() + 1) & 0xFF),
                       static_cast<char>((payload.size() + 1) >> 8), 0};
  return HexOfBytes(bytes + payload);
}

// The device's slots move on in its Update, which the main loop runs.
const PartnerTranspChannel kDeviceChannel = {
    [](int channel, const uint8_t *request) { return g_device->SendTranspRequest(channel, request); },
    [](int channel) {
      g_device->Update();
      return g_device->GetTranspState(channel);
    },
    [](int channel, uint8_t *buffer, int *length) { return g_device->TakeTranspData(channel, buffer, length); },
    [](int channel) { g_device->ClearTranspChannel(channel); }};

template <typename Request>
int32_t RunToEnd(Request *request) {
  request->Start();
  int32_t answer = kNetServRunning;
  mirt_test::WaitFor([&] {
    answer = request->Poll();
    return answer != kNetServRunning;
  });
  return answer;
}

TEST(PartnerEndToEnd, BoardValuesSignARequestThatReachesTheServer) {
  partner_test::Core();
  TestPki pki("partner-e2e");
  TrustedCertSet_Add(pki.Root().sha1.data(), pki.Root().md5.data());
  ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(pki.CaFile());
  ChinaOvWtrpLib::WebRequest::SetSendRate(64 << 20);
  ChinaOvWtrpLib::WebRequest::SetReceiveRate(64 << 20);
  const std::string kToken = "board-token-77", kSecret = "board-secret-0123456789";
  std::mutex lock;
  int requests = 0;
  bool signed_ok = false;
  std::string authorization, method;
  LoopbackServer server(&pki);
  server.Routes().Post("/", [&](const httplib::Request &http, httplib::Response &response) {
    JsonValue envelope = JsonParse_String(http.body);
    std::lock_guard<std::mutex> guard(lock);
    ++requests;
    authorization = http.get_header_value("Authorization");
    method = JsonValue_GetString(JsonValue_Member(envelope, "method"));
    signed_ok = partner_test::EnvelopeSignatureHolds(envelope, g_device->GetModelCode(), authorization, kSecret);
    response.set_content("{\"code\":0,\"data\":{}}", "application/json");
  });
  server.Start();
  std::string url = server.Url("https", "/");
  std::string expiration(8, '\0');
  expiration[1] = 0x10;  // 4096 s
  std::string script = "ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n"
                       "reply Game 03010000 " + Answer(1, url + std::string(1, '\0')) + "\n" +
                       "reply Game 03020000 " +
                       Answer(2, expiration + kToken + std::string(1, '\0') + kSecret + std::string(1, '\0')) + "\n";
  mirt_test::BoardSim sim(script);
  MirtINTRDevice device;
  g_device = &device;
  ASSERT_TRUE(partner_test::LinkBoard(&device)) << "the simulated board did not link";
  PartnerBoard_SetChannel(&kDeviceChannel);

  // As the device boot does, then the service hands the values over.
  EXPECT_EQ(RunToEnd(CNetServ_GetEndpoint::GetInstance()), kNetServDone);
  EXPECT_EQ(RunToEnd(CNetServ_GetToken::GetInstance()), kNetServDone);
  EXPECT_EQ(CNetServ_GetEndpoint::GetInstance()->Url(), url);
  static const JrpcMethodDescriptor kMethods[] = {
      {"qn5_sample", nullptr, [](void *, property_node content) {
         return property_node_create(nullptr, content, PROP_TYPE_S32, "n", 1) != nullptr;
       }, nullptr, {}},
      {nullptr, nullptr, nullptr, nullptr, {}}};
  OvmServ::RegisterJrpcMethods(kMethods);
  g_context = ovu_jrpc_new("utf-8");
  EndpointTokenHooks hooks = {
      [] { return static_cast<int64_t>(100); }, [] { return g_device->GetModelCode(); },
      [](const char *model, const char *endpoint, const char *token, const char *private_value) {
        ovu_jrpc_set_endpoint(g_context, model, endpoint, token, private_value);
      },
      [](int) {}};
  {
    CNetServEndPointTokenService service(hooks);
    for (int step = 0; step < 3; ++step) service.Update();
    EXPECT_EQ(service.GetState(), CNetServEndPointTokenService::kWaitRefresh);
  }
  static JrpcStatus status;
  static std::atomic<bool> done{false};
  done = false;
  ASSERT_EQ(ovu_jrpc_call(g_context, "game.qn5_sample", nullptr, [](void *, JrpcStatus result, void *) {
    status = result;
    done = true;
  }, nullptr, nullptr), 0);
  ASSERT_TRUE(mirt_test::WaitFor([] { return done.load(); }));
  EXPECT_EQ(status.result, 0);
  {
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(authorization, kToken);
    EXPECT_EQ(method, "qn5_sample");
    EXPECT_TRUE(signed_ok);
  }
  ovu_jrpc_delete(g_context);
  PartnerBoard_SetChannel(nullptr);
  ReleaseInstance();
}

// A QR log-in as the simulated board sends it on a byte of its input: the
// read and the start-play messages, each time with a new sequence number,
// so a second log-in is not taken for a repeat of the first.
TEST(PartnerEndToEnd, TheBoardSendsAQrLogInOnItsInput) {
  partner_test::Core();
  std::string player = "DEMO";
  std::string start_play = std::string{2, 0x39, 0x30, 0, 0} + player + std::string{'\0', 1, 1};
  std::string play_message = std::string{3, 4, static_cast<char>(player.size() + 8), 0} + start_play;
  mirt_test::BoardSim sim("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n"
                          "on q envelope {\"code\":\"Game\",\"message\":\"03030000\"}\n"
                          "on q envelope {\"code\":\"Game\",\"message\":\"" + HexOfBytes(play_message) + "\"}\n");
  MirtINTRDevice device;
  g_device = &device;
  ASSERT_TRUE(partner_test::LinkBoard(&device)) << "the simulated board did not link";
  PartnerBoard_SetChannel(&kDeviceChannel);
  CNetServ_ReadQRCode *qr = CNetServ_ReadQRCode::GetInstance();
  CNetServ_StartPlay *play = CNetServ_StartPlay::GetInstance();
  for (int login = 0; login < 2; ++login) {
    ASSERT_EQ(qr->Start(), 0);
    ASSERT_EQ(play->Start(), 0);
    sim.Input('q');
    ASSERT_TRUE(mirt_test::WaitFor([&] {
      device.Update();
      return qr->Poll() != kNetServRunning && play->Poll() != kNetServRunning;
    })) << "log-in " << login;
    EXPECT_EQ(qr->Poll(), kNetServDone) << "log-in " << login;
    EXPECT_EQ(play->Poll(), kNetServDone) << "log-in " << login;
    EXPECT_EQ(play->PlayerId(), 12345u);
    EXPECT_EQ(play->PlayerName(), player);
  }
  PartnerBoard_SetChannel(nullptr);
  ReleaseInstance();
}

}  // namespace
