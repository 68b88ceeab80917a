// Card-manager bodies against the scripted peer: required and optional
// answer attributes, the data list, and what the log shows of passwords.
#include <gtest/gtest.h>

#include "serv.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {
namespace {

class CardmngBodyTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    // Password calls dump their documents into the log.
    wtrp_module_finish();
    verbose_ = std::make_unique<Document>(
        "<debug><verbose __type=\"str\">cardmng.getrefid,cardmng.authpass</verbose></debug>");
    wtrp_module_boot(verbose_->Node("/debug"));
    StartLayer();
    ASSERT_EQ(ov3serv_cardmng_add(), 0);
    Route("cardmng", peer_->Url("/svc/"));
    ctx_ = Context();
  }
  int16_t Call(const char *name, const std::string &answer, void *work) {
    peer_->Script(name, {.document = "<response><cardmng status=\"0\"" + answer + "</cardmng></response>"});
    wtrp_status st{};
    EXPECT_EQ(wtrp_apply_wait(ctx_, name, nullptr, work, &st, work), 0);
    return st.status;
  }
  wtrp_context *ctx_ = nullptr;
  std::unique_ptr<Document> verbose_;
};

struct inquire_case {
  const char *what;
  std::string attributes;
  int16_t status;
  uint8_t quickec;
};

TEST_F(CardmngBodyTest, InquireNeedsItsRequiredAttributesOnly) {
  const std::string base = " refid=\"R1\" expired=\"0\"";
  const inquire_case cases[] = {
      {"all there", base + " binded=\"1\" quickec=\"1\" lastupdate=\"99\"", 0, 1},
      {"optional ones absent", base + " binded=\"1\"", 0, 0},
      {"no binded", base + " quickec=\"1\"", -10, 0},
      {"binded not a flag", base + " binded=\"maybe\"", -10, 0},
  };
  for (const inquire_case &c : cases) {
    SCOPED_TRACE(c.what);
    ov3serv_cardmng_inquire w{"QKS", 1, "E004010000000001", 0};
    EXPECT_EQ(Call("cardmng.inquire", c.attributes + ">", &w), c.status);
    if (c.status) continue;
    EXPECT_STREQ(w.refid, "R1");
    EXPECT_EQ(w.binded, 1);
    EXPECT_EQ(w.quickec, c.quickec);
    EXPECT_STREQ(w.dataid, "");
  }
  std::string doc = peer_->Requests().back().document;
  EXPECT_NE(doc.find("cardid=\"E004010000000001\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("model=\"QKS\""), std::string::npos) << doc;
}

TEST_F(CardmngBodyTest, DataListCountsOnlyItemsWhoseDatesParse) {
  auto item = [](const char *mcode, const char *exptime) {
    return std::string("<item><mcode __type=\"str\">") + mcode +
           "</mcode><dataid __type=\"str\">D</dataid>"
           "<regtime __type=\"str\">Sun, 06 Nov 1994 08:49:37 GMT</regtime>"
           "<lasttime __type=\"str\">Sun, 06 Nov 1994 08:49:37 GMT</lasttime>"
           "<exptime __type=\"str\">" + exptime + "</exptime><expflag __type=\"u8\">1</expflag></item>";
  };
  const char *date = "Mon, 07 Nov 1994 08:49:37 GMT";
  ov3serv_cardmng_data list[3] = {};
  ov3serv_cardmng_getdatalist w{nullptr, "R1", list, 3, 0};
  EXPECT_EQ(Call("cardmng.getdatalist", ">" + item("AAA", date) + item("BAD", "soon") + item("CCC", date), &w), 0);
  ASSERT_EQ(w.count, 2);
  EXPECT_STREQ(list[0].mcode, "AAA");
  EXPECT_STREQ(list[1].mcode, "CCC");  // took the unparsable item's entry
  EXPECT_EQ(list[1].expired, 1);
  EXPECT_GT(list[1].exptime, list[1].regtime);

  ov3serv_cardmng_getdatalist missing{nullptr, "R1", list, 3, 0};
  EXPECT_EQ(Call("cardmng.getdatalist", "><item><mcode __type=\"str\">A</mcode></item>", &missing), -10);
}

// The pass codes are drawn afresh for every run; every log line is searched.
TEST_F(CardmngBodyTest, PasswordsAreSentButNeverLogged) {
  const std::string first = random_pass_code(), second = random_pass_code();
  ov3serv_cardmng_getrefid w{"QKS", 1, "E004010000000001", 1, first.c_str()};
  std::string doc;
  EXPECT_EQ(Call("cardmng.getrefid", " refid=\"R2\">", &w), 0);
  EXPECT_STREQ(w.refid, "R2");
  doc = peer_->Requests().back().document;
  EXPECT_NE(doc.find("passwd=\"" + first + "\""), std::string::npos) << doc;
  ov3serv_cardmng_authpass a{"QKS", "R2", second.c_str()};
  EXPECT_EQ(Call("cardmng.authpass", ">", &a), 0);
  EXPECT_NE(peer_->Requests().back().document.find("pass=\"" + second + "\""), std::string::npos);
  EXPECT_TRUE(has_line("cardmng.authpass")) << "the calls were not dumped";
  std::string log = logged();
  EXPECT_FALSE(log_holds_pass_code(log, first)) << first;
  EXPECT_FALSE(log_holds_pass_code(log, second)) << second;
}

}  // namespace
}  // namespace ov3test
