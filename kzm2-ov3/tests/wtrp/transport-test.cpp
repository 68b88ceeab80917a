// Calls against the scripted peer: target forms, query calls, document
// formats, compression, answer checks, HTTP failures, connection reuse and
// the retry rules, the submission refusals and the answer callback.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "kzm-thread.h"
#include "transport-fixture.h"

namespace ov3test {
namespace {

TEST_F(TransportTest, TargetFollowsTheUrlForm) {
  struct Case {
    bool url_slash;
    std::string path;
    std::string target;
  } cases[] = {
      {false, "/svc/", std::string("/svc/?model=") + kModel + "&f=sidmgr.open"},
      {true, "/svc/", std::string("/svc//") + kModel + "/sidmgr/open"},
      {false, "/svc/+", std::string("/svc/+sidmgr?model=") + kModel + "&f=sidmgr.open"},
  };
  bool first = true;
  for (const Case &c : cases) {
    if (first) {
      Start({c.url_slash});
      first = false;
    }
    wtrp_finish();
    wtrp_init("127.0.0.1", c.url_slash, 0, 0, 0, "TESTTAG1", 0, 5704, 1);
    Route("svc", peer_->Url(c.path));
    CallData data;
    size_t before = peer_->Requests().size();
    EXPECT_EQ(Call(Context(), "sidmgr.open", &data).status, 0) << c.target;
    std::vector<PeerRequest> requests = peer_->Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().target, c.target);
    EXPECT_EQ(requests.back().method, "POST");
    EXPECT_EQ(requests.back().Header("User-Agent"), "ORVAMO.WTRP/1.0");
    EXPECT_EQ(data.received, "sidmgr");
  }
}

TEST_F(TransportTest, RequestDocumentNamesCallerModuleAndMethod) {
  Start();
  CallData data;
  ASSERT_EQ(Call(Context(), "sidmgr.open", &data).status, 0);
  std::string doc = peer_->Requests().at(0).document;
  EXPECT_NE(doc.find("srcid=\"0123456789ABCDEF\""), std::string::npos) << doc;
  EXPECT_NE(doc.find(std::string("model=\"") + kModel + "\""), std::string::npos);
  EXPECT_NE(doc.find("tag=\"TESTTAG1\""), std::string::npos);
  EXPECT_NE(doc.find("method=\"open\""), std::string::npos);
  EXPECT_NE(doc.find("a b/c"), std::string::npos);
}

TEST_F(TransportTest, QueryCallsCarryTheirArgumentsInTheUrl) {
  Start();
  CallData data;
  ASSERT_EQ(Call(Context(), "sidmgr.query", &data).status, 0);
  PeerRequest r = peer_->Requests().at(0);
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, std::string("/svc//") + kModel +
                          "/sidmgr/query?__encoding=ASCII&__tag=TESTTAG1&name=a%20b%2Fc&count=5")
      << r.target;
  EXPECT_EQ(r.Header("X-PCB-ID"), "0123456789ABCDEF");
  EXPECT_EQ(r.Header("X-Compress"), "none");
  // A required node that is missing never leaves the cabinet.
  wtrp_status st = Call(Context(), "sidmgr.missing", &data);
  EXPECT_EQ(st.status, -13);
  EXPECT_EQ(peer_->Requests().size(), 1u);
  EXPECT_TRUE(has_line("req: no such node: a/absent (need)"));
}

