// The JSON-RPC client against a loopback HTTPS server whose chain is
// trusted: the envelope and its signature as the server recomputes it,
// the outcomes of the answers, and the context's queue and lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "jrpc/jrpc-transport.h"
#include "nanojson.h"
#include "partner-jrpc.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "support/loopback-server.h"
#include "support/partner-core.h"
#include "support/signature-check.h"

namespace {

using partner_test::LoopbackServer;
using partner_test::TestPki;

constexpr const char *kAppCode = "Q-123";
constexpr const char *kToken = "token-abc";
constexpr const char *kPrivate = "private-xyz";

// Holds a worker until the test lets it go.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  void Wait() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return open; });
  }
  void Open() {
    std::lock_guard<std::mutex> guard(lock);
    open = true;
    changed.notify_all();
  }
};

// What the server makes of one request.
struct Seen {
  std::string authorization;
  JsonValue envelope;
  std::vector<std::string> members;
  bool signature_ok = false;
};

class JrpcTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pki_ = new TestPki("partner-jrpc");
    TrustedCertSet_Add(pki_->Root().sha1.data(), pki_->Root().md5.data());
    ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(pki_->CaFile());
    ChinaOvWtrpLib::WebRequest::SetSendRate(64 << 20);
    ChinaOvWtrpLib::WebRequest::SetReceiveRate(64 << 20);
    server_ = new LoopbackServer(pki_);
    server_->Routes().Post("/rpc", Answer);
    server_->Start();
    static const JrpcMethodDescriptor kMethods[] = {
        {"qn5_sample", nullptr, Build, ReadData, {1, 1, 1, 1}},
        {"qn5_play_s", nullptr, Build, ReadData, {1, 1, 1, 1}},
        {"qn5_nobuild", nullptr, nullptr, ReadData, {}},
        {"qn5_refuse", nullptr, [](void *, property_node) { return false; }, ReadData, {}},
        {nullptr, nullptr, nullptr, nullptr, {}}};
    OvmServ::RegisterJrpcMethods(kMethods);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete pki_;
  }

  void SetUp() override {
    handle_ = ovu_jrpc_new("utf-8");
    ASSERT_NE(handle_, nullptr);
    SetEndpoint(server_->Url("https", "/rpc"), kPrivate);
  }
  void TearDown() override { ovu_jrpc_delete(handle_); }

  void SetEndpoint(const std::string &url, const char *private_value, const char *token = kToken) {
    ASSERT_EQ(ovu_jrpc_set_endpoint(handle_, kAppCode, url.c_str(), token, private_value), 0);
  }

  // One request of what; its status when done.
  struct Request {
    std::string what;           // the answer the server gives (see Answer)
    std::string data_value;     // "/data/value" as the answer callback read it
    bool answered = false;
    JrpcStatus status{};
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
  };

  static bool Build(void *user, property_node content) {
    auto *request = static_cast<Request *>(user);
    return property_node_create(nullptr, content, PROP_TYPE_STR, "what", request->what.c_str()) != nullptr &&
           property_node_create(nullptr, content, PROP_TYPE_S32, "b/n", 5) != nullptr &&
           property_node_create(nullptr, content, PROP_TYPE_STR, "a", "x\"/y") != nullptr;
  }

  static void ReadData(void *user, property_node data) {
    auto *request = static_cast<Request *>(user);
    request->answered = true;
    char text[64] = {};
    if (data && property_node_refer(nullptr, data, "value", PROP_TYPE_STR, text, sizeof text) >= 0)
      request->data_value = text;
  }

  static void Done(void *user, JrpcStatus status, void *) {
    auto *request = static_cast<Request *>(user);
    std::lock_guard<std::mutex> guard(request->lock);
    request->status = status;
    request->done = true;
    request->finished.notify_all();
  }

  JrpcStatus Run(const char *method, Request *request) {
    EXPECT_EQ(ovu_jrpc_call(handle_, (std::string("game.") + method).c_str(), request, Done, nullptr, nullptr), 0);
    std::unique_lock<std::mutex> guard(request->lock);
    request->finished.wait(guard, [&] { return request->done; });
    return request->status;
  }

  // The server's answers, by the request's "what".
  static void Answer(const httplib::Request &http, httplib::Response &response) {
    Seen seen;
    seen.authorization = http.get_header_value("Authorization");
    seen.envelope = JsonParse_String(http.body);
    for (const auto &member : JsonValue_GetObject(seen.envelope)) seen.members.push_back(member.first);
    seen.signature_ok = partner_test::EnvelopeSignatureHolds(seen.envelope, kAppCode, seen.authorization, private_key_);
    std::string what = JsonValue_GetString(JsonValue_Member(JsonValue_Member(seen.envelope, "bizContent"), "what"));
    {
      std::lock_guard<std::mutex> guard(seen_lock_);
      seen_.push_back(seen);
    }
    if (what == "code0") return response.set_content("{\"code\":0,\"data\":{\"value\":\"zero\"}}", "application/json");
    if (what == "code1") return response.set_content("{\"code\":1,\"data\":{\"value\":\"one\"}}", "application/json");
    if (what == "code2") return response.set_content("{\"code\":2,\"message\":\"no\",\"data\":{}}", "application/json");
    if (what == "nocode") return response.set_content("{\"data\":{}}", "application/json");
    if (what == "notjson") return response.set_content("<html>", "text/html");
    if (what == "http500") {
      response.status = 500;
      return response.set_content("{\"code\":0}", "application/json");
    }
    if (what == "large") {
      std::string fits = "{\"code\":0,\"data\":{\"value\":\"big\"}}";
      return response.set_content(fits + std::string((5u << 20) - fits.size(), ' '), "application/json");
    }
    if (what == "cut") {
      std::string head = "{\"code\":0,\"data\":{\"value\":\"";
      return response.set_content(head + std::string((5u << 20) - head.size() - 3, 'c') + "\"}}", "application/json");
    }
    response.set_content("{\"code\":0,\"data\":{}}", "application/json");
  }

  static std::vector<Seen> TakeSeen() {
    std::lock_guard<std::mutex> guard(seen_lock_);
    return std::move(seen_);
  }

  static TestPki *pki_;
  static LoopbackServer *server_;
  static std::mutex seen_lock_;
  static std::vector<Seen> seen_;
  static std::string private_key_;
  void *handle_ = nullptr;
};

