// Session, consume, status and operator bodies of the e-money module:
// what each request carries, which answers the receivers accept, and
// that no secret outlives its request.
#include <gtest/gtest.h>

#include "kzm-mdigest.h"
#include "ovcoin/ovcoin-fixture.h"

namespace ov3test {
namespace {

// Holds every field the check-in receiver is tested on, so a row can cut one out and change
// nothing else. The sequence is written by hand because it is an s16, which none of the helpers
// writes.
const std::string kCheckin = "<sequence __type=\"s16\">7</sequence>" + U8("acstatus", 1) + Str("acid", "AC01") +
                             Str("acname", "NAME") + S32("balance", 1500) + Str("sessid", "SESSION0123456789") +
                             U8("inshopcharge", 1) + S32("point", 30);

// Cuts one whole element out of a flat answer. The 3 added to the name's length covers the closing
// tag's own characters, so "point" loses 5 + 3 = 8 characters from its closing tag on. The name
// must be present with an attribute after it: otherwise the search finds nothing and erase throws.
std::string Without(std::string answer, const std::string &name) {
  size_t from = answer.find("<" + name + " ");
  size_t to = answer.find("</" + name + ">");
  return answer.erase(from, to + name.size() + 3 - from);
}

struct checkin_case {
  const char *what;
  std::string answer;
  int16_t status;
  const char *warning;
  uint8_t inshopcharge;
  int32_t point;
};

// Tells required fields from optional ones: without a point the receiver still succeeds and stores
// -1, without inshopcharge it stores 0, while a missing required field fails the call with -10 and
// a warning that names it.
TEST_F(OvcoinBodyTest, CheckinReceiverNeedsItsFieldsAndDefaultsTheOptionalOnes) {
  const checkin_case cases[] = {
      {"complete", kCheckin, 0, nullptr, 1, 30},
      {"no point", Without(kCheckin, "point"), 0, nullptr, 1, -1},
      {"no inshopcharge", Without(kCheckin, "inshopcharge"), 0, nullptr, 0, 30},
      {"no acname", Without(kCheckin, "acname"), -10, "checkin_receiver: can't get acname.", 0, 0},
      {"no sequence", Without(kCheckin, "sequence"), -10, "checkin_receiver: can't get sequence.", 0, 0},
      {"no sessid", Without(kCheckin, "sessid"), -10, "checkin_receiver: can't get sessid.", 0, 0},
      {"no balance", Without(kCheckin, "balance"), -10, "checkin_receiver: can't get balance.", 0, 0},
  };
  for (const checkin_case &c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each row, so the warning looked for below can only come from this row's call.
    clear_log();
    Answer("ovcoin.checkin", c.answer);
    ovcoin_checkin_args args = {"C02", "E004010000000001", "1234", "EC1"};
    ovcoin_checkin work;
    EXPECT_EQ(Apply("ovcoin.checkin", &work, &args).status, c.status);
    if (c.warning) {
      EXPECT_TRUE(has_line(c.warning));
    }
    // A refused answer promises nothing about the work record, so the last two columns of the -10
    // rows are not compared.
    if (c.status) continue;
    EXPECT_EQ(work.sequence, 7);
    EXPECT_EQ(work.acstatus, 1);
    EXPECT_EQ(work.balance, 1500);
    EXPECT_STREQ(work.acid, "AC01");
    EXPECT_STREQ(work.acname, "NAME");
    EXPECT_STREQ(work.sessid, "SESSION0123456789");
    EXPECT_EQ(work.inshopcharge, c.inshopcharge);
    EXPECT_EQ(work.point, c.point);
  }
}

TEST_F(OvcoinBodyTest, CheckinSendsFourPasswordCharactersAndForgetsThem) {
  Answer("ovcoin.checkin", kCheckin);
  const std::string pass = random_pass_code();
  // Two digits more than may be sent. With a code of 1234 the typed text is 123454: the request
  // must hold 1234 as a whole element, which the > and < around it prove, and must not hold 12345
  // anywhere.
  const std::string typed = pass + "54";
  ovcoin_checkin_args args = {"C02X", "E004010000000001", typed.c_str(), "EC1"};
  ovcoin_checkin work;
  ASSERT_EQ(Apply("ovcoin.checkin", &work, &args).status, 0);
  std::string doc = LastRequest();
  EXPECT_NE(doc.find(">" + pass + "<"), std::string::npos) << doc;
  EXPECT_EQ(doc.find(pass + "5"), std::string::npos) << doc;
  // The first argument was C02X, so this element shows that it too is cut, to three characters.
  EXPECT_NE(doc.find(">C02<"), std::string::npos) << doc;
  EXPECT_NE(doc.find(">E004010000000001<"), std::string::npos) << doc;
  EXPECT_NE(doc.find(">EC1<"), std::string::npos) << doc;
  // The work record belongs to the caller and lives on after the call, so the copy of the password
  // in it must be gone by the time the call returns.
  EXPECT_EQ(work.passwd[0], '\0');
  EXPECT_FALSE(log_holds_pass_code(logged(), pass)) << pass;

  ovcoin_opchpass_args change = {"OLDPASS", "NEWPASS"};
  ovcoin_opchpass changing;
  ASSERT_EQ(Apply("ovcoin.opchpass", &changing, &change).status, 0);
  doc = LastRequest();
  EXPECT_NE(doc.find(">OLDPASS<"), std::string::npos) << doc;
  EXPECT_NE(doc.find(">NEWPASS<"), std::string::npos) << doc;
  // The OR is 0 only when both first characters are NUL, so one check covers the old and the new
  // password.
  EXPECT_EQ(changing.passwd[0] | changing.newpasswd[0], 0);

  Answer("ovcoin.opcheckin", Str("sessid", "OPSESSION"));
  ovcoin_opcheckin op;
  ASSERT_EQ(Apply("ovcoin.opcheckin", &op, "OPERATOR").status, 0);
  EXPECT_STREQ(op.sessid, "OPSESSION");
  EXPECT_EQ(op.passwd[0], '\0');
  EXPECT_FALSE(has_line("OLDPASS") || has_line("NEWPASS") || has_line("OPERATOR"));
  Answer("ovcoin.opcheckin", "");
  EXPECT_EQ(Apply("ovcoin.opcheckin", &op, "OPERATOR").status, -10);
  EXPECT_TRUE(has_line("opcheckin_receiver: can't get sessid."));
}

// Gives the digest as 64 lower-case hex digits. Each snprintf writes two digits and a NUL that the
// next one overwrites; the last starts at offset 62 and puts its NUL at 64, the final byte of the
// buffer.
std::string Sha256Hex(const std::string &text) {
  uint8_t digest[32];
  mdigest_calc(MDIGEST_SHA256, text.data(), (uint32_t)text.size(), digest, sizeof digest);
  char hex[65];
  for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  return hex;
}

// Returns the text between the quotes of the first match. A missing attribute gives an empty
// string and no failure, so a stamp is first compared with a known date and digest before two
// requests are compared with each other.
std::string Attribute(const std::string &doc, const std::string &name) {
  size_t at = doc.find(name + "=\"");
  if (at == std::string::npos) return "";
  at += name.size() + 2;
  return doc.substr(at, doc.find('"', at) - at);
}

// The stamp has two forms of one clock reading: esdate is the time to the second with a T in it,
// esid the SHA-256 of the time with a space and milliseconds. Clock value 1700000000123 gives
// 22:13:20 and .123.
TEST_F(OvcoinBodyTest, AConsumeKeepsItsStampForEverySending) {
  Answer("ovcoin.consume", U8("acstatus", 0) + U8("autocharge", 1) + S32("balance", 800));
  ovcoin_consume_args args = {"SESSION", 3, 200, 100, "0", "song", nullptr};
  ovcoin_consume work;
  ASSERT_EQ(Apply("ovcoin.consume", &work, &args).status, 0);
  EXPECT_EQ(work.balance, 800);
  EXPECT_EQ(work.autocharge, 1);
  std::string first = LastRequest();
  EXPECT_EQ(Attribute(first, "esdate"), "2023-11-14T22:13:20");
  EXPECT_EQ(Attribute(first, "esid"), Sha256Hex("2023-11-14 22:13:20.123"));
  for (const char *field : {">SESSION<", ">3<", ">200<", ">100<", ">song<"})
    EXPECT_NE(first.find(field), std::string::npos) << field << first;

  // Another consume in the same millisecond shares the stamp.
  ASSERT_EQ(Apply("ovcoin.consume", &work, &args).status, 0);
  EXPECT_EQ(Attribute(LastRequest(), "esid"), Attribute(first, "esid"));

  // A resend later repeats the stamp of the first sending.
  ovcoin_stamp stamp = work.stamp;
  // The clock has to move before the resend. In the same millisecond a fresh stamp would equal the
  // old one, and the test could not tell whether the passed stamp was used.
  g_ovcoin_now += 1500;
  ovcoin_consume_args resend = args;
  resend.stamp = &stamp;
  ASSERT_EQ(Apply("ovcoin.consume", &work, &resend).status, 0);
  EXPECT_EQ(Attribute(LastRequest(), "esid"), Attribute(first, "esid"));
  EXPECT_EQ(Attribute(LastRequest(), "esdate"), "2023-11-14T22:13:20");
  // A new consume one and a half seconds later gets its own.
  ASSERT_EQ(Apply("ovcoin.consume", &work, &args).status, 0);
  // 20.123 seconds plus the 1.5 the clock was moved gives 21.623; args carries no stamp, so the
  // call makes one from the present time.
  EXPECT_EQ(Attribute(LastRequest(), "esid"), Sha256Hex("2023-11-14 22:13:21.623"));

  Answer("ovcoin.consume", U8("acstatus", 0) + S32("balance", 800));
  EXPECT_EQ(Apply("ovcoin.consume", &work, &args).status, -10);
  EXPECT_TRUE(has_line("consume_receiver: can't get autocharge."));
}

// The stamp must be readable from the work record even when the call fails, because the caller
// needs it to send the same purchase again.
TEST_F(OvcoinBodyTest, AConsumeWhoseAnswerIsLostIsResentWithItsStamp) {
  // The answer is complete, but the connection is reset once before it goes out. The peer has then
  // received the request while the client sees an error, and the next sending gets the answer.
  peer_->Script("ovcoin.consume", {.document = "<response><ovcoin status=\"0\">" + U8("acstatus", 0) +
                                               U8("autocharge", 0) + S32("balance", 700) + "</ovcoin></response>",
                                   .reset_before_answer = true,
                                   .resets = 1});
  ovcoin_consume_args args = {"SESSION", 4, 200, 0, "0", "song", nullptr};
  ovcoin_consume work;
  wtrp_status lost = Apply("ovcoin.consume", &work, &args);
  EXPECT_NE(lost.status, 0);
  EXPECT_EQ(work.balance, 0);  // the receiver never ran
  // Makes sure a request is recorded before front() is used, which needs a list that is not empty.
  ASSERT_TRUE(peer_->WaitRequests(1));
  std::string first = peer_->Requests().front().document;
  ovcoin_stamp stamp = work.stamp;
  g_ovcoin_now += 2000;
  ovcoin_consume_args resend = args;
  resend.stamp = &stamp;
  ASSERT_EQ(Apply("ovcoin.consume", &work, &resend).status, 0);
  EXPECT_EQ(work.balance, 700);
  std::vector<PeerRequest> sent = peer_->Requests();
  // Only a lower bound is set on the number of sendings; whatever their number, the loop below
  // wants the same esid in each.
  ASSERT_GE(sent.size(), 2u);
  for (const PeerRequest &r : sent) EXPECT_EQ(Attribute(r.document, "esid"), Attribute(first, "esid"));
}

TEST_F(OvcoinBodyTest, EcstatusKeepsFourItems) {
  std::string six;
  // Item i has the name Ti and the status i, so the index of a kept item shows which one of the
  // answer it was.
  for (int i = 0; i < 6; ++i) six += "<item>" + Str("ectype", "T" + std::to_string(i)) + U8("ecstatus", i) + "</item>";
  Answer("ovcoin.getecstatus", six);
  ovcoin_ecstatus work;
  ASSERT_EQ(Apply("ovcoin.getecstatus", &work, nullptr).status, 0);
  // Items past the fourth are dropped without an error, and the first four stay in order: index 3
  // holds T3 with status 3.
  ASSERT_EQ(work.count, 4);
  EXPECT_STREQ(work.items[3].ectype, "T3");
  EXPECT_EQ(work.items[3].ecstatus, 3);

  Answer("ovcoin.getecstatus", "");
  ASSERT_EQ(Apply("ovcoin.getecstatus", &work, nullptr).status, 0);
  EXPECT_EQ(work.count, 0);

  // One incomplete item fails the whole call, unlike surplus items, which are ignored.
  Answer("ovcoin.getecstatus", "<item>" + Str("ectype", "T0") + "</item>");
  EXPECT_EQ(Apply("ovcoin.getecstatus", &work, nullptr).status, -10);
  EXPECT_TRUE(has_line("getecstatus_receiver: can't get item/ecstatus."));
}

TEST_F(OvcoinBodyTest, SessionCallsCarryTheSessionId) {
  Answer("ovcoin.getbalance", U8("acstatus", 2) + S32("balance", 4200));
  ovcoin_session_call work;
  ASSERT_EQ(Apply("ovcoin.getbalance", &work, "SESSION42").status, 0);
  EXPECT_EQ(work.balance, 4200);
  EXPECT_EQ(work.acstatus, 2);
  for (const char *call : {"ovcoin.checkout", "ovcoin.touch", "ovcoin.opcheckout"}) {
    SCOPED_TRACE(call);
    ASSERT_EQ(Apply(call, &work, "SESSION42").status, 0);
    // Checked first, so that the session id found next is known to come from this call's request
    // and not from the one before.
    EXPECT_EQ(peer_->Requests().back().call, call);
    EXPECT_NE(LastRequest().find(">SESSION42<"), std::string::npos);
  }
  Answer("ovcoin.getbalance", U8("acstatus", 2));
  EXPECT_EQ(Apply("ovcoin.getbalance", &work, "SESSION42").status, -10);
  EXPECT_TRUE(has_line("getbalance_receiver: can't get balance."));
}

struct hidden_case {
  const char *id;
  const char *shown;
};

// The shown form is a star and at most the last four characters; an id of four or fewer is shown
// whole after the star, and null gives the star alone.
TEST(OvcoinSafeForms, SecretsShowOnlyTheirTail) {
  const hidden_case cases[] = {{"E004010000000001", "*0001"}, {"ABCD", "*ABCD"}, {"AB", "*AB"}, {"", "*"},
                               {nullptr, "*"}};
  for (const hidden_case &c : cases) {
    // Room for the longest form: the star, four characters and the NUL.
    char out[6];
    EXPECT_STREQ(ovcoin_hidden_id(c.id, out), c.shown) << (c.id ? c.id : "null");
  }
  EXPECT_STREQ(ovcoin_hidden_password("1234"), "****");
  // Null gives the same four stars as a real password, so a log line can use the result without a
  // test.
  EXPECT_STREQ(ovcoin_hidden_password(nullptr), "****");
}

}  // namespace
}  // namespace ov3test