TEST_F(TransportTest, DocumentFormatAndCompressionFollowTheMethod) {
  Start();
  struct Case {
    const char *call;
    bool big;
    bool noise;
    bool xml;
    const char *compress;  // null: no header
  } cases[] = {
      {"sidmgr.open", true, false, false, "lz77"},
      {"sidmgr.open", false, true, false, "none"},  // does not shrink: sent raw
      {"sidmgr.xmlcall", true, false, true, "lz77"},
      {"sidmgr.plaincall", true, false, true, nullptr},
  };
  size_t n = 0;
  for (const Case &c : cases) {
    CallData data;
    data.big = c.big;
    data.noise = c.noise;
    ASSERT_EQ(Call(Context(), c.call, &data).status, 0) << c.call;
    PeerRequest r = peer_->Requests().at(n++);
    std::vector<uint8_t> body = r.body;
    if (c.compress && std::string(c.compress) == "lz77") body = Lz77(body, false);
    bool xml = !body.empty() && body[0] == '<';
    EXPECT_EQ(xml, c.xml) << c.call;
    EXPECT_EQ(r.HasHeader("X-Compress"), c.compress != nullptr) << c.call;
    if (c.compress) {
      EXPECT_EQ(r.Header("X-Compress"), c.compress) << c.call << c.big;
    }
    // plain calls are never enciphered, whatever the method says.
    if (std::string(c.call) == "sidmgr.plaincall") {
      EXPECT_FALSE(r.HasHeader("X-Orvamo-Info"));
    }
  }
}

TEST_F(TransportTest, AnswerChecksSetTheStatus) {
  Start();
  struct Case {
    PeerReply reply;
    bool receive_ok;
    int16_t status, subcode, status_code, fault_code;
  } cases[] = {
      {{.document = "<response fault=\"0\"><sidmgr status=\"0\"/></response>"}, true, 0, 0, 0, 0},
      {{.document = "<response><sidmgr status=\"3\"/></response>"}, true, -18, 0, 3, 0},
      {{.document = "<response fault=\"7\"><sidmgr/></response>"}, true, -17, 0, 0, 7},
      {{.document = "<response><sidmgr fault=\"9\"/></response>"}, true, -17, 0, 0, 9},
      {{.document = "<other><x/></other>"}, true, -10, 0, 0, 0},
      {{.document = "<response/>"}, true, -10, 0, 0, 0},
      {{}, false, -10, 0, 0, 0},
      {{.raw_body = "not a document at all"}, true, -16, 0, 0, 0},
      {{.compress_override = "gzip"}, true, -23, 0, 0, 0},
      {{.compress_override = std::string(40, 'x')}, true, -12, 0, 0, 0},
      {{.http_status = 500}, true, -11, 2500, 0, 0},
      {{.http_status = 404}, true, -11, 2404, 0, 0},
  };
  size_t i = 0;
  for (const Case &c : cases) {
    peer_->Script("sidmgr.open", c.reply);
    CallData data;
    data.receive_ok = c.receive_ok;
    size_t before = peer_->Requests().size();
    wtrp_status st = Call(Context(), "sidmgr.open", &data);
    EXPECT_EQ(st.status, c.status) << "case " << i;
    EXPECT_EQ(st.subcode, c.subcode) << "case " << i;
    EXPECT_EQ(st.status_code, c.status_code) << "case " << i;
    EXPECT_EQ(st.fault_code, c.fault_code) << "case " << i;
    // HTTP failures are never retried.
    EXPECT_EQ(peer_->Requests().size(), before + 1) << "case " << i;
    ++i;
  }
}

TEST_F(TransportTest, EncipheredCallsNeedTheAnswersLevel) {
  Start();
  CallData data;
  ASSERT_EQ(Call(Context(), "sidmgr.secure", &data).status, 0);
  PeerRequest r = peer_->Requests().at(0);
  std::string info = r.Header("X-Orvamo-Info");
  ASSERT_EQ(info.size(), 15u) << info;
  EXPECT_EQ(info.substr(0, 2), "1-");
  EXPECT_NE(r.document.find("method=\"secure\""), std::string::npos);
  peer_->Script("sidmgr.secure", {.omit_info = true});
  EXPECT_EQ(Call(Context(), "sidmgr.secure", &data).status, -22);
  peer_->Script("sidmgr.secure", {.info_override = std::string(70, '1')});
  EXPECT_EQ(Call(Context(), "sidmgr.secure", &data).status, -21);
  peer_->Script("sidmgr.open", {.cipher_level = 1});
  EXPECT_EQ(Call(Context(), "sidmgr.open", &data).status, -22);
}

