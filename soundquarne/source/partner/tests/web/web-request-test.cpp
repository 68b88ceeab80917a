// The executor against loopback servers: its checks before the network,
// the body chunks, the response headers and body, failures, cancelling,
// and the pinned chain over HTTPS.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "support/loopback-server.h"

namespace {

using namespace ChinaOvWtrpLib::WebRequest;
using partner_test::LoopbackServer;
using partner_test::TestPki;

// A request's callbacks that keep what they see.
struct Recorder {
  std::vector<std::string> log;
  std::vector<size_t> asked;
  std::string body_out;
  size_t body_offset = 0;
  std::string body_in;
  int32_t status = -1;
  std::string first_value;
  std::vector<std::string> all_values;
  std::string other_case;
  std::vector<std::string> events;
  HttpRequestCallbacks callbacks;

  Recorder() {
    callbacks.Log = [this](std::string_view text) { log.emplace_back(text); };
    callbacks.ReadRequestBody = [this](void *buffer, size_t size) {
      asked.push_back(size);
      size_t n = std::min(size, body_out.size() - body_offset);
      std::memcpy(buffer, body_out.data() + body_offset, n);
      body_offset += n;
      return n;
    };
    callbacks.OnResponseHeaderArrival = [this](ResponseHeader &header) {
      status = header.GetStatusCode();
      first_value = header.GetHeaderValue("X-Twice");
      all_values = header.GetHeaderValues("X-Twice");
      other_case = header.GetHeaderValue("x-twice");
      events.push_back("header");
    };
    callbacks.WriteResponseBody = [this](const void *bytes, size_t count) {
      body_in.append(static_cast<const char *>(bytes), count);
      return count;
    };
    callbacks.OnSucceeded = [this] { events.push_back("succeeded"); };
    callbacks.OnFailed = [this](HttpRequestResult result, int32_t error) {
      char text[64];
      std::snprintf(text, sizeof text, "failed %08x %d", static_cast<unsigned>(result), error);
      events.push_back(text);
    };
    callbacks.OnFinished = [this] { events.push_back("finished"); };
  }

  HttpRequestResult Run(const std::string &method, const std::string &url, const std::string &body,
                        const HeaderList &headers = {}) {
    body_out = body;
    return ExecuteHttpRequest(callbacks, method, url, "application/json", body.size(), headers);
  }

  // The lines the request's headers were logged in.
  std::vector<std::string> SentHeaders() const {
    auto from = std::find(log.begin(), log.end(), "-Request:");
    auto to = std::find(from, log.end(), "-Response:");
    return std::vector<std::string>(from == log.end() ? from : from + 1, to);
  }

  int Count(const std::string &prefix) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string &line) {
      return line.compare(0, prefix.size(), prefix) == 0;
    }));
  }
};

class WebRequestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new LoopbackServer();
    server_->Routes().Post("/echo", [](const httplib::Request &request, httplib::Response &response) {
      response.set_header("X-Twice", "first");
      response.set_header("X-Twice", "second");
      response.set_content(request.body, "text/plain");
    });
    server_->Routes().Get("/missing", [](const httplib::Request &, httplib::Response &response) {
      response.status = 404;
      response.set_content("no such page", "text/plain");
    });
    server_->Routes().Get("/large", [](const httplib::Request &, httplib::Response &response) {
      response.set_content(std::string(200000, 'L'), "text/plain");
    });
    server_->Start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    SetSendRate(102400);
    SetReceiveRate(102400);
  }

  static LoopbackServer *server_;
};

LoopbackServer *WebRequestTest::server_ = nullptr;

