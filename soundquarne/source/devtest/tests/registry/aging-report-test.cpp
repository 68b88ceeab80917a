// The aging report against a loopback HTTPS server of the test's own
// chain: a serial that is not plain printable text of a serial's length
// starts nothing and is logged once without its bytes; a good one goes out
// form-encoded, so that its '&' and '=' add no field to the form.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "app-debug-config.h"
#include "devtest-registry.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "support/devtest-core.h"
#include "support/loopback-server.h"
#include "support/test-pki.h"

namespace {

class AgingReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TrustedCertSet_Add(pki_.Root().sha1.data(), pki_.Root().md5.data());
    ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(pki_.CaFile());
    server_.Routes().Post(R"(/api/.*)", [this](const httplib::Request &request, httplib::Response &response) {
      std::lock_guard<std::mutex> guard(lock_);
      bodies_.push_back(request.body);
      arrived_.notify_all();
      response.set_content("OK", "text/plain");
    });
    server_.Start();
    GetApplicationConfig().SetString("partner/iot_host", ("127.0.0.1:" + std::to_string(server_.Port())).c_str());
  }
  void TearDown() override {
    server_.Stop();
    GetApplicationConfig().Clear();
    unsetenv("MIRT_AGING_DEVICE_SERIAL");
  }
  bool WaitForBody() {
    std::unique_lock<std::mutex> guard(lock_);
    return arrived_.wait_for(guard, std::chrono::seconds(30), [&] { return !bodies_.empty(); });
  }

  partner_test::TestPki pki_{"devtest-aging"};
  partner_test::LoopbackServer server_{&pki_};
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<std::string> bodies_;
};

TEST_F(AgingReportTest, OnlyAPrintableSerialOfUpTo64CharactersGoesOutFormEncoded) {
  EXPECT_FALSE(StartAgingReport("t=0"));  // no serial in the environment
  const std::string refused[] = {"SN\x01-7", "SN\n&data=x", std::string(65, 'S'), "SN\x7f", "caf\xc3\xa9"};
  for (const std::string &serial : refused) {
    devtest_test::Core().reset_logged();
    setenv("MIRT_AGING_DEVICE_SERIAL", serial.c_str(), 1);
    EXPECT_FALSE(StartAgingReport("t=1")) << serial;
    std::string logged = devtest_test::Core().logged();
    EXPECT_NE(logged.find("no aging report is sent"), std::string::npos);
    EXPECT_EQ(logged.find(serial), std::string::npos);
  }
  // 64 characters, two of which would start a field of their own.
  setenv("MIRT_AGING_DEVICE_SERIAL", (std::string(58, 'S') + "&a=b c").c_str(), 1);
  testing::internal::CaptureStdout();
  bool started = StartAgingReport("t=2");
  bool arrived = started && WaitForBody();
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(arrived);
  std::lock_guard<std::mutex> guard(lock_);
  EXPECT_EQ(bodies_, (std::vector<std::string>{"serialNo=" + std::string(58, 'S') + "%26a%3Db+c&data=t=2"}));
  EXPECT_EQ(server_.Requests(), 1);
}

TEST(AgingSerialTest, FormEncodingKeepsOnlyTheUnreservedBytes) {
  const struct {
    const char *serial;
    bool accepted;
    const char *encoded;
  } cases[] = {{"AB-12_x.y*", true, "AB-12_x.y*"}, {"a b", true, "a+b"}, {"%+/~", true, "%25%2B%2F%7E"},
               {"", true, ""},                     {"a\tb", false, ""}};
  for (const auto &c : cases) {
    std::string encoded = "old";
    EXPECT_EQ(FormEncodeAgingSerial(c.serial, &encoded), c.accepted) << c.serial;
    if (c.accepted) {
      EXPECT_EQ(encoded, c.encoded);
    }
  }
  std::string encoded;
  EXPECT_TRUE(FormEncodeAgingSerial(std::string(64, 'x').c_str(), &encoded));
}

}  // namespace
