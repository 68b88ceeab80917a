// Card sessions against the scripted peer as the session manager: the
// life of a session, its refusals, the owner's checks and the thread that
// touches and closes, and what the log shows of session ids and pass codes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ov3-session.h"
#include "session.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {
namespace {

constexpr char kSid[] = "SID0123456789ABCDEFWXYZ";

std::string Answer(const std::string &children, int status = 0) {
  return "<response><sidmgr status=\"" + std::to_string(status) + "\">" + children + "</sidmgr></response>";
}

const std::string kCreated = Answer("<state __type=\"s32\">0</state><sid __type=\"str\">" + std::string(kSid) +
                                    "</sid><cardid_status __type=\"u8\">1</cardid_status>"
                                    "<refid __type=\"str\">REF0001</refid>");
const std::string kOpened = Answer("<state __type=\"s32\">0</state><refid __type=\"str\">REF0001</refid>");

// Waits, within a generous bound, until done() holds.
bool Eventually(const std::function<bool()> &done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class SessionTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    // Session calls dump their documents: the log must still hide secrets.
    wtrp_module_finish();
    verbose_ = std::make_unique<Document>("<debug><verbose __type=\"str\">sidmgr</verbose></debug>");
    wtrp_module_boot(verbose_->Node("/debug"));
    StartLayer();
    ASSERT_EQ(ov3serv_sidmgr_add(), 0);
    ASSERT_EQ(wtrp_module_add_ex("game", "svc", nullptr, kMethods, 0, 0), 0);
    servurl_reset_back();
    for (const char *service : {"sidmgr", "svc"}) ASSERT_EQ(servurl_set(service, peer_->Url("/svc/").c_str()), 1);
    servurl_swap();
    config_ov3_ = std::make_unique<Document>("<ov3><soft><model __type=\"str\">QKS</model></soft></ov3>");
    wtrp_session_boot(config_ov3_->Node("/ov3"));
    ctx_ = Context();
    peer_->Script("sidmgr.create", {.document = kCreated});
    peer_->Script("sidmgr.open", {.document = kOpened});
  }
  void TearDown() override {
    peer_->Hold(false);
    wtrp_session_shutdown();
    TransportTest::TearDown();
  }

  static bool Flag(wtrp_session *s, uint8_t wtrp_session::*flag) {
    session_lock guard;
    return s->*flag != 0;
  }
  static bool Answered(wtrp_session *s) {
    wtrp_status st;
    return wtrp_session_query(s, WTRP_SESSION_Q_STATUS, &st, sizeof st) == 1;
  }
  static wtrp_status Status(wtrp_session *s) {
    wtrp_status st{};
    EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_STATUS, &st, sizeof st), 1);
    return st;
  }
  wtrp_session *Create() {
    wtrp_session *s = wtrp_session_create(ctx_, "C02", "E004010000000001", 0);
    EXPECT_NE(s, nullptr);
    EXPECT_TRUE(Eventually([s] { return Answered(s); }));
    return s;
  }
  wtrp_session *Open() {
    wtrp_session *s = Create();
    EXPECT_EQ(wtrp_session_open(s, 42), 0);
    EXPECT_TRUE(Eventually([s] { return wtrp_session_check(s) != WTRP_SESSION_NOT_OPEN; }));
    return s;
  }
  // Closes by the owner, waits for the answer and destroys.
  void Finish(wtrp_session *s) {
    EXPECT_EQ(wtrp_session_close(s), 0);
    EXPECT_TRUE(Eventually([s] { return wtrp_session_check(s) == WTRP_SESSION_CLOSED; }));
    wtrp_session_destroy(s);
  }
  std::vector<PeerRequest> RequestsFor(const std::string &call) {
    std::vector<PeerRequest> found;
    for (const PeerRequest &r : peer_->Requests())
      if (r.call == call) found.push_back(r);
    return found;
  }

  std::unique_ptr<Document> verbose_;
  std::unique_ptr<Document> config_ov3_;
  wtrp_context *ctx_ = nullptr;
};

