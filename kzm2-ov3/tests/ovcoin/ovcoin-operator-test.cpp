// Operator operations and card logs on the operator slot: each a group of
// requests between a check-in and a check-out, its outcome in command 23.
#include <gtest/gtest.h>

#include <memory>

#include "ovcoin/ovcoin-fixture.h"

namespace ov3test {
namespace {

using LogPtr = std::unique_ptr<void, void (*)(void *)>;

// Adds two helpers to the client fixture: one waits for a group to end and gives its result, the
// other lists what the peer was asked, in order.
class OvcoinOperatorTest : public OvcoinClientTest {
 protected:
  // Command 23 once the group's check-out has been answered.
  int32_t GroupOutcome() {
    int32_t r = Settled(23, nullptr);
    Drained();
    return r;
  }
  // Gives the call names in the order of the peer's request list, so a test can compare a whole
  // group at once, including calls that should not be there.
  std::vector<std::string> Methods() {
    std::vector<std::string> out;
    for (const PeerRequest &r : peer_->Requests()) out.push_back(r.call);
    return out;
  }
};

// One call leads to eight requests: the operator check-in, six logs and the check-out.
TEST_F(OvcoinOperatorTest, OperatorLogsFillEveryPart) {
  Boot();
  LogPtr owner(ov3_ovcoin_log_create(), ov3_ovcoin_log_destroy);
  auto *log = static_cast<ovcoin_log *>(owner.get());
  ASSERT_EQ(ov3_ovcoin_op_getlog("E1", "OPPASS77", log), 0);
  EXPECT_EQ(GroupOutcome(), 0);
  std::vector<std::string> expected = {"ovcoin.opcheckin"};
  for (int i = 0; i < 6; ++i) expected.push_back("ovcoin.getlog");
  expected.push_back("ovcoin.opcheckout");
  EXPECT_EQ(Methods(), expected);
  std::vector<PeerRequest> logs = Calls("ovcoin.getlog");
  // The order matters: it is the order in which the logs are requested, and the indexes 4 and 5
  // below pick detail and lastmonths by it.
  const char *names[] = {"last7days", "last52weeks", "eachday", "eachhour", "detail", "lastmonths"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NE(logs[i].document.find(std::string(">") + names[i] + "<"), std::string::npos) << names[i];
    EXPECT_NE(logs[i].document.find(">0123456789ABCDEF<"), std::string::npos) << "target";
  }
  EXPECT_NE(logs[4].document.find(">20</perpage>"), std::string::npos) << logs[4].document;
  EXPECT_NE(logs[5].document.find(">2</perpage>"), std::string::npos) << logs[5].document;
  EXPECT_EQ(log->last7days.today, 1);
  // The peer's values rise in steps of ten, so the last index proves the full length: 7 values end
  // in 70, 52 in 520 and 24 in 240.
  EXPECT_EQ(log->last7days.items[6], 70);
  EXPECT_EQ(log->last52weeks.items[51], 520);
  EXPECT_EQ(log->eachhour.items[23], 240);
  EXPECT_EQ(log->detail.count, 3);
  EXPECT_EQ(log->lastmonths.count, 2);
  EXPECT_EQ(log->lastmonths.entries[0].n, 17);
  // The newest month has 17 values, so index 17 is the first one padded.
  EXPECT_EQ(log->lastmonths.entries[0].items[17], -1);
  EXPECT_EQ(log->lastmonths.entries[1].items[29], 300);
  EXPECT_EQ(Slot(0).state, OVCOIN_CLOSE);
}

TEST_F(OvcoinOperatorTest, AWrongOperatorPasswordLeavesTheRecordUntouched) {
  Boot();
  // Each pair is the peer's status for the check-in and the outcome expected from command 23.
  // Three statuses share -6, while 128 and 99 have outcomes of their own.
  const std::pair<int, int32_t> cases[] = {{12, -6}, {15, -6}, {116, -6}, {128, -17}, {99, -16}};
  for (auto &c : cases) {
    peer_->Script("ovcoin.opcheckin", OvcoinReply("", c.first));
    LogPtr owner(ov3_ovcoin_log_create(), ov3_ovcoin_log_destroy);
    // A second new record serves as the reference, because a new record is not all zero: its
    // detail capacity is 20.
    LogPtr fresh(ov3_ovcoin_log_create(), ov3_ovcoin_log_destroy);
    // The start succeeds even with a wrong password. The refusal shows up later, in the group's
    // outcome.
    ASSERT_EQ(ov3_ovcoin_op_getlog("E1", "WRONG", static_cast<ovcoin_log *>(owner.get())), 0);
    EXPECT_EQ(GroupOutcome(), c.second) << c.first;
    EXPECT_EQ(std::memcmp(owner.get(), fresh.get(), sizeof(ovcoin_log)), 0) << c.first;
  }
  // Counted over the five cases together: a refused check-in ends the group, with no log requested
  // and no check-out sent.
  EXPECT_EQ(Calls("ovcoin.getlog").size(), 0u);
  EXPECT_EQ(Calls("ovcoin.opcheckout").size(), 0u);
}

TEST_F(OvcoinOperatorTest, AFailedLogSkipsTheOthersButChecksOut) {
  Boot();
  // The same reply serves each log request. It lacks just the last52weeks node, so the first log
  // succeeds and the second fails.
  peer_->Script("ovcoin.getlog", OvcoinReply(OvcoinWithout(OvcoinFields("getlog"), "last52weeks")));
  LogPtr owner(ov3_ovcoin_log_create(), ov3_ovcoin_log_destroy);
  auto *log = static_cast<ovcoin_log *>(owner.get());
  ASSERT_EQ(ov3_ovcoin_op_getlog("E1", "OPPASS77", log), 0);
  int32_t status = 1;
  ASSERT_TRUE(Eventually([&] {
    // The test clock has to be moved by hand, 250 ms a turn, or the waits between the repeated
    // requests would not end.
    g_ovcoin_now += 250;
    return (status = ov3_ovcoin_cmd(23)) != 1;
  }));
  EXPECT_EQ(status, -16);
  Drained();
  EXPECT_EQ(Calls("ovcoin.getlog").size(), 1u + 4u);  // last7days, then last52weeks four times
  EXPECT_EQ(Calls("ovcoin.opcheckout").size(), 1u);
  // What arrived before the failure is kept, while the parts after it stay as they were created.
  EXPECT_EQ(log->last7days.today, 1);
  EXPECT_EQ(log->eachday.items[0], 0);
}

TEST_F(OvcoinOperatorTest, ACardLogKeepsTheCheckInBalance) {
  Boot();
  LogPtr owner(ov3_ovcoin_log_create2(), ov3_ovcoin_log_destroy);
  auto *card = static_cast<ovcoin_log_detail *>(owner.get());
  ASSERT_EQ(ov3_ovcoin_getlog("E1", "C02", "E004010012345678", "9876", card), 0);
  EXPECT_EQ(GroupOutcome(), 0);
  std::vector<std::string> expected = {"ovcoin.checkin", "ovcoin.getlog", "ovcoin.checkout"};
  EXPECT_EQ(Methods(), expected);
  EXPECT_EQ(card->balance, kPeerBalance);
  EXPECT_EQ(card->count, 3);
  std::string sent = Calls("ovcoin.getlog")[0].document;
  EXPECT_NE(sent.find(">1</sesstype>"), std::string::npos) << sent;
  EXPECT_NE(sent.find(">20</perpage>"), std::string::npos) << sent;
  // After the check-out the slot is closed and no longer holds the card's id.
  EXPECT_EQ(Slot(0).state, OVCOIN_CLOSE);
  EXPECT_STREQ(Slot(0).cardid, "");
}

TEST_F(OvcoinOperatorTest, PasswordChangeRunsBetweenOperatorCheckInAndOut) {
  Boot();
  // The return value of 0 means that the group has started, not that the password has changed.
  ASSERT_EQ(ov3_ovcoin_cmd(22, "OLDPASS1", "NEWPASS2"), 0);
  // One group at a time on the operator slot.
  EXPECT_EQ(ov3_ovcoin_cmd(22, "OLDPASS1", "NEWPASS2"), -16);
  EXPECT_TRUE(has_line("cmd_ov3_ovcoin_opchpass: can't exec in this state"));
  EXPECT_EQ(GroupOutcome(), 0);
  std::vector<std::string> expected = {"ovcoin.opcheckin", "ovcoin.opchpass", "ovcoin.opcheckout"};
  EXPECT_EQ(Methods(), expected);
  std::string sent = Calls("ovcoin.opchpass")[0].document;
  EXPECT_NE(sent.find(">OLDPASS1<"), std::string::npos);
  EXPECT_NE(sent.find(">NEWPASS2<"), std::string::npos);
  // Neither password stays in the slot once the group is over.
  EXPECT_STREQ(Slot(0).passwd, "");
  EXPECT_STREQ(Slot(0).newpasswd, "");

  peer_->Script("ovcoin.opchpass", OvcoinReply("", 12));
  ASSERT_EQ(ov3_ovcoin_cmd(22, "OLDPASS1", "NEWPASS2"), 0);
  EXPECT_EQ(GroupOutcome(), -6);
  // One check-out from each group so far, so the failed change was followed by a check-out too.
  EXPECT_EQ(Calls("ovcoin.opcheckout").size(), 2u);
  // A missing password is refused at the call itself, with -23, and not through command 23.
  EXPECT_EQ(ov3_ovcoin_cmd(22, nullptr, "NEWPASS2"), -23);
}

}  // namespace
}  // namespace ov3test