TestPki *JrpcTest::pki_ = nullptr;
LoopbackServer *JrpcTest::server_ = nullptr;
std::mutex JrpcTest::seen_lock_;
std::vector<Seen> JrpcTest::seen_;
std::string JrpcTest::private_key_ = kPrivate;

TEST_F(JrpcTest, SignedEnvelope) {
  TakeSeen();
  Request request;
  request.what = "code0";
  EXPECT_EQ(Run("qn5_sample", &request).result, 0);
  std::vector<Seen> seen = TakeSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].signature_ok);
  EXPECT_EQ(seen[0].authorization, kToken);
  EXPECT_EQ(seen[0].members, (std::vector<std::string>{"account", "bizContent", "messageId", "method", "requestTime",
                                                       "sessionId", "signature", "version"}));
  const JsonValue &envelope = seen[0].envelope;
  EXPECT_EQ(JsonValue_GetString(JsonValue_Member(envelope, "method")), "qn5_sample");
  EXPECT_EQ(JsonValue_GetString(JsonValue_Member(envelope, "account")), "dorvel");
  EXPECT_EQ(JsonValue_GetString(JsonValue_Member(envelope, "version")), "1.0");
  EXPECT_EQ(JsonValue_Size(JsonValue_Member(envelope, "sessionId")), 36u);
  EXPECT_EQ(JsonValue_ToText(JsonValue_Member(envelope, "bizContent"), true),
            "{\"a\":\"x\\\"\\/y\",\"b\":{\"n\":5},\"what\":\"code0\"}");
  EXPECT_EQ(JsonValue_Size(JsonValue_Member(envelope, "signature")), 64u);
  EXPECT_EQ(request.data_value, "zero");
}

TEST_F(JrpcTest, EmptyPrivateValueStillSigns) {
  SetEndpoint(server_->Url("https", "/rpc"), "");
  private_key_ = "";
  TakeSeen();
  Request request;
  request.what = "code0";
  EXPECT_EQ(Run("qn5_sample", &request).result, 0);
  private_key_ = kPrivate;
  std::vector<Seen> seen = TakeSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].signature_ok);
  EXPECT_EQ(JsonValue_Size(JsonValue_Member(seen[0].envelope, "signature")), 64u);
}

