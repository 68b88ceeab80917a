// The stand-in's receive path: a datagram is taken only from a member's
// port, with the version, that member's position, its kind's size and, for
// the status kinds, the right sender; a repeated reliable datagram is
// acknowledged again but taken once.
#include <vector>

#include "match-fixture.h"

namespace {

using match_test::MatchTest;

// Hands hand-built datagrams to the network object's Receive, or lets linked cabinets exchange
// real ones, and judges the outcome by the receive lists' counts and the sent and dropped
// counters. Link has to run first, because it provides the peers whose ports identify the senders.
// Network time moves when a test calls Update or Pump, so a peer that is not updated stands for
// one that reads nothing. Tests that put items into this cabinet's receive lists clear them before
// they end.
class match_Standin : public MatchTest {};

// The header takes 8 bytes: version, kind, position, flags and a little-endian sequence. The
// payload is zero except in a full-size status record, which also names its position, so that
// header and record agree by default.
std::vector<uint8_t> Datagram(uint8_t kind, uint8_t position, size_t payload, uint8_t flags = 0,
                              uint32_t sequence = 1) {
  std::vector<uint8_t> d(8 + payload, 0);
  d[0] = 1;
  d[1] = kind;
  d[2] = position;
  d[3] = flags;
  PutLe32(d.data() + 4, sequence);
  if (payload == kMatchStatusBytes) d[8 + kMatchStatusPositionOffset] = position;
  return d;
}

TEST_F(match_Standin, OnlyWellFormedItemsOfMembersAreTaken) {
  Link(0, 3);
  uint16_t member1 = peers_[1]->net.GetPort(), member2 = peers_[2]->net.GetPort();
  std::vector<uint8_t> wrongVersion = Datagram(16, 1, kMatchStatusBytes);
  wrongVersion[0] = 2;
  // The header says member 1 but the record inside says 2; agreement between port and header is
  // not enough.
  std::vector<uint8_t> otherPosition = Datagram(16, 1, kMatchStatusBytes);
  otherPosition[8 + kMatchStatusPositionOffset] = 2;
  // The host item is refused because member 1 sends it while this cabinet holds position 0. The
  // last row is only 4 bytes, half a header, yet its version byte is the valid 1, so its length
  // has to rule it out.
  struct Row {
    const char *what;
    std::vector<uint8_t> datagram;
    uint16_t port;
    int32_t kind;
    bool taken;
  } rows[] = {
      {"status of member 1", Datagram(16, 1, kMatchStatusBytes), member1, 16, true},
      {"kept status of member 2", Datagram(11, 2, kMatchStatusBytes), member2, 11, true},
      {"unknown port", Datagram(16, 1, kMatchStatusBytes), 1, 16, false},
      {"position of another member", Datagram(16, 2, kMatchStatusBytes), member1, 16, false},
      {"record naming another member", otherPosition, member1, 16, false},
      {"short status", Datagram(16, 1, kMatchStatusBytes - 1), member1, 16, false},
      {"host item from a member", Datagram(17, 1, kMatchHostItemBytes), member1, 17, false},
      {"wrong version", wrongVersion, member1, 16, false},
      {"kind beyond the lists", Datagram(40, 1, 0), member1, 16, false},
      {"header only", std::vector<uint8_t>(4, 1), member1, 16, false},
  };
  for (const Row &row : rows) {
    // Accepted items stay in their lists between rows, so counts are compared with those just
    // before. Each refusal must also raise the dropped count by exactly one.
    int32_t dropped = net_->GetDroppedCount(), before = GetRecvDataManager()->Count(row.kind);
    net_->Receive(row.datagram.data(), row.datagram.size(), htonl(INADDR_LOOPBACK), row.port);
    EXPECT_EQ(GetRecvDataManager()->Count(row.kind), before + (row.taken ? 1 : 0)) << row.what;
    EXPECT_EQ(net_->GetDroppedCount(), dropped + (row.taken ? 0 : 1)) << row.what;
  }
  for (int32_t kind : {11, 16}) GetRecvDataManager()->ClearList(kind);
}

TEST_F(match_Standin, RepeatedReliableItemIsTakenOnce) {
  // This cabinet is the guest here, so a host item from position 0 is acceptable. All three copies
  // carry sequence 7, which is what marks them as repeats.
  Link(1, 2);
  std::vector<uint8_t> d = Datagram(12, 0, kMatchHostItemBytes, 1, 7);
  for (int i = 0; i < 3; ++i) net_->Receive(d.data(), d.size(), htonl(INADDR_LOOPBACK), peers_[0]->net.GetPort());
  EXPECT_EQ(GetRecvDataManager()->Count(12), 1);
  GetRecvDataManager()->ClearList(12);
}

TEST_F(match_Standin, SendAlwaysRepeatsUntilAcknowledged) {
  Link(0, 2);
  net_->StartOnlineMatching(Entry(), 1, 45, false);
  uint8_t item[kMatchHostItemBytes] = {};
  ASSERT_TRUE(net_->SendAlways(12, item));
  int32_t sent = net_->GetSentCount();
  for (int i = 0; i < 30; ++i) net_->Update();  // the peer reads nothing: resent
  EXPECT_GT(net_->GetSentCount(), sent + 1);
  peers_[1]->net.Update();  // takes it once, acknowledges every copy
  EXPECT_EQ(peers_[1]->store.Count(12), 1);
  // This update takes in the acknowledgement before the new baseline is read; otherwise resends
  // could still be counted after it.
  net_->Update();
  sent = net_->GetSentCount();
  for (int i = 0; i < 30; ++i) net_->Update();
  EXPECT_LE(net_->GetSentCount(), sent + 2);  // keep-alives only
}

TEST_F(match_Standin, IdleBeforeTheMatchLosesNoMember) {
  Link(0, 2);
  // The peer is silent for 600 updates, but online matching has not started, so its status must
  // stay 1.
  for (int i = 0; i < 600; ++i) net_->Update();
  EXPECT_EQ(net_->GetPeerStatus(1), 1);
  peers_[1]->net.StartOnlineMatching(Entry(), 1, 45, false);
  net_->StartOnlineMatching(Entry(), 1, 45, false);
  Pump();
  EXPECT_TRUE(net_->GetOnlineMatchingInfo().HasEntry(1));
  EXPECT_TRUE(peers_[1]->net.GetOnlineMatchingInfo().HasEntry(0));
}

TEST_F(match_Standin, RecordsRoundTripFieldByField) {
  MatchStatusRecord r;
  r.sequence = 0xfffffffeu;
  r.playTick = -1;
  r.score = 9999999;
  r.normalGauge = 10000;
  r.hardGauge = 1;
  r.position = 3;
  r.choice = 4;
  r.flags = 0x7f;
  uint8_t bytes[kMatchStatusBytes];
  PackMatchStatus(r, bytes);
  // The raw bytes pin the layout: a round trip alone would still pass if packing and reading
  // shared the same wrong offset or byte order.
  EXPECT_EQ(bytes[0], 0xfe);
  EXPECT_EQ(bytes[7], 0xff);
  EXPECT_EQ(bytes[20], 3);
  MatchStatusRecord back = ReadMatchStatus(bytes);
  EXPECT_EQ(back.sequence, r.sequence);
  EXPECT_EQ(back.playTick, -1);
  EXPECT_EQ(back.score, r.score);
  EXPECT_EQ(back.normalGauge, 10000);
  EXPECT_EQ(back.flags, 0x7f);
}

}  // namespace
