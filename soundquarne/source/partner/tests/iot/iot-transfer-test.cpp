// The sample callbacks' logging and bodies, and the IoT transfer against a
// loopback HTTPS server on 127.0.0.1 trusted through the test's own
// certificate chain: the form body as given, its length, the
// authorization from the setting, and no start without a serial number.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "app-debug-config.h"
#include "partner-iot-transfer.h"
#include "partner-trusted-certs.h"
#include "support/loopback-server.h"
#include "support/partner-core.h"

namespace {

using partner_test::LoopbackServer;
using partner_test::TestPki;

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

bool Has(const std::vector<std::string> &lines, const std::string &line) {
  for (const std::string &l : lines)
    if (l == line) return true;
  return false;
}

TEST(RequestSample, HandsOutTheBodyInChunksAndKeepsTheAnswer) {
  const struct {
    size_t body;
    std::vector<size_t> capacities, given;
  } cases[] = {{100, {12800}, {100}}, {30000, {12800, 12800, 12800}, {12800, 12800, 4400}}, {0, {12800}, {0}}};
  for (const auto &c : cases) {
    HttpRequestCallbacksSample sample;
    for (size_t i = 0; i < c.body; ++i) sample.request_body.push_back((char)(i % 251));
    std::vector<char> sent;
    testing::internal::CaptureStdout();
    for (size_t i = 0; i < c.capacities.size(); ++i) {
      std::vector<char> buffer(c.capacities[i]);
      size_t n = sample.HttpRequestCallbacks::ReadRequestBody(buffer.data(), buffer.size());
      EXPECT_EQ(n, c.given[i]);
      sent.insert(sent.end(), buffer.begin(), buffer.begin() + n);
    }
    std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(sent, sample.request_body);
    ASSERT_EQ(lines.size(), c.capacities.size());
    EXPECT_EQ(lines[0], "ReadRequestBody: " + std::to_string(c.capacities[0]) + " copy " + std::to_string(c.given[0]));
  }
  HttpRequestCallbacksSample sample;
  testing::internal::CaptureStdout();
  EXPECT_EQ(sample.HttpRequestCallbacks::WriteResponseBody("OK", 2), 2u);
  sample.OnFailed(ChinaOvWtrpLib::WebRequest::HttpRequestResult::Failed_to_Connect, 7);
  EXPECT_EQ(Lines(testing::internal::GetCapturedStdout()),
            (std::vector<std::string>{"WriteResponseBody: 2 ----", "OK", "----",
                                      "something is bad... errorCode=-2147483643"}));
  EXPECT_EQ(std::string(sample.response_body.begin(), sample.response_body.end()), "OK");
  EXPECT_FALSE(sample.IsCanceled());
}

// What the server received of the one transfer it waits for.
struct Received {
  std::mutex lock;
  std::condition_variable arrived;
  int count = 0;
  std::string body, length, type, authorization, path;
};

class IotTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    partner_test::Core();
    TrustedCertSet_Add(pki_.Root().sha1.data(), pki_.Root().md5.data());
    ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(pki_.CaFile());
    server_.Routes().Post(R"(/api/.*)", [this](const httplib::Request &request, httplib::Response &response) {
      std::lock_guard<std::mutex> guard(received_.lock);
      received_.body = request.body;
      received_.length = request.get_header_value("Content-Length");
      received_.type = request.get_header_value("Content-Type");
      received_.authorization = request.get_header_value("Authorization");
      received_.path = request.path;
      ++received_.count;
      received_.arrived.notify_all();
      response.set_content("OK", "text/plain");
    });
    server_.Start();
    GetApplicationConfig().SetString("partner/iot_host", ("127.0.0.1:" + std::to_string(server_.Port())).c_str());
  }
  void TearDown() override {
    GetApplicationConfig().Clear();
    unsetenv("MIRT_AGING_DEVICE_SERIAL");
  }
  bool WaitFor(int count) {
    std::unique_lock<std::mutex> guard(received_.lock);
    return received_.arrived.wait_for(guard, std::chrono::seconds(30), [&] { return received_.count >= count; });
  }

  TestPki pki_{"partner-iot"};
  LoopbackServer server_{&pki_};
  Received received_;
};

TEST_F(IotTransferTest, TheFormCarriesBothTextsAsTheyAre) {
  const struct {
    std::string data, body;
  } cases[] = {{"a=1&b=2", "serialNo=SN-42&data=a=1&b=2"}, {"", "serialNo=SN-42&data="}};
  int sent = 0;
  for (const auto &c : cases) {
    testing::internal::CaptureStdout();
    SendIotTransfer("SN-42", c.data);
    std::vector<std::string> log = Lines(testing::internal::GetCapturedStdout());
    ASSERT_TRUE(WaitFor(++sent));
    std::lock_guard<std::mutex> guard(received_.lock);
    EXPECT_EQ(received_.body, c.body);
    EXPECT_EQ(received_.length, std::to_string(c.body.size()));
    EXPECT_EQ(received_.type, "application/x-www-form-urlencoded");
    EXPECT_EQ(received_.authorization, "velbro");
    EXPECT_EQ(received_.path, "/api/dorvel/transfer");
    EXPECT_TRUE(Has(log, "completed.")) << c.data;
    EXPECT_TRUE(Has(log, "connection closed."));
  }
}

TEST_F(IotTransferTest, TheAuthorizationComesFromTheSettingAndAStartNeedsTheSerial) {
  EXPECT_FALSE(StartIotTransfer("x"));
  GetApplicationConfig().SetString("partner/iot_authorization", "site-key");
  setenv("MIRT_AGING_DEVICE_SERIAL", "SN-7", 1);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(StartIotTransfer("t=1"));
  ASSERT_TRUE(WaitFor(1));
  {
    std::lock_guard<std::mutex> guard(received_.lock);
    EXPECT_EQ(received_.body, "serialNo=SN-7&data=t=1");
    EXPECT_EQ(received_.authorization, "site-key");
  }
  GetApplicationConfig().SetString("partner/iot_host", "");
  EXPECT_FALSE(StartIotTransfer("t=2"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(server_.Requests(), 1);
}

TEST_F(IotTransferTest, AFailedConnectionIsOnlyLogged) {
  GetApplicationConfig().SetString("partner/iot_host",
                                   ("127.0.0.1:" + std::to_string(partner_test::ClosedPort())).c_str());
  testing::internal::CaptureStdout();
  SendIotTransfer("SN-1", "d");
  std::vector<std::string> log = Lines(testing::internal::GetCapturedStdout());
  EXPECT_TRUE(Has(log, "something is bad... errorCode=-2147483643"));
  EXPECT_TRUE(Has(log, "connection closed."));
  EXPECT_FALSE(Has(log, "completed."));
}

}  // namespace