TEST_F(SessionTest, CreateOpenAndCloseCarryTheCardAndTheSession) {
  wtrp_session *s = Open();
  EXPECT_EQ(wtrp_session_check(s), 0);
  uint8_t cardid_status = 0;
  char refid[41] = "";
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_CARDID_STATUS, &cardid_status, 1), 1);
  EXPECT_EQ(cardid_status, 1);
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_REFID, refid, sizeof refid), 1);
  EXPECT_STREQ(refid, "REF0001");
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_REFID, refid, 40), 0);
  EXPECT_TRUE(has_line("wtrp_session_query: not enough buf for refid."));
  EXPECT_EQ(wtrp_session_query(s, 9, refid, sizeof refid), 0);
  EXPECT_TRUE(has_line("wtrp_session_query: unknown type: 9."));
  Finish(s);

  std::vector<PeerRequest> creates = RequestsFor("sidmgr.create");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_NE(creates[0].document.find("<cardgid __type=\"str\">QKS</cardgid>"), std::string::npos);
  std::vector<PeerRequest> opens = RequestsFor("sidmgr.open");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_NE(opens[0].document.find("<pass __type=\"str\">0042</pass>"), std::string::npos);
  EXPECT_NE(opens[0].document.find(std::string("sid=\"") + kSid + "\""), std::string::npos);
  std::vector<PeerRequest> closes = RequestsFor("sidmgr.close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_NE(closes[0].document.find("<cause __type=\"u32\">0</cause>"), std::string::npos);
  // The verbose dumps and the session's own lines show neither the session
  // id nor the pass code.
  EXPECT_TRUE(has_line("create_cb: sid: *WXYZ"));
  EXPECT_FALSE(has_line(kSid));
  EXPECT_FALSE(log_holds_pass_code(logged(), "0042"));
}

TEST_F(SessionTest, OwnerRequestsWaitForTheAnswerBeforeThem) {
  peer_->Hold(true);
  wtrp_session *s = wtrp_session_create(ctx_, "C02", "E004010000000001", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(wtrp_session_open(s, 42), WTRP_E_SESSION_BUSY);
  EXPECT_EQ(wtrp_session_close(s), WTRP_E_SESSION_BUSY);
  EXPECT_EQ(wtrp_session_branch(s), WTRP_E_SESSION_NOT_OPENED);
  EXPECT_EQ(wtrp_session_check(s), WTRP_SESSION_NOT_OPEN);
  wtrp_session_destroy(s);  // the create's answer is still due
  EXPECT_TRUE(has_line("wtrp_session_destroy: answer pending."));
  peer_->Hold(false);
  ASSERT_TRUE(Eventually([s] { return Answered(s); }));
  EXPECT_EQ(wtrp_session_apply(s, "game.open", nullptr, nullptr, nullptr, nullptr), WTRP_E_SESSION_CLOSING);
  EXPECT_EQ(wtrp_session_close(s), WTRP_E_SESSION_NOT_OPENED);
  wtrp_session_destroy(s);
}

TEST_F(SessionTest, RefusedCreateKeepsTheRefusalReadable) {
  peer_->Script("sidmgr.create", {.document = Answer("<state __type=\"s32\">5</state><e_count __type=\"u8\">3</e_count>"
                                                     "<last __type=\"time\">1700000000</last>"
                                                     "<locked __type=\"time\">600</locked>")});
  wtrp_session *s = Create();
  wtrp_status st = Status(s);
  EXPECT_EQ(st.status, -18);
  EXPECT_EQ(st.status_code, 5);
  uint32_t last = 0, penalty = 0;
  uint8_t e_count = 0, cardid_status = 0;
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_LAST_LOGIN, &last, 4), 1);
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_PENALTY_TIME, &penalty, 4), 1);
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_E_COUNT, &e_count, 1), 1);
  EXPECT_EQ(last, 1700000000u);
  EXPECT_EQ(penalty, 600u);
  EXPECT_EQ(e_count, 3);
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_CARDID_STATUS, &cardid_status, 1), 0);
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_STATUS, &st, 4), 0);
  EXPECT_TRUE(has_line("wtrp_session_query: not enough buf for status."));
  EXPECT_EQ(wtrp_session_open(s, 42), WTRP_E_SESSION_NOT_CREATED);
  EXPECT_TRUE(has_line("create_cb: failed."));
  wtrp_session_destroy(s);
  EXPECT_EQ(ctx_->sessions.load(), 0);
}

TEST_F(SessionTest, RefusedOpenGivesItsPenalty) {
  peer_->Script("sidmgr.open", {.document = Answer("<state __type=\"s32\">3</state><refid __type=\"str\">REF0001</refid>"
                                                   "<locked __type=\"time\">90</locked>")});
  wtrp_session *s = Create();
  ASSERT_EQ(wtrp_session_open(s, 7), 0);
  ASSERT_TRUE(Eventually([s] { return Status(s).status_code == 3; }));
  uint32_t penalty = 0;
  EXPECT_EQ(wtrp_session_query(s, WTRP_SESSION_Q_PENALTY_TIME, &penalty, 4), 1);
  EXPECT_EQ(penalty, 90u);
  EXPECT_EQ(wtrp_session_check(s), WTRP_SESSION_NOT_OPEN);
  wtrp_session_destroy(s);
}

