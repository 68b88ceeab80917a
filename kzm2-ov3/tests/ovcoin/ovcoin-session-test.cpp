// Card sessions through the e-money thread against the peer's "ovcoin"
// module: what each step sends, how answers and service codes land in the
// slot, and the money rules (a lost consume never counts).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ovcoin/ovcoin-fixture.h"

namespace ov3test {
namespace {

constexpr char kPlay[] = "/ovcoin/game/play";

std::string Esid(const std::string &document) {
  size_t at = document.find("esid=\"");
  return at == std::string::npos ? "" : document.substr(at + 6, document.find('"', at + 6) - at - 6);
}

// The text of the first node of that name.
std::string Field(const std::string &document, const std::string &name) {
  size_t at = document.find("<" + name);
  if (at == std::string::npos) return "";
  size_t from = document.find('>', at) + 1;
  return document.substr(from, document.find('<', from) - from);
}

bool Carries(const PeerRequest &r, const std::string &text) { return r.document.find(text) != std::string::npos; }

class OvcoinSessionTest : public OvcoinClientTest {
 protected:
  // The consume's outcome once the thread has applied it.
  int32_t Consume(const char *path = kPlay) {
    int32_t r = ov3_ovcoin_cmd(2, path);
    return r != 0 ? r : Settled(6, path);
  }
  int32_t ConsumePrice(int price) {
    int32_t r = ov3_ovcoin_cmd(4, kPlay, price);
    return r != 0 ? r : Settled(6, kPlay);
  }
  struct notch_case {
    int add;  // consumed before the check
    int32_t total, last_notch, excess, reauth_need;
  };
  // Consumes each case's amount on slot 1, then reads commands 17 to 20.
  void CheckNotches(const std::vector<notch_case> &cases) {
    for (const notch_case &c : cases) {
      if (c.add) {
        ASSERT_EQ(ConsumePrice(c.add), 0) << c.total;
      }
      EXPECT_EQ(ov3_ovcoin_cmd(17, "/opt/p1"), c.total);
      EXPECT_EQ(ov3_ovcoin_cmd(18, "/opt/p1"), c.last_notch) << c.total;
      EXPECT_EQ(ov3_ovcoin_cmd(19, "/opt/p1"), c.excess) << c.total;
      EXPECT_EQ(ov3_ovcoin_cmd(20, "/opt/p1"), c.reauth_need) << c.total;
    }
  }
  void CheckOut(const char *slotpath = "/opt/p1") {
    ASSERT_EQ(ov3_ovcoin_checkout(slotpath), 0);
    ASSERT_TRUE(Eventually([&] { return ov3_ovcoin_cmd(1, slotpath) == OVCOIN_CLOSE; }));
    Drained();
  }
  // Moves the library clock on while the thread pauses between sendings.
  void RunClockUntil(const std::function<bool()> &done) {
    ASSERT_TRUE(Eventually([&] {
      g_ovcoin_now += 250;
      return done();
    }));
  }
};

TEST_F(OvcoinSessionTest, ACardSessionChecksInConsumesAndChecksOut) {
  Boot();
  ASSERT_EQ(CheckIn(), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(1, "/opt/p1"), OVCOIN_OPEN);
  EXPECT_EQ(ov3_ovcoin_cmd(9, "/opt/p1"), kPeerBalance);
  EXPECT_EQ(ov3_ovcoin_cmd(10, "/opt/p1"), 12);
  EXPECT_EQ(ov3_ovcoin_cmd(8, "/opt/p1"), 1);
  std::vector<PeerRequest> checkin = Calls("ovcoin.checkin");
  ASSERT_EQ(checkin.size(), 1u);
  EXPECT_TRUE(Carries(checkin[0], ">9876<"));
  EXPECT_TRUE(Carries(checkin[0], ">E004010012345678<"));

  ASSERT_EQ(Consume(), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(17, "/opt/p1"), 200);
  EXPECT_EQ(ov3_ovcoin_cmd(9, "/opt/p1"), kPeerBalance - 100);
  std::vector<PeerRequest> consume = Calls("ovcoin.consume");
  ASSERT_EQ(consume.size(), 1u);
  for (const char *field : {kPeerSessid, ">1<", ">200<", ">0<", kPlay}) EXPECT_TRUE(Carries(consume[0], field)) << field;

  CheckOut();
  EXPECT_EQ(Calls("ovcoin.checkout").size(), 1u);
  EXPECT_EQ(ov3_ovcoin_cmd(9, "/opt/p1"), -10);
  ovcoin_last_status last{};
  EXPECT_EQ(ov3_ovcoin_cmd(46, "/opt/p1", &last), 0);
  EXPECT_EQ(last.balance, kPeerBalance - 100);
  EXPECT_EQ(last.inshopcharge, 1);
  EXPECT_EQ(last.point, 12);
  ovcoin_vslot slot = Slot(1);
  EXPECT_STREQ(slot.cardid, "");
  EXPECT_STREQ(slot.passwd, "");
  EXPECT_STREQ(slot.sessid, "");
}

TEST_F(OvcoinSessionTest, ExtraPaysFirst) {
  Boot();
  struct extra_case {
    int32_t extra, payment, service, left;
  };
  const extra_case cases[] = {{300, 0, 200, 100}, {100, 100, 100, 0}, {0, 200, 0, 0}};
  ASSERT_EQ(CheckIn(), 0);
  for (const extra_case &c : cases) {
    SetExtra(1, c.extra);
    ASSERT_EQ(Consume(), 0) << c.extra;
    std::string sent = Calls("ovcoin.consume").back().document;
    EXPECT_EQ(Field(sent, "payment"), std::to_string(c.payment)) << sent;
    EXPECT_EQ(Field(sent, "service"), std::to_string(c.service)) << sent;
    EXPECT_EQ(ov3_ovcoin_cmd(13, "/opt/p1"), c.left) << c.extra;
  }
}

TEST_F(OvcoinSessionTest, CheckInCodesLeaveTheSlotClosedWithoutCardData) {
  Boot();
  const std::pair<int, int32_t> cases[] = {{10, -1}, {11, -1}, {15, -1}, {16, -1}, {23, -1}, {17, -5},
                                          {21, -7},  {27, -27}, {116, -6}, {128, -17}, {99, -16}};
  for (auto &c : cases) {
    peer_->Script("ovcoin.checkin", OvcoinReply("", c.first));
    EXPECT_EQ(CheckIn(), c.second) << c.first;
    ovcoin_vslot slot = Slot(1);
    EXPECT_EQ(slot.state, OVCOIN_CLOSE);
    EXPECT_EQ(slot.operation_status, c.second);
    EXPECT_STREQ(slot.cardid, "");
    EXPECT_STREQ(slot.passwd, "");
    Drained();
  }
}

TEST_F(OvcoinSessionTest, ConsumeOutcomesAndWhatTheyCount) {
  Boot();
  struct consume_case {
    const char *what;
    PeerReply reply;
    int32_t result;
    int32_t total, count, balance, extra;
  };
  const consume_case cases[] = {
      {"paid", OvcoinReply(OvcoinConsumed(0, 4800)), 0, 200, 1, 4800, 0},
      {"account status 1", OvcoinReply(OvcoinConsumed(1, 4700)), -8, 200, 2, 4700, 0},
      {"account status 2", OvcoinReply(OvcoinConsumed(2, 4600)), -7, 200, 3, 4600, 0},
      {"code 18", OvcoinReply("", 18), -4, 200, 3, 4600, 0},
      {"code 20", OvcoinReply("", 20), -1, 200, 3, 4600, 0},
      {"code 128", OvcoinReply("", 128), -17, 200, 3, 4600, 0},
      {"code 99", OvcoinReply("", 99), -16, 200, 3, 4600, 0},
      {"code 26 zeroes extra", OvcoinReply("", 26), -26, 200, 3, 4600, 0},
  };
  ASSERT_EQ(CheckIn(), 0);
  for (const consume_case &c : cases) {
    peer_->Script("ovcoin.consume", c.reply);
    SetExtra(1, c.result == -26 ? 50 : 0);
    EXPECT_EQ(Consume(), c.result) << c.what;
    ovcoin_vslot slot = Slot(1);
    EXPECT_EQ(slot.total, c.total) << c.what;
    EXPECT_EQ(slot.count, c.count) << c.what;
    EXPECT_EQ(slot.balance, c.balance) << c.what;
    EXPECT_EQ(slot.extra, c.extra) << c.what;
  }
}

TEST_F(OvcoinSessionTest, AZconsumeIsOneGroup) {
  Boot();
  // A refused check-in drops the consume and the check-out with it.
  peer_->Script("ovcoin.checkin", OvcoinReply("", 116));
  ASSERT_EQ(ov3_ovcoin_cmd(44, kPlay, "E1", "C02", "E004010012345678", "9876"), 0);
  EXPECT_EQ(Settled(5), -6);
  Drained();
  EXPECT_EQ(Calls("ovcoin.consume").size(), 0u);
  EXPECT_EQ(Calls("ovcoin.checkout").size(), 0u);
  EXPECT_EQ(ov3_ovcoin_cmd(6, kPlay), 1);  // never sent, still as queued

  // A refused consume still checks out; command 46 reports it.
  ScriptOvcoin(*peer_);
  peer_->Script("ovcoin.consume", OvcoinReply("", 20));
  ASSERT_EQ(ov3_ovcoin_cmd(45, kPlay, "E1", "C02", "E004010012345678", "9876", 300), 0);
  Drained();
  EXPECT_EQ(Calls("ovcoin.checkout").size(), 1u);
  EXPECT_TRUE(Carries(Calls("ovcoin.consume").back(), ">300<"));
  EXPECT_EQ(ov3_ovcoin_cmd(1, "/opt/p1"), OVCOIN_CLOSE);
  ovcoin_last_status last{};
  EXPECT_EQ(ov3_ovcoin_cmd(46, "/opt/p1", &last), -1);
  EXPECT_EQ(last.consume_status, -1);
  EXPECT_EQ(last.session_status, 0);
}

TEST_F(OvcoinSessionTest, ALostConsumeNeverCountsAndEverySendingCarriesOneStamp) {
  Boot();
  ASSERT_EQ(CheckIn(), 0);
  SetExtra(1, 50);
  PeerReply lost = OvcoinReply(OvcoinConsumed(0, 1));
  lost.reset_before_answer = true;
  lost.resets = 100;
  peer_->Script("ovcoin.consume", lost);
  ASSERT_EQ(ov3_ovcoin_cmd(2, kPlay), 0);
  int32_t status = 1;
  RunClockUntil([&] { return (status = ov3_ovcoin_cmd(6, kPlay)) != 1; });
  EXPECT_EQ(status, -16);
  for (const char *line : {"retry=1/4, interval=1 sec.", "retry=2/4, interval=2 sec.", "retry=3/4, interval=3 sec."})
    EXPECT_TRUE(has_line(line)) << line;
  EXPECT_FALSE(has_line("retry=4/4"));
  std::vector<PeerRequest> sent = Calls("ovcoin.consume");
  ASSERT_GE(sent.size(), 4u);
  for (const PeerRequest &r : sent) EXPECT_EQ(Esid(r.document), Esid(sent[0].document));
  ovcoin_vslot slot = Slot(1);
  EXPECT_EQ(slot.total, 0);
  EXPECT_EQ(slot.extra, 50);
  EXPECT_EQ(ov3_ovcoin_cmd(9, "/opt/p1"), kPeerBalance);

  // An HTTP error is sent four times in all, then reported.
  PeerReply error;
  error.http_status = 500;
  peer_->Script("ovcoin.consume", error);
  size_t before = Calls("ovcoin.consume").size();
  ASSERT_EQ(ov3_ovcoin_cmd(2, kPlay), 0);
  RunClockUntil([&] { return (status = ov3_ovcoin_cmd(6, kPlay)) != 1; });
  EXPECT_EQ(status, -16);
  EXPECT_EQ(Calls("ovcoin.consume").size() - before, 4u);
  EXPECT_EQ(Slot(1).total, 0);
  EXPECT_EQ(ov3_ovcoin_cmd(9, "/opt/p1"), kPeerBalance);
  // The next consume is a new charge with a stamp of its own.
  ScriptOvcoin(*peer_);
  g_ovcoin_now += 5000;
  ASSERT_EQ(Consume(), 0);
  EXPECT_NE(Esid(Calls("ovcoin.consume").back().document), Esid(sent[0].document));
}

TEST_F(OvcoinSessionTest, AFullQueueRefusesFurtherRequests) {
  Boot();
  ASSERT_EQ(CheckIn(), 0);
  peer_->Hold(true);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(ov3_ovcoin_cmd(2, kPlay), 0) << i;
  ASSERT_EQ(ov3_ovcoin_cmd(4, kPlay, 400), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(2, kPlay), -16);
  EXPECT_TRUE(has_line("order_request: request buffer overflow."));
  peer_->Hold(false);
  Drained();
  EXPECT_EQ(Calls("ovcoin.consume").size(), 9u);
  // Each queued consume keeps its own price.
  EXPECT_EQ(Slot(1).total, 8 * 200 + 400);
}

TEST_F(OvcoinSessionTest, BalanceIsUnknownWhileCheckingIn) {
  Boot();
  peer_->Hold(true);
  ASSERT_EQ(ov3_ovcoin_checkin("/opt/p1", "E1", "C02", "E004010012345678", "9876"), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(5, "/opt/p1"), 1);
  EXPECT_EQ(ov3_ovcoin_cmd(9, "/opt/p1"), -10);
  // Nothing but a check-out may follow a pending check-in.
  EXPECT_EQ(ov3_ovcoin_checkin("/opt/p1", "E1", "C02", "E004010012345678", "9876"), -16);
  EXPECT_TRUE(has_line("ov3_ovcoin_checkin: /opt/p1: 1: can't exec in this state"));
  peer_->Hold(false);
  EXPECT_EQ(Settled(5), 0);
}

TEST_F(OvcoinSessionTest, NotchesAndReauthentication) {
  Boot({{"consume_limit", "20000"}});
  EXPECT_EQ(ov3_ovcoin_cmd(18, "/opt/p1"), -16);
  EXPECT_TRUE(has_line("can't exec in this state 0."));
  ASSERT_EQ(CheckIn(), 0);
  CheckNotches({
      {0, 0, 0, 0, 0},
      {3000, 3000, 0, 0, 0},
      {1, 3001, 3000, 0, 1},
      {2999, 6000, 3000, 0, 1},
      {6000, 12000, 9000, 0, 1},
      {1, 12001, 12000, 1, 1},
  });
  CheckOut();

  ASSERT_EQ(CheckIn(), 0);
  ASSERT_EQ(ConsumePrice(6500), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(20, "/opt/p1"), 1);
  EXPECT_EQ(ov3_ovcoin_cmd(21, "/opt/p1", "1234"), -6);
  EXPECT_EQ(ov3_ovcoin_cmd(21, "/opt/p1", "9876"), 0);
  EXPECT_EQ(Slot(1).reauth, 2);
  EXPECT_EQ(ov3_ovcoin_cmd(20, "/opt/p1"), 0);
  ASSERT_EQ(ConsumePrice(2500), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(20, "/opt/p1"), 0);
  ASSERT_EQ(ConsumePrice(1), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(20, "/opt/p1"), 1);
  // The clear password did not outlive the check-in.
  EXPECT_STREQ(Slot(1).passwd, "");
}

TEST_F(OvcoinSessionTest, ServedNotchValuesAndSupplyLimitReachTheSession) {
  ASSERT_TRUE(ServeShare(S32("notchamount", 1000) + S32("notchcount", 2) + S32("supplylimit", 150)));
  Boot({{"consume_limit", "20000"}});
  ASSERT_EQ(CheckIn(), 0);
  // Supplied under the served limit, the extra pays first.
  EXPECT_EQ(ov3_ovcoin_cmd(12, "/opt/p1", 151), -20);
  ASSERT_EQ(ov3_ovcoin_cmd(12, "/opt/p1", 150), 0);
  ASSERT_EQ(Consume(), 0);
  std::string sent = Calls("ovcoin.consume").back().document;
  EXPECT_EQ(Field(sent, "payment"), "50") << sent;
  EXPECT_EQ(Field(sent, "service"), "150") << sent;
  EXPECT_EQ(ov3_ovcoin_cmd(13, "/opt/p1"), 0);
  CheckNotches({{800, 1000, 0, 0, 0}, {1, 1001, 1000, 0, 1}, {1999, 3000, 2000, 0, 1}, {1, 3001, 3000, 1, 1}});
  CheckOut();
}

TEST_F(OvcoinSessionTest, IllegalPricesAndKindsAreRefused) {
  Boot();
  ASSERT_EQ(CheckIn(), 0);
  EXPECT_EQ(ov3_ovcoin_cmd(4, kPlay, 0), -16);
  EXPECT_TRUE(has_line("cmd_ov3_ovcoin_consume_with_price: 0: illegal price."));
  EXPECT_EQ(ov3_ovcoin_cmd(4, kPlay, 1001), -16);
  EXPECT_EQ(ov3_ovcoin_cmd(4, "/ovcoin/game/item", 100), -16);
  EXPECT_TRUE(has_line("different type (1 != 0)."));
  EXPECT_EQ(ov3_ovcoin_cmd(3, kPlay), -16);
  EXPECT_EQ(ov3_ovcoin_cmd(2, nullptr), -23);
  EXPECT_EQ(ov3_ovcoin_cmd(2, "/ovcoin/game/play2"), -16);  // slot 2 is closed
  EXPECT_EQ(Calls("ovcoin.consume").size(), 0u);
}

TEST_F(OvcoinSessionTest, AbortDrainsTheQueueAndResetsEverySlot) {
  Boot();
  EXPECT_EQ(ov3_ovcoin_cmd(25), 0);
  EXPECT_FALSE(has_line("ABORT complete."));
  ASSERT_EQ(CheckIn(), 0);
  peer_->Hold(true);
  ASSERT_EQ(ov3_ovcoin_cmd(2, kPlay), 0);
  ASSERT_EQ(ov3_ovcoin_cmd(2, kPlay), 0);
  ASSERT_TRUE(Eventually([&] { return Slot(1).stamped != 0; }));  // the first is on its way
  SetExtra(1, 70);
  EXPECT_EQ(ov3_ovcoin_cmd(24), 0);
  EXPECT_TRUE(has_line("cmd_ov3_ovcoin_abort: ABORT start."));
  EXPECT_EQ(ov3_ovcoin_cmd(25), 1);
  peer_->Hold(false);
  EXPECT_EQ(Settled(25, nullptr), 0);
  EXPECT_TRUE(has_line("ovcoin_thread: ABORT vsid 1."));
  EXPECT_TRUE(has_line("ABORT complete."));
  EXPECT_EQ(Calls("ovcoin.consume").size(), 1u);
  ovcoin_vslot slot = Slot(1);
  EXPECT_EQ(slot.state, OVCOIN_CLOSE);
  EXPECT_EQ(slot.extra, 70);
  EXPECT_EQ(ov3_ovcoin_cmd(5, "/opt/p1"), -22);
  EXPECT_EQ(ov3_ovcoin_cmd(6, kPlay), -22);
  EXPECT_EQ(Slot(0).operation_status, -22);
  EXPECT_EQ(ov3_ovcoin_cmd(25), 0);
}

TEST_F(OvcoinSessionTest, PlainHttpIsRefusedUnlessAllowed) {
  Boot({{"allow_plain", "0"}});
  EXPECT_EQ(CheckIn(), -16);
  EXPECT_TRUE(has_line("ovcoin_apply: vsid 1: ovcoin.checkin refused: e-money calls need https."));
  EXPECT_EQ(peer_->Requests().size(), 0u);
  EXPECT_EQ(Slot(1).state, OVCOIN_CLOSE);
}

std::string FolderText(const std::string &folder) {
  std::string all;
  for (auto &entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    all += entry.path().filename().string() + ":" + std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
  }
  return all;
}

// The secrets drawn afresh for every run, as long as their fields take:
// the card id 16 hexadecimal digits, the operator's passwords 16 letters
// and digits; every log line is searched.
TEST_F(OvcoinSessionTest, SecretsNeverReachTheLogAndNoFileChanges) {
  const char *const letters = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  const std::string card = "E004" + random_text("0123456789ABCDEF", 12);
  const std::string pass = random_pass_code();
  const std::string operator_pass = random_text(letters, 16), new_pass = random_text(letters, 16);
  Boot();
  std::string nvram = FolderText("nvram");
  ASSERT_EQ(ov3_ovcoin_checkin("/opt/p1", "E1", "C02", card.c_str(), pass.c_str()), 0);
  ASSERT_EQ(Settled(5, "/opt/p1"), 0);
  ASSERT_EQ(Consume(), 0);
  ASSERT_EQ(ov3_ovcoin_cmd(21, "/opt/p1", pass.c_str()), 0);
  CheckOut();
  std::unique_ptr<ovcoin_log, void (*)(void *)> log(ov3_ovcoin_log_create(), ov3_ovcoin_log_destroy);
  ASSERT_EQ(ov3_ovcoin_op_getlog("E1", operator_pass.c_str(), log.get()), 0);
  EXPECT_EQ(Settled(23, nullptr), 0);
  ASSERT_EQ(ov3_ovcoin_cmd(22, operator_pass.c_str(), new_pass.c_str()), 0);
  EXPECT_EQ(Settled(23, nullptr), 0);
  std::string text = logged();
  for (const std::string &secret : {card, std::string(kPeerSessid), operator_pass, new_pass})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  EXPECT_FALSE(log_holds_pass_code(text, pass)) << pass;
  EXPECT_TRUE(has_line("*" + card.substr(card.size() - 4)));
  EXPECT_TRUE(has_line("****"));
  EXPECT_EQ(FolderText("nvram"), nvram);
}

}  // namespace
}  // namespace ov3test
