// The updater's HTTP client against the package server.
#include "updater-web-request.h"

#include <gtest/gtest.h>

#include "support/test-pki.h"
#include "support/updater-fixture.h"

namespace updater_test {
namespace {

using MirtOvOnlineUpdater::WebRequest::ExecuteHttpRequest;
using MirtOvOnlineUpdater::WebRequest::HeaderList;
using MirtOvOnlineUpdater::WebRequest::HttpRequestCallbacks;
using MirtOvOnlineUpdater::WebRequest::HttpRequestResult;
using MirtOvOnlineUpdater::WebRequest::ResponseHeader;

// What one request reported, callbacks in order.
struct Recorded {
  std::vector<std::string> log, calls;
  std::string body;
  int32_t status = 0;
  bool cancel_after_body = false;

  HttpRequestCallbacks Callbacks() {
    HttpRequestCallbacks callbacks;
    callbacks.Log = [this](std::string_view line) { log.emplace_back(line); };
    callbacks.OnResponseHeaderArrival = [this](ResponseHeader &header) {
      status = header.GetStatusCode();
      calls.push_back("header");
    };
    callbacks.WriteResponseBody = [this](const void *bytes, size_t count) {
      body.append(static_cast<const char *>(bytes), count);
      return count;
    };
    callbacks.OnSucceeded = [this] { calls.push_back("succeeded"); };
    callbacks.OnFailed = [this](HttpRequestResult, int32_t) { calls.push_back("failed"); };
    callbacks.OnFinished = [this] { calls.push_back("finished"); };
    callbacks.IsCanceled = [this] { return cancel_after_body && !body.empty(); };
    return callbacks;
  }
  bool Logged(const std::string &line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

HttpRequestResult Get(Recorded &recorded, const std::string &url, const HeaderList &headers = {},
                      const std::string &method = "GET", const std::string &content_type = "") {
  HttpRequestCallbacks callbacks = recorded.Callbacks();
  return ExecuteHttpRequest(callbacks, method, url, content_type, 0, headers);
}

class UpdaterWebRequestTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    Serve("file.bin", std::string(5000, 'z'));
  }
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }
};

TEST_F(UpdaterWebRequestTest, UrlPartsAreLoggedAndRequested) {
  Recorded bare;
  EXPECT_EQ(Get(bare, Root(), {}, "HEAD"), HttpRequestResult::Failed_HttpStatusNotOk);
  EXPECT_TRUE(bare.Logged("HTTP Request: Scheme = http"));
  EXPECT_TRUE(bare.Logged("HTTP Request: Host = 127.0.0.1"));
  EXPECT_TRUE(bare.Logged("HTTP Request: Path = /"));
  EXPECT_TRUE(bare.Logged("  HEAD / HTTP/1.1"));
  EXPECT_TRUE(bare.Logged("  User-Agent: UA"));

  Recorded query;
  EXPECT_EQ(Get(query, Root() + "/file.bin?b=1"), HttpRequestResult::Ok);
  EXPECT_TRUE(query.Logged("  GET /file.bin?b=1 HTTP/1.1"));
  EXPECT_EQ(query.body.size(), 5000u);
  EXPECT_EQ(query.calls, (std::vector<std::string>{"header", "succeeded", "finished"}));
}

// The credentials reach the server, never the log.
TEST_F(UpdaterWebRequestTest, UserInformationReachesTheConnection) {
  Recorded both, alone;
  Get(both, "http://user:secret@127.0.0.1:" + std::to_string(server_.port()) + "/file.bin");
  EXPECT_TRUE(both.Logged("  Authorization: <22 bytes>"));
  for (const std::string &line : both.log) EXPECT_EQ(line.find("dXNlcjpzZWNyZXQ="), std::string::npos) << line;
  Get(alone, "http://user@127.0.0.1:" + std::to_string(server_.port()) + "/file.bin");
  EXPECT_TRUE(alone.Logged("  Authorization: <14 bytes>"));
}

TEST_F(UpdaterWebRequestTest, BadUrlsAndMethodsFailBeforeAnyExchange) {
  struct Case {
    std::string method, url;
    HttpRequestResult result;
  } cases[] = {{"GET", "127.0.0.1/file.bin", HttpRequestResult::Failed_InvalidUrl},
               {"GET", "http://127.0.0.1:8a/file.bin", HttpRequestResult::Failed_InvalidUrl},
               {"get", Root() + "/file.bin", HttpRequestResult::Failed_MethodNotSupported}};
  for (const Case &c : cases) {
    Recorded recorded;
    EXPECT_EQ(Get(recorded, c.url, {}, c.method), c.result) << c.url;
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"failed", "finished"}));
  }
  EXPECT_TRUE(server_.LogLines().empty());
}