TEST_F(WebRequestTest, ChecksBeforeTheNetwork) {
  int before = server_->Requests();
  struct Case {
    const char *method;
    std::string url;
    bool reader;
    HttpRequestResult result;
  } cases[] = {
      {"post", server_->Url("http", "/echo"), true, HttpRequestResult::Failed_MethodNotSupported},
      {"POST", server_->Url("http", "/echo"), false, HttpRequestResult::Failed_NeedRequestBody},
      {"POST", "127.0.0.1/echo", true, HttpRequestResult::Failed_InvalidUrl},
      {"POST", "http://127.0.0.1:8a/echo", true, HttpRequestResult::Failed_InvalidUrl},
  };
  for (const Case &c : cases) {
    Recorder recorder;
    if (!c.reader) recorder.callbacks.ReadRequestBody = nullptr;
    EXPECT_EQ(recorder.Run(c.method, c.url, "hello"), c.result) << c.method << " " << c.url;
    ASSERT_GE(recorder.log.size(), 6u);
    EXPECT_EQ(recorder.log[0], std::string("HTTP Request: Method = ") + c.method);
    EXPECT_EQ(recorder.log[1], "HTTP Request: Request URL = " + c.url);
    EXPECT_EQ(recorder.log.size(), 6u);
    EXPECT_TRUE(recorder.asked.empty());
    char failed[64];
    std::snprintf(failed, sizeof failed, "failed %08x 0", static_cast<unsigned>(c.result));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{failed, "finished"}));
  }
  EXPECT_EQ(server_->Requests(), before);
}

TEST_F(WebRequestTest, BodyGoesInChunksOfAnEighthOfTheRate) {
  Recorder recorder;
  std::string body(30000, 'b');
  body[0] = '{';
  EXPECT_EQ(recorder.Run("POST", server_->Url("http", "/echo"), body, {{"Authorization", "token-123"}}),
            HttpRequestResult::Ok);
  EXPECT_EQ(recorder.asked, (std::vector<size_t>{12800, 12800, 4400}));
  EXPECT_EQ(recorder.body_in, body);
  EXPECT_EQ(recorder.status, 200);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"header", "succeeded", "finished"}));
  EXPECT_EQ(recorder.Count("HTTP Request: Port = " + std::to_string(server_->Port())), 1);
  std::vector<std::string> sent = recorder.SentHeaders();
  auto count = [&](const std::string &line) { return std::count(sent.begin(), sent.end(), line); };
  EXPECT_EQ(count("  Content-Type: application/json"), 1);
  EXPECT_EQ(count("  Content-Length: 30000"), 1) << "one length, not the executor's and libcurl's";
  EXPECT_EQ(count("  Authorization: <9 bytes>"), 1);
  for (const std::string &line : recorder.log) EXPECT_EQ(line.find("token-123"), std::string::npos) << line;
}

TEST_F(WebRequestTest, RepeatedHeaders) {
  Recorder recorder;
  EXPECT_EQ(recorder.Run("POST", server_->Url("http", "/echo"), "x"), HttpRequestResult::Ok);
  EXPECT_EQ(recorder.first_value, "first");
  EXPECT_EQ(recorder.all_values, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(recorder.other_case, "");
  EXPECT_EQ(recorder.Count("-Response:"), 1);
  EXPECT_EQ(recorder.Count("  X-Twice: first"), 1);
}

TEST_F(WebRequestTest, StatusNotOkDeliversTheBodyFirst) {
  Recorder recorder;
  EXPECT_EQ(recorder.Run("GET", server_->Url("http", "/missing"), ""), HttpRequestResult::Failed_HttpStatusNotOk);
  EXPECT_EQ(recorder.status, 404);
  EXPECT_EQ(recorder.body_in, "no such page");
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"header", "failed 8000000a 0", "finished"}));
}

TEST_F(WebRequestTest, CancelMidBody) {
  SetReceiveRate(8 * 1024);
  Recorder recorder;
  recorder.callbacks.IsCanceled = [&] { return recorder.body_in.size() >= 4096; };
  EXPECT_EQ(recorder.Run("GET", server_->Url("http", "/large"), ""), HttpRequestResult::Failed_Canceled);
  EXPECT_GE(recorder.body_in.size(), 1024u);
  EXPECT_LT(recorder.body_in.size(), 200000u);
  EXPECT_EQ(recorder.events.back(), "finished");
  EXPECT_EQ(recorder.events[recorder.events.size() - 2], "failed 8000000b 0");
}

TEST_F(WebRequestTest, ClosedPort) {
  std::string url = "http://127.0.0.1:" + std::to_string(partner_test::ClosedPort()) + "/";
  Recorder recorder;
  EXPECT_EQ(recorder.Run("POST", url, "x"), HttpRequestResult::Failed_to_Connect);
  EXPECT_EQ(recorder.status, -1) << "no header";
}