TEST_F(JrpcTest, Outcomes) {
  struct Case {
    const char *method;
    const char *what;
    int16_t result, detail, status;
    bool answered;
    const char *data_value;
    const char *logged;  // a line the case logs once, or null
  } cases[] = {
      {"qn5_sample", "code0", 0, 0, 0, true, "zero", "WebRequest: RESPONSE code: 0"},
      {"qn5_sample", "code1", 0, 0, 0, true, "one", "WebRequest: RESPONSE code: 1"},
      {"qn5_sample", "code2", kJrpcServerRefused, 0, 2, false, "", "WebRequest: RESPONSE msg: no"},
      {"qn5_sample", "nocode", kJrpcServerRefused, 0, 999, false, "", "node.ReadOrDefault() failed."},
      {"qn5_sample", "http500", kJrpcExchangeFailed, 500, 0, false, "", "result = Failed_HttpStatusNotOk"},
      {"qn5_sample", "notjson", kJrpcAnswerUnreadable, 0, 0, false, "", "RESPONSE is not json."},
      {"qn5_sample", "large", 0, 0, 0, true, "big", nullptr},
      {"qn5_sample", "cut", kJrpcAnswerUnreadable, 0, 0, false, "", "RESPONSE is not json."},
      {"qn5_refuse", "code0", kJrpcBuildFailed, 0, 0, false, "", nullptr},
      {"qn5_nobuild", "", 0, 0, 0, true, "", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    partner_test::Core().reset_logged();
    Request request;
    request.what = c.what;
    JrpcStatus status = Run(c.method, &request);
    EXPECT_EQ(status.result, c.result);
    EXPECT_EQ(status.detail, c.detail);
    EXPECT_EQ(status.status, c.status);
    EXPECT_EQ(status.fault, 0);
    EXPECT_EQ(request.answered, c.answered);
    EXPECT_EQ(request.data_value, c.data_value);
    if (c.logged) {
      EXPECT_EQ(partner_test::CountLogged(c.logged), 1);
    }
  }
  std::vector<Seen> seen = TakeSeen();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(JsonValue_ToText(JsonValue_Member(seen.back().envelope, "bizContent"), true), "{}");
}

TEST_F(JrpcTest, CannedReplyNeverConnects) {
  int before = server_->Requests();
  partner_test::Core().reset_logged();
  Request request;
  request.what = "code2";
  JrpcStatus status = Run("qn5_play_s", &request);
  EXPECT_EQ(status.result, 0);
  EXPECT_TRUE(request.answered);
  EXPECT_EQ(server_->Requests(), before);
  EXPECT_EQ(partner_test::CountLogged("WebRequest: result = Ok"), 1);
  EXPECT_EQ(partner_test::CountLogged("WebRequest: HTTP status code: 0"), 1);
  EXPECT_EQ(partner_test::CountLogged("WebRequest: RESPONSE code: 1"), 1);
  EXPECT_EQ(partner_test::CountLogged("WebRequest: RESPONSE msg: success"), 1);
}

TEST_F(JrpcTest, NoTokenOverPlainHttpOrToAClosedPort) {
  LoopbackServer plain;
  plain.Routes().Post("/rpc", Answer);
  plain.Start();
  struct Case {
    std::string url;
    int16_t result, detail;
  } cases[] = {
      {plain.Url("http", "/rpc"), kJrpcExchangeFailed, 0},
      {"https://127.0.0.1:" + std::to_string(partner_test::ClosedPort()) + "/rpc", kJrpcExchangeFailed, 0},
      {"HTTPS://127.0.0.1:" + std::to_string(server_->Port()) + "/rpc", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.url);
    SetEndpoint(c.url, kPrivate);
    Request request;
    request.what = "code0";
    JrpcStatus status = Run("qn5_sample", &request);
    EXPECT_EQ(status.result, c.result);
    EXPECT_EQ(status.detail, c.detail);
  }
  EXPECT_EQ(plain.Requests(), 0);
}

TEST(JrpcMessageId, NeverTheSameTwice) {
  int64_t previous = JrpcTransport::NextMessageId();
  for (int i = 0; i < 20; ++i) {
    int64_t next = JrpcTransport::NextMessageId();
    EXPECT_NE(next, previous);
    previous = next;
  }
}

// The queue: order, prechecks, the endpoint a queued call carries and the
// wait of a delete. Canned methods keep these off the network.
class JrpcQueueTest : public ::testing::Test {
 protected:
  struct Log {
    std::mutex lock;
    std::condition_variable added;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void Add(const std::string &event) {
      std::lock_guard<std::mutex> guard(lock);
      events.push_back(event);
      threads.push_back(std::this_thread::get_id());
      added.notify_all();
    }
    void WaitFor(const std::string &event) {
      std::unique_lock<std::mutex> guard(lock);
      added.wait(guard, [&] { return std::find(events.begin(), events.end(), event) != events.end(); });
    }
  };

  struct Call {
    std::string name;
    Log *log;
    Gate *gate = nullptr;
  };

  static bool Build(void *user, property_node) {
    auto *call = static_cast<Call *>(user);
    call->log->Add("build " + call->name);
    if (call->gate) call->gate->Wait();
    return true;
  }
  static void Done(void *user, JrpcStatus status, void *) {
    auto *call = static_cast<Call *>(user);
    call->log->Add("done " + call->name + " " + std::to_string(status.result));
  }
  static bool Refuse(void *, void *extra) { return extra == nullptr; }

  static void SetUpTestSuite() {
    static const JrpcMethodDescriptor kFirst[] = {{"qn5_save_e", nullptr, Build, nullptr, {}},
                                                  {"qn5_play_e", nullptr, Build, nullptr, {}},
                                                  {nullptr, nullptr, nullptr, nullptr, {}}};
    // A second record of a name replaces the first: this one has a precheck.
    static const JrpcMethodDescriptor kSecond[] = {{"qn5_play_e", Refuse, Build, nullptr, {}},
                                                   {nullptr, nullptr, nullptr, nullptr, {}}};
    OvmServ::RegisterJrpcMethods(kFirst);
    OvmServ::RegisterJrpcMethods(kSecond);
  }
};

TEST_F(JrpcQueueTest, EncodingNames) {
  partner_test::Core().reset_logged();
  for (const char *name : {"utf-8", "Utf-8", "UTF-8"}) {
    void *handle = ovu_jrpc_new(name);
    EXPECT_NE(handle, nullptr) << name;
    ovu_jrpc_delete(handle);
  }
  for (const char *name : {"utf8", "latin-1", "utf-16", ""}) EXPECT_EQ(ovu_jrpc_new(name), nullptr) << name;
  EXPECT_EQ(partner_test::CountLogged("W:ovu_jrpc_new: encoding not supported."), 4);
}

TEST_F(JrpcQueueTest, OrderPrechecksAndUnknownKeys) {
  void *handle = ovu_jrpc_new("utf-8");
  Log log;
  Call a{"a", &log}, b{"b", &log}, c{"c", &log}, refused{"refused", &log};
  int marker = 0;
  EXPECT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &a, Done, nullptr, nullptr), 0);
  EXPECT_EQ(ovu_jrpc_call(handle, "game.qn5_play_e", &refused, Done, nullptr, &marker), 0);
  EXPECT_EQ(ovu_jrpc_call(handle, "game.qn5_play_e", &b, Done, nullptr, nullptr), 0);
  EXPECT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &c, Done, nullptr, nullptr), 0);
  EXPECT_EQ(ovu_jrpc_call(handle, "game.qn5_unknown", &c, Done, nullptr, nullptr), kJrpcUnknownMethod);
  EXPECT_EQ(ovu_jrpc_call(handle, "qn5_save_e", &c, Done, nullptr, nullptr), kJrpcUnknownMethod);
  ovu_jrpc_delete(handle);
  EXPECT_EQ(log.events, (std::vector<std::string>{"build a", "done a 0", "build b", "done b 0", "build c", "done c 0"}));
  for (std::thread::id id : log.threads) EXPECT_EQ(id, log.threads[0]);
  EXPECT_NE(log.threads[0], std::this_thread::get_id());
}

