// From the partner board to the game server: a board simulator answers
// the endpoint and token requests of a linked partner device, the endpoint
// and token service hands them to a JSON-RPC context, and a request then
// reaches the loopback HTTPS server at that endpoint, signed with the
// board's secret and carrying its token.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "partner-board-requests.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "support/board-answer.h"
#include "support/board-to-server.h"
#include "support/board-link.h"
#include "support/partner-core.h"

namespace {

using partner_test::LoopbackServer;
using partner_test::TestPki;

MirtINTRDevice *g_device;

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
  LoopbackServer server(&pki);
  partner_test::SignedRequests received(&server, [] { return g_device->GetModelCode(); }, kSecret);
  server.Start();
  std::string url = server.Url("https", "/");
  std::string script = "ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n" +
                       partner_test::BoardAccessReplies(url, 4096, kToken, kSecret);
  mirt_test::BoardSim sim(script);
  MirtINTRDevice device;
  g_device = &device;
  ASSERT_TRUE(partner_test::LinkBoard(&device)) << "the simulated board did not link";
  PartnerBoard_SetChannel(&kDeviceChannel);

  // As the device boot does, then the service hands the values over.
  EXPECT_EQ(RunToEnd(CNetServ_GetEndpoint::GetInstance()), kNetServDone);
  EXPECT_EQ(RunToEnd(CNetServ_GetToken::GetInstance()), kNetServDone);
  EXPECT_EQ(CNetServ_GetEndpoint::GetInstance()->Url(), url);
  EXPECT_EQ(partner_test::SampleOverHandedValues([] { return g_device->GetModelCode(); }), 0);
  received.ExpectOneSample(kToken);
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
                          "on q envelope {\"code\":\"Game\",\"message\":\"" + partner_test::HexOfBytes(play_message) + "\"}\n");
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
