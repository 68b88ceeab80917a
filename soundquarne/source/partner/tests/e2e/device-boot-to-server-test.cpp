// The cabinet's boot to the game server: the device boot thread, over the
// table the shell installs, fetches the endpoint and token that a board
// simulator answers; the endpoint and token service hands the boot's
// values to a JSON-RPC context, and a request then reaches the loopback
// HTTPS server at that endpoint, signed and carrying the token. The boot's
// log names neither the token nor the secret.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-boot.h"
#include "device-card-printer.h"
#include "device-mirtintr.h"
#include "device-partner-requests.h"
#include "device-table.h"
#include "kzm-test-folder.h"
#include "partner-board-requests.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "pwio-host.h"
#include "support/board-answer.h"
#include "support/board-to-server.h"
#include "support/partner-core.h"
#include "wbq-host.h"

namespace {

using partner_test::LoopbackServer;
using partner_test::TestPki;

// The cabinet's other devices as the device tests run them: an I/O board
// on the script back end, the credit library and the printer stand-in in
// a folder of the test's own. The clock is left alone.
class DeviceBootFixture {
 public:
  DeviceBootFixture() {
    std::string script = files_.file("input.txt");
    files_.write("input.txt", "");
    pwio_host_config input = {};
    input.backend = PWIO_BACKEND_SCRIPT;
    input.script_path = script.c_str();
    configured_ = pwio_host_configure(&input) == PWIO_OK;
    wbq_host_config credit = {};
    credit.folder = files_.path().c_str();
    configured_ = configured_ && wbq_host_configure(&credit) == 0;
    setenv("KZM_PRINTER_DIR", files_.path().c_str(), 1);
    CCardPrinterDevice::SetDriverName(CPUX_LIBRARY);
    SetDeviceBootClockHook([](int64_t) { return false; });
    SetDeviceBootExitHook([](int) {});
    SetDevicePartnerRequests(PartnerBoard_DeviceRequests());
  }
  ~DeviceBootFixture() {
    TermDeviceBoot();
    SetDevicePartnerRequests(nullptr);
    DestroyIODevices();
    CCardPrinterDevice::GetInstance()->Term();
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
    ReleaseInstance();
  }
  bool Configured() const { return configured_; }

  // The main loop's frames until the boot ended and was joined.
  static bool RunBoot() {
    SetDeviceBootPassPause(16);
    if (!StartDeviceBoot()) return false;
    return mirt_test::WaitFor([] {
      UpdateIODevices();
      JoinDeviceBoot();
      if (!IsDeviceBootActive()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return false;
    }, std::chrono::seconds(240));
  }

 private:
  kzm_test::host_folder files_{"partner-device-boot"};
  bool configured_ = false;
};

TEST(PartnerEndToEnd, DeviceBootFetchesWhatSignsARequest) {
  partner_test::Core();
  TestPki pki("partner-boot-e2e");
  TrustedCertSet_Add(pki.Root().sha1.data(), pki.Root().md5.data());
  ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(pki.CaFile());
  const std::string kToken = "boot-token-4711", kSecret = "boot-secret-0123456789";
  LoopbackServer server(&pki);
  partner_test::SignedRequests received(&server, [] { return GetMirtINTRDevice()->GetModelCode(); }, kSecret);
  server.Start();
  std::string url = server.Url("https", "/");
  // The board's server time is the machine's, so the boot keeps the clock.
  std::string script = "ports 1\nboard 1\nanswer 105 00\ntime " + std::to_string(std::time(nullptr) * 1000) +
                       "\ntransp ignore\n" + partner_test::BoardAccessReplies(url, 4096, kToken, kSecret);
  mirt_test::BoardSim sim(script);
  DeviceBootFixture cabinet;
  ASSERT_TRUE(cabinet.Configured());
  partner_test::Core().reset_logged();
  ASSERT_TRUE(DeviceBootFixture::RunBoot()) << "the boot did not end";
  EXPECT_FALSE(IsDeviceBootFailed());
  std::string logged = partner_test::Core().logged();
  EXPECT_NE(logged.find("endpoint : " + url), std::string::npos) << logged;
  EXPECT_NE(logged.find("token length : " + std::to_string(kToken.size())), std::string::npos);
  EXPECT_NE(logged.find("expiration : 4096"), std::string::npos);
  EXPECT_EQ(logged.find(kToken), std::string::npos);
  EXPECT_EQ(logged.find(kSecret), std::string::npos);

  EXPECT_EQ(partner_test::SampleOverHandedValues([] { return GetMirtINTRDevice()->GetModelCode(); }), 0);
  received.ExpectOneSample(kToken);
}

}  // namespace