TEST_F(JrpcQueueTest, DeleteWaitsForTheQueuedCalls) {
  void *handle = ovu_jrpc_new("utf-8");
  Log log;
  Gate gate;
  Call first{"first", &log, &gate}, second{"second", &log};
  ASSERT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &first, Done, nullptr, nullptr), 0);
  ASSERT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &second, Done, nullptr, nullptr), 0);
  std::atomic<bool> deleted{false};
  std::thread deleter([&] {
    ovu_jrpc_delete(handle);
    deleted = true;
    log.Add("deleted");
  });
  gate.Open();
  deleter.join();
  EXPECT_EQ(log.events, (std::vector<std::string>{"build first", "done first 0", "build second", "done second 0",
                                                  "deleted"}));
  EXPECT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &second, Done, nullptr, nullptr), kJrpcUnknownContext);
  EXPECT_EQ(ovu_jrpc_set_endpoint(handle, "", "", "", ""), kJrpcUnknownContext);
  ovu_jrpc_delete(handle);
}

// A cancel lets the call under way finish its course but sends nothing
// more: the queued call and one made after the cancel end as failed
// exchanges without being built.
TEST_F(JrpcQueueTest, ACancelEndsTheQueuedCallsUnsent) {
  void *handle = ovu_jrpc_new("utf-8");
  Log log;
  Gate gate;
  Call first{"first", &log, &gate}, second{"second", &log}, third{"third", &log};
  ASSERT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &first, Done, nullptr, nullptr), 0);
  ASSERT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &second, Done, nullptr, nullptr), 0);
  log.WaitFor("build first");
  EXPECT_EQ(ovu_jrpc_cancel(handle), 0);
  ASSERT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &third, Done, nullptr, nullptr), 0);
  gate.Open();
  ovu_jrpc_delete(handle);
  const std::string failed = std::to_string(kJrpcExchangeFailed);
  EXPECT_EQ(log.events, (std::vector<std::string>{"build first", "done first 0", "done second " + failed,
                                                  "done third " + failed}));
  EXPECT_EQ(ovu_jrpc_cancel(handle), kJrpcUnknownContext);
  EXPECT_EQ(ovu_jrpc_set_timeout(handle, 1000), kJrpcUnknownContext);
}