TEST_F(UpdaterWebRequestTest, AContentTypeBringsAZeroLengthBeforeTheCallersHeaders) {
  Recorded plain, typed;
  Get(plain, Root() + "/file.bin", {{"X-Mine", "1"}});
  EXPECT_FALSE(plain.Logged("  Content-Length: 0"));
  Get(typed, Root() + "/file.bin", {{"X-Mine", "1"}}, "GET", "text/plain");
  auto type = std::find(typed.log.begin(), typed.log.end(), "  Content-Type: text/plain");
  auto length = std::find(typed.log.begin(), typed.log.end(), "  Content-Length: 0");
  auto mine = std::find(typed.log.begin(), typed.log.end(), "  X-Mine: 1");
  ASSERT_NE(mine, typed.log.end());
  EXPECT_LT(type, length);
  EXPECT_LT(length, mine);
}

TEST_F(UpdaterWebRequestTest, RangesAndStatusesEndAsTheirStatusSays) {
  Recorded ranged, missing;
  EXPECT_EQ(Get(ranged, Root() + "/file.bin", {{"Range", "bytes=0-99"}}), HttpRequestResult::Ok);
  EXPECT_EQ(ranged.status, 206);
  EXPECT_EQ(ranged.body.size(), 100u);
  EXPECT_EQ(Get(missing, Root() + "/none.bin"), HttpRequestResult::Failed_HttpStatusNotOk);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.calls, (std::vector<std::string>{"header", "failed", "finished"}));
}

TEST_F(UpdaterWebRequestTest, ACancelDuringTheBodyEndsAfterTheChunk) {
  MirtOvOnlineUpdater::WebRequest::SetReceiveRate(8000);
  Recorded recorded;
  recorded.cancel_after_body = true;
  EXPECT_EQ(Get(recorded, Root() + "/file.bin"), HttpRequestResult::Failed_Canceled);
  EXPECT_EQ(recorded.body.size(), 1000u);
  EXPECT_EQ(recorded.calls, (std::vector<std::string>{"header", "failed", "finished"}));
}

// No certificate is pinned, but the chain is checked: a server whose chain
// the machine does not trust gets no request.
TEST(UpdaterSecureRequestTest, AnUntrustedChainIsRefused) {
  partner_test::Core();
  partner_test::TestPki pki("updater-tls");
  kzm_test::host_folder www("updater-tls-www");
  www.write("file.bin", "secret bytes");
  ov3test::PackageServer server(UPDATER_PACKAGE_SERVER);
  ASSERT_TRUE(server.Start(www.path(), www.file("server.log"), {}, "127.0.0.1",
                           {"--tls-cert", pki.ChainFile(), "--tls-key", pki.KeyFile()}));
  Recorded recorded;
  std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/file.bin";
  EXPECT_EQ(Get(recorded, url), HttpRequestResult::Failed_to_Connect);
  EXPECT_TRUE(recorded.body.empty());
  server.Stop();
  EXPECT_TRUE(server.LogLines().empty());
}

}  // namespace
}  // namespace updater_test