TEST_F(TransportTest, PersistentConnectionIsReusedAndRetriedFreshAfterAReset) {
  Start({.http11 = true});
  wtrp_context *ctx = Context();
  CallData data;
  ASSERT_EQ(Call(ctx, "sidmgr.open", &data).status, 0);
  ASSERT_EQ(Call(ctx, "sidmgr.open", &data).status, 0);
  EXPECT_EQ(peer_->Connections(), 1);
  // The kept connection is dropped before an answer: one retry, on a new
  // connection.
  peer_->Script("sidmgr.open", {.reset_before_answer = true, .resets = 1});
  ASSERT_EQ(Call(ctx, "sidmgr.open", &data).status, 0);
  EXPECT_TRUE(has_line("comm: retrying"));
  EXPECT_EQ(peer_->Connections(), 2);
  std::vector<PeerRequest> requests = peer_->Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_FALSE(requests[2].answered);
  EXPECT_EQ(requests[3].connection, 2);
}

TEST_F(TransportTest, AnsweredNothingOnAFreshConnectionIsNotSentAgain) {
  Start();
  peer_->Script("sidmgr.open", {.reset_before_answer = true, .resets = 1});
  CallData data;
  wtrp_status st = Call(Context(), "sidmgr.open", &data);
  EXPECT_EQ(st.status, -11);
  EXPECT_GT(st.subcode, 1000);
  // The peer saw the POST once: a request it may have applied is not
  // repeated.
  EXPECT_EQ(peer_->Requests().size(), 1u);
  EXPECT_FALSE(has_line("comm: retrying"));
}

TEST_F(TransportTest, SubmissionRefusalsNeverReachTheQueue) {
  Start();
  wtrp_context *ctx = Context();
  CallData data;
  struct Case {
    const char *name;
    bool init_ok;
    int32_t rc;
  } cases[] = {
      {"sidmgr.nosuch", true, WTRP_E_NO_METHOD},
      {"nosuch.open", true, WTRP_E_NO_METHOD},
      {"sidmgropen", true, WTRP_E_NO_METHOD},
      {"esign.request", true, WTRP_E_NO_METHOD},
      {"sidmgr.open", false, WTRP_E_INITIALIZER},
  };
  for (const Case &c : cases) {
    data.init_ok = c.init_ok;
    EXPECT_EQ(wtrp_apply(ctx, c.name, nullptr, &data, count_answer, nullptr, nullptr), c.rc) << c.name;
  }
  ov3_option_set(OV3_OPT_SERVICE, 0);
  data.init_ok = true;
  EXPECT_EQ(wtrp_apply(ctx, "sidmgr.open", nullptr, &data, count_answer, nullptr, nullptr),
            WTRP_E_SERVICE_OFF);
  ov3_option_set(OV3_OPT_SERVICE, 1);
  // A service URL without a path refuses every call of the service.
  Route("svc", "raw://127.0.0.1:" + std::to_string(peer_->port()));
  EXPECT_EQ(wtrp_apply(ctx, "sidmgr.open", nullptr, &data, count_answer, nullptr, nullptr),
            WTRP_E_EMPTY_PATH);
  Route("other", peer_->Url("/svc/"));
  EXPECT_EQ(wtrp_apply(ctx, "sidmgr.open", nullptr, &data, count_answer, nullptr, nullptr), WTRP_E_NO_URL);
  EXPECT_EQ(data.answers.load(), 0);
  EXPECT_TRUE(peer_->Requests().empty());
}

TEST_F(TransportTest, EveryQueuedCallGetsOneAnswerCallback) {
  Start();
  wtrp_context *ctx = Context();
  peer_->Script("sidmgr.open", {.http_status = 500});
  CallData data;
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(wtrp_apply(ctx, "sidmgr.open", nullptr, &data, count_answer, nullptr, nullptr), 0);
  CallData last;
  EXPECT_EQ(Call(ctx, "sidmgr.query", &last).status, 0);  // queued behind the five
  EXPECT_EQ(data.answers.load(), 5);
  EXPECT_EQ((int16_t)(data.last_status & 0xffff), -11);
  EXPECT_EQ((int16_t)(data.last_status >> 16), 2500);
}

struct Waiter {
  wtrp_context *ctx;
  CallData data;
  int32_t rc = 1;
  wtrp_status st{};
};