// The reserved area at the handle's start is the transport's to ignore.
TEST_F(JrpcQueueTest, ReservedAreaIsNotTheTransports) {
  void *handle = ovu_jrpc_new("utf-8");
  auto *bytes = static_cast<unsigned char *>(handle);
  for (int i = 0; i < 16384; ++i) EXPECT_EQ(bytes[i], 0) << i;
  std::memset(bytes, 0x5a, 16384);
  Log log;
  Call a{"a", &log};
  EXPECT_EQ(ovu_jrpc_call(handle, "game.qn5_save_e", &a, Done, nullptr, nullptr), 0);
  ovu_jrpc_delete(handle);
  EXPECT_EQ(log.events, (std::vector<std::string>{"build a", "done a 0"}));
}

// A call waiting behind a slow one keeps the endpoint of its own queuing.
TEST_F(JrpcTest, QueuedCallKeepsItsEndpoint) {
  static Gate *gate = new Gate;
  static const JrpcMethodDescriptor kSlow[] = {
      {"qn5_slow", nullptr, [](void *, property_node) { gate->Wait(); return true; }, nullptr, {}},
      {nullptr, nullptr, nullptr, nullptr, {}}};
  OvmServ::RegisterJrpcMethods(kSlow);
  TakeSeen();
  Request slow, queued;
  queued.what = "code0";
  ASSERT_EQ(ovu_jrpc_call(handle_, "game.qn5_slow", &slow, Done, nullptr, nullptr), 0);
  ASSERT_EQ(ovu_jrpc_call(handle_, "game.qn5_sample", &queued, Done, nullptr, nullptr), 0);
  SetEndpoint(server_->Url("https", "/rpc"), kPrivate, "token-new");
  gate->Open();
  std::unique_lock<std::mutex> guard(queued.lock);
  queued.finished.wait(guard, [&] { return queued.done; });
  std::vector<Seen> seen = TakeSeen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].authorization, kToken);
  EXPECT_EQ(seen[1].authorization, kToken);
}

}  // namespace
