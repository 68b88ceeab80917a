// Session-manager bodies against the scripted peer: what each request
// carries and which answers the receivers accept.
#include <gtest/gtest.h>

#include "serv.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {
namespace {

class SidmgrBodyTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    StartLayer();
    ASSERT_EQ(ov3serv_sidmgr_add(), 0);
    Route("sidmgr", peer_->Url("/svc/"));
    ctx_ = Context();
  }
  wtrp_status Apply(const char *name, void *work, void *args) {
    wtrp_status st{};
    EXPECT_EQ(wtrp_apply_wait(ctx_, name, nullptr, work, &st, args), 0);
    return st;
  }
  static std::string Answer(const std::string &children) {
    return "<response><sidmgr status=\"0\">" + children + "</sidmgr></response>";
  }
  wtrp_context *ctx_ = nullptr;
};

struct create_case {
  const char *what;
  std::string answer;
  int16_t status;
  const char *warning;  // null: none expected
};

TEST_F(SidmgrBodyTest, CreateReceiverNeedsWhatTheStateAsksFor) {
  const std::string sid = "<sid __type=\"str\">SID0123456789ABCDEF</sid>";
  const create_case cases[] = {
      {"session without card status needs no refid",
       "<state __type=\"s32\">0</state>" + sid + "<cardid_status __type=\"u8\">0</cardid_status>", 0, nullptr},
      {"session with card status and refid",
       "<state __type=\"s32\">0</state>" + sid +
           "<cardid_status __type=\"u8\">1</cardid_status><refid __type=\"str\">REF1</refid>", 0, nullptr},
      {"card status without refid",
       "<state __type=\"s32\">0</state>" + sid + "<cardid_status __type=\"u8\">1</cardid_status>", -10,
       "create_receiver: can't get refid."},
      {"refusal needs no sid",
       "<state __type=\"s32\">2</state><e_count __type=\"u8\">3</e_count>"
       "<last __type=\"time\">1000</last><locked __type=\"time\">2000</locked>", 0, nullptr},
      {"refusal without locked",
       "<state __type=\"s32\">2</state><e_count __type=\"u8\">3</e_count><last __type=\"time\">1000</last>", -10,
       "create_receiver: can't get locked."},
      {"no state at all", sid, -10, "create_receiver: can't get state."},
      {"session without sid", "<state __type=\"s32\">0</state><cardid_status __type=\"u8\">0</cardid_status>",
       -10, "create_receiver: can't get sid."},
  };
  for (const create_case &c : cases) {
    SCOPED_TRACE(c.what);
    clear_log();
    peer_->Script("sidmgr.create", {.document = Answer(c.answer)});
    char sid_out[129] = "unset", refid_out[41] = "unset";
    ov3serv_sidmgr_create_args args = {"C02X", "E004010000000001", "QKS", 1, sid_out, sizeof sid_out,
                                       refid_out, sizeof refid_out};
    ov3serv_sidmgr_create work;
    wtrp_status st = Apply("sidmgr.create", &work, &args);
    EXPECT_EQ(st.status, c.status);
    if (c.warning) {
      EXPECT_TRUE(has_line(c.warning));
    }
    if (c.status != 0) continue;
    if (work.state == 0) {
      EXPECT_STREQ(sid_out, "SID0123456789ABCDEF");
      EXPECT_STREQ(refid_out, work.cardid_status ? "REF1" : "unset");
    } else {
      EXPECT_EQ(work.state, 2);
      EXPECT_EQ(work.e_count, 3);
      EXPECT_EQ(work.last, 1000u);
      EXPECT_EQ(work.locked, 2000u);
      EXPECT_STREQ(sid_out, "unset");
    }
  }
}

TEST_F(SidmgrBodyTest, RequestsCarryTheirFieldsCut) {
  peer_->Script("sidmgr.create", {.document = Answer("<state __type=\"s32\">1</state><e_count __type=\"u8\">0</e_count>"
                                                     "<last __type=\"time\">0</last><locked __type=\"time\">0</locked>")});
  char sid_out[129], refid_out[41];
  const std::string long_id(60, '7');
  ov3serv_sidmgr_create_args create = {"C02XYZ", long_id.c_str(), "QKS", 1, sid_out, sizeof sid_out,
                                       refid_out, sizeof refid_out};
  ov3serv_sidmgr_create created;
  Apply("sidmgr.create", &created, &create);
  std::string doc = peer_->Requests().back().document;
  EXPECT_NE(doc.find(">C02<"), std::string::npos) << doc;
  EXPECT_NE(doc.find(">" + std::string(40, '7') + "<"), std::string::npos) << doc;
  EXPECT_EQ(doc.find(std::string(41, '7')), std::string::npos) << doc;
  EXPECT_NE(doc.find("cardgid"), std::string::npos) << doc;
  EXPECT_NE(doc.find("steal"), std::string::npos) << doc;

  peer_->Script("sidmgr.open", {.document = Answer("<state __type=\"s32\">0</state><refid __type=\"str\">R9</refid>")});
  char refid[41] = "";
  ov3serv_sidmgr_open_args open = {"SIDXYZ", "0042", refid, sizeof refid};
  ov3serv_sidmgr_open opened;
  EXPECT_EQ(Apply("sidmgr.open", &opened, &open).status, 0);
  EXPECT_STREQ(refid, "R9");
  doc = peer_->Requests().back().document;
  EXPECT_NE(doc.find("sid=\"SIDXYZ\""), std::string::npos) << doc;
  EXPECT_NE(doc.find(">0042<"), std::string::npos) << doc;

  ov3serv_sidmgr_close_args close = {"SIDXYZ", 1};
  ov3serv_sidmgr_close closing;
  EXPECT_EQ(Apply("sidmgr.close", &closing, &close).status, 0);
  doc = peer_->Requests().back().document;
  EXPECT_NE(doc.find("sid=\"SIDXYZ\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("cause"), std::string::npos) << doc;

  ov3serv_sidmgr_sid touch = {"SIDXYZ"}, touching;
  EXPECT_EQ(Apply("sidmgr.touch", &touching, &touch).status, 0);
  EXPECT_EQ(peer_->Requests().back().call, "sidmgr.touch");
}

TEST_F(SidmgrBodyTest, OpenRefusalNeedsLocked) {
  peer_->Script("sidmgr.open", {.document = Answer("<state __type=\"s32\">4</state><refid __type=\"str\">R</refid>")});
  char refid[41];
  ov3serv_sidmgr_open_args open = {"S", "1234", refid, sizeof refid};
  ov3serv_sidmgr_open work;
  EXPECT_EQ(Apply("sidmgr.open", &work, &open).status, -10);
  EXPECT_TRUE(has_line("open_receiver: can't get locked."));
  peer_->Script("sidmgr.open", {.document = Answer("<state __type=\"s32\">4</state><refid __type=\"str\">R</refid>"
                                                   "<locked __type=\"time\">77</locked>")});
  EXPECT_EQ(Apply("sidmgr.open", &work, &open).status, 0);
  EXPECT_EQ(work.locked, 77u);
}

}  // namespace
}  // namespace ov3test