intptr_t wait_call(void *arg) {
  auto *w = static_cast<Waiter *>(arg);
  w->rc = wtrp_apply_wait(w->ctx, "sidmgr.open", nullptr, &w->data, &w->st, nullptr);
  return 0;
}

TEST_F(TransportTest, TwentyEightCallersWaitOnOneContext) {
  Start();
  wtrp_context *ctx = Context();
  peer_->Hold(true);
  std::vector<std::unique_ptr<Waiter>> waiters;
  std::vector<int32_t> threads;
  for (int i = 0; i < 28; ++i) {
    waiters.push_back(std::make_unique<Waiter>());
    waiters.back()->ctx = ctx;
    threads.push_back(kzm_thread_create(wait_call, waiters.back().get(), 65536, KZM_THREAD_PRIORITY_NORMAL));
  }
  auto lent = [ctx] {
    kzm_mutex_lock(ctx->mutex);
    int n = __builtin_popcount(ctx->wait_bits);
    kzm_mutex_unlock(ctx->mutex);
    return n;
  };
  for (int i = 0; i < 6000 && lent() < 28; ++i) kzm_thread_delay(5);
  ASSERT_EQ(lent(), 28);
  CallData data;
  wtrp_status st{};
  EXPECT_EQ(wtrp_apply_wait(ctx, "sidmgr.open", nullptr, &data, &st, nullptr), WTRP_E_NO_WAIT_BIT);
  peer_->Hold(false);
  for (int32_t t : threads) {
    kzm_thread_join(t, nullptr);
    kzm_thread_destroy(t);
  }
  for (auto &w : waiters) {
    EXPECT_EQ(w->rc, 0);
    EXPECT_EQ(w->st.status, 0);
  }
  EXPECT_EQ(lent(), 0);
}

TEST_F(TransportTest, HttpsNeedsPermission) {
  Start();
  ASSERT_EQ(wtrp_module_add_ex("pkg", "tlssvc", nullptr, kMethods, 1, 0), 0);
  std::string url = "https://127.0.0.1:" + std::to_string(peer_->port()) + "/svc/";
  servurl_reset_back();
  servurl_set("svc", url.c_str());
  servurl_set("tlssvc", url.c_str());
  servurl_swap();
  wtrp_context *ctx = Context();
  wtrp_set_timeout(ctx, 2000);
  CallData data;
  wtrp_status st = Call(ctx, "sidmgr.tls", &data);
  EXPECT_EQ(st.status, -13);
  EXPECT_TRUE(has_line("comm: HTTPS demanded from services"));
  EXPECT_TRUE(has_line("comm: sidmgr.tls has not been permitted"));
  // A privileged module goes on (and meets a peer that does not speak TLS).
  clear_log();
  st = Call(ctx, "pkg.tls", &data);
  EXPECT_NE(st.status, 0);
  EXPECT_FALSE(has_line("has not been permitted"));
}

TEST_F(TransportTest, SplitCallsSendTheMetaPartOnlyWhenAsked) {
  Start({.wtrp11 = true});
  wtrp_context *ctx = Context(32, 32768);
  CallData data;
  ASSERT_EQ(Call(ctx, "sidmgr.open", &data).status, 0);
  std::vector<PeerRequest> r = peer_->Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].call, "(meta unknown)");
  EXPECT_TRUE(r[0].HasHeader("X-RPCMeta"));
  EXPECT_EQ(r[0].Header("User-Agent"), "ORVAMO.WTRP/1.1");
  EXPECT_TRUE(r[1].HasHeader("X-Meta"));  // one resend with the meta part
  EXPECT_EQ(r[1].call, "sidmgr.open");
  EXPECT_EQ(r[2].call, "__getmeta");      // the answer's meta part, fetched once
  EXPECT_EQ(data.received, "sidmgr");
  // Both sides know both meta parts now.
  ASSERT_EQ(Call(ctx, "sidmgr.open", &data).status, 0);
  r = peer_->Requests();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[3].call, "sidmgr.open");
  EXPECT_TRUE(r[3].HasHeader("X-RPCMeta"));
}

}  // namespace
}  // namespace ov3test