// Two chains: the first one's root is trusted, the second's is not.
class WebRequestTlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    trusted_pki_ = new TestPki("partner-trusted");
    untrusted_pki_ = new TestPki("partner-untrusted");
    TrustedCertSet_Add(trusted_pki_->Root().sha1.data(), trusted_pki_->Root().md5.data());
    for (auto **server : {&trusted_, &untrusted_}) {
      *server = new LoopbackServer(server == &trusted_ ? trusted_pki_ : untrusted_pki_);
      (*server)->Routes().Post("/rpc", [](const httplib::Request &request, httplib::Response &response) {
        response.set_content("{\"code\":0,\"auth\":\"" + request.get_header_value("Authorization") + "\"}",
                             "application/json");
      });
      (*server)->Start();
    }
  }
  static void TearDownTestSuite() {
    delete trusted_;
    delete untrusted_;
    delete trusted_pki_;
    delete untrusted_pki_;
  }

  static TestPki *trusted_pki_, *untrusted_pki_;
  static LoopbackServer *trusted_, *untrusted_;
};

TestPki *WebRequestTlsTest::trusted_pki_ = nullptr;
TestPki *WebRequestTlsTest::untrusted_pki_ = nullptr;
LoopbackServer *WebRequestTlsTest::trusted_ = nullptr;
LoopbackServer *WebRequestTlsTest::untrusted_ = nullptr;

TEST_F(WebRequestTlsTest, OnlyTheRootTrustedPasses) {
  SetCertificateAuthorityFile(trusted_pki_->CaFile());
  Recorder recorder;
  EXPECT_EQ(recorder.Run("POST", trusted_->Url("https", "/rpc"), "{}", {{"Authorization", "tok"}}),
            HttpRequestResult::Ok);
  EXPECT_EQ(recorder.body_in, "{\"code\":0,\"auth\":\"tok\"}");
  std::vector<std::string> chain;
  for (const std::string &line : recorder.log)
    if (line.rfind("Server Cert Trusted:", 0) == 0) chain.push_back(line);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0], "Server Cert Trusted:NO/" + trusted_pki_->At(0).Hex());
  EXPECT_EQ(chain[1], "Server Cert Trusted:NO/" + trusted_pki_->At(1).Hex());
  EXPECT_EQ(chain[2], "Server Cert Trusted:YES/" + trusted_pki_->At(2).Hex());
}

TEST_F(WebRequestTlsTest, UntrustedChainSendsNothing) {
  SetCertificateAuthorityFile(untrusted_pki_->CaFile());
  Recorder recorder;
  EXPECT_EQ(recorder.Run("POST", untrusted_->Url("https", "/rpc"), "{}", {{"Authorization", "tok"}}),
            HttpRequestResult::Failed_to_VerifyServerCertificate);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"failed 80000006 1", "finished"}));
  EXPECT_EQ(recorder.Count("Server Cert Trusted:NO"), 3);
  EXPECT_EQ(recorder.Count("-Request:"), 0);
  EXPECT_EQ(untrusted_->Requests(), 0);
}

TEST_F(WebRequestTlsTest, ChainOutsideTheAuthoritiesFails) {
  SetCertificateAuthorityFile(untrusted_pki_->CaFile());
  Recorder recorder;
  EXPECT_EQ(recorder.Run("POST", trusted_->Url("https", "/rpc"), "{}"),
            HttpRequestResult::Failed_to_VerifyServerCertificate);
  EXPECT_EQ(recorder.Count("Server Cert Trusted:"), 0);
}

TEST_F(WebRequestTlsTest, PlainHttpMakesNoCheck) {
  LoopbackServer plain;
  plain.Routes().Post("/rpc", [](const httplib::Request &, httplib::Response &response) {
    response.set_content("{}", "application/json");
  });
  plain.Start();
  Recorder recorder;
  EXPECT_EQ(recorder.Run("POST", plain.Url("http", "/rpc"), "{}"), HttpRequestResult::Ok);
  EXPECT_EQ(recorder.Count("Server Cert Trusted:"), 0);
}

}  // namespace