TEST_F(SessionTest, OpenSessionStaysAndKeepsItsContext) {
  wtrp_session *s = Open();
  wtrp_session_destroy(s);
  EXPECT_TRUE(has_line("wtrp_session_destroy: not closed."));
  EXPECT_EQ(wtrp_session_check(s), 0);
  wtrp_dispose(ctx_);  // refused while the session exists
  EXPECT_TRUE(has_line("dispose: sessions exist: 1"));

  CallData data;
  wtrp_status st{};
  EXPECT_EQ(wtrp_session_apply_wait(s, "game.open", &data, &st, nullptr), 0);
  EXPECT_EQ(st.status, 0);
  std::vector<PeerRequest> calls = RequestsFor("game.open");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].document.find(std::string("sid=\"") + kSid + "\""), std::string::npos);
  EXPECT_EQ(wtrp_session_close(s), 0);
  ASSERT_TRUE(Eventually([s] { return wtrp_session_check(s) == WTRP_SESSION_CLOSED; }));
  EXPECT_EQ(wtrp_session_apply_wait(s, "game.open", &data, &st, nullptr), WTRP_E_SESSION_CLOSING);
  wtrp_session_destroy(s);
}

TEST_F(SessionTest, ChecksKeepTheSessionAndAGapEndsIt) {
  // The limit shortened from five seconds, still far above the pause
  // between the checks below.
  wtrp_session_set_check_limit(1500);
  wtrp_session_set_touch_interval(300);
  wtrp_session *s = Open();
  auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500)) {
    ASSERT_EQ(wtrp_session_check(s), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(Eventually([this] { return !RequestsFor("sidmgr.touch").empty(); }));
  EXPECT_NE(RequestsFor("sidmgr.touch")[0].document.find(std::string("sid=\"") + kSid + "\""), std::string::npos);
  // No check for longer than the limit: the thread closes with cause 1.
  // Held, the close stays unanswered, so the check sees the limit; a touch
  // held as well would keep the thread away from the session.
  wtrp_session_set_touch_interval(0);
  ASSERT_TRUE(Eventually([s] { return !Flag(s, &wtrp_session::touch_in_flight); }));
  peer_->Hold(true);
  ASSERT_TRUE(Eventually([s] { return Flag(s, &wtrp_session::close_in_flight); }));
  EXPECT_EQ(wtrp_session_check(s), WTRP_SESSION_TOUCH_LIMIT);
  EXPECT_TRUE(has_line("wtrp_session_thread: touch limit exceeded."));
  EXPECT_TRUE(has_line(", *WXYZ."));
  EXPECT_EQ(wtrp_session_close(s), 0);  // joins the close in flight
  peer_->Hold(false);
  ASSERT_TRUE(Eventually([s] { return wtrp_session_check(s) == WTRP_SESSION_CLOSED; }));
  ASSERT_EQ(RequestsFor("sidmgr.close").size(), 1u);
  EXPECT_NE(RequestsFor("sidmgr.close")[0].document.find("<cause __type=\"u32\">1</cause>"), std::string::npos);
  wtrp_session_destroy(s);
  EXPECT_FALSE(has_line(kSid));
}

TEST_F(SessionTest, BranchedSessionRefusedTouchIsStolen) {
  wtrp_session *s = Open();
  ASSERT_EQ(wtrp_session_branch(s), 0);
  EXPECT_EQ(wtrp_session_branch(s), WTRP_E_SESSION_BUSY);
  ASSERT_TRUE(Eventually([this] { return !RequestsFor("sidmgr.branch").empty(); }));
  ASSERT_TRUE(Eventually([s] { return Flag(s, &wtrp_session::branched); }));
  peer_->Script("sidmgr.touch", {.document = Answer("", 130)});
  wtrp_session_set_touch_interval(200);
  EXPECT_TRUE(Eventually([s] { return wtrp_session_check(s) == WTRP_SESSION_STOLEN; }));
  EXPECT_TRUE(has_line("wtrp_session_check: already stealed."));
  Finish(s);
}

}  // namespace
}  // namespace ov3test
