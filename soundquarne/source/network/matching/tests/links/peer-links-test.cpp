// The peer links of up to five cabinets on the in-memory shop network:
// delivery and relay by destination, the checks a received packet
// passes, the accept limit, the connect retries and the keep-alive.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "p2p-tcp-system.h"
#include "p2p-udp-system.h"
#include "switch-transport.h"

namespace peer_test {

using switch_net::SwitchTransport;

const uint64_t kKey = 0x7f000002u;

struct Cabinet {
  Cabinet(switch_net::Switch *net, uint32_t address) : transport(net, address) {
    tcp.Init();
    udp.Init();
    tcp.SetPeerLostHandler([this](int32_t position) { lost.push_back(position); });
  }
  void Step() {
    udp.Update();
    tcp.Update();
  }
  SwitchTransport transport;
  CRecvDataManager store;
  CP2PTcpSystem tcp{&transport, &store};
  CP2PUdpSystem udp{&transport, &store};
  std::vector<int32_t> lost;
};

class PeerLinksTest : public ::testing::Test {
 protected:
  Cabinet &Add() {
    cabinets_.push_back(std::make_unique<Cabinet>(&net_, 0x7f000002u + (uint32_t)cabinets_.size()));
    return *cabinets_.back();
  }
  void Step(int32_t frames = 1) {
    for (int32_t f = 0; f < frames; ++f)
      for (auto &cabinet : cabinets_) cabinet->Step();
  }
  // The host at position 0 and guests 1..count-1, each accepted in turn,
  // with their UDP endpoints known to each other as the records carry them.
  void Link(int32_t count) {
    Cabinet &host = Add();
    ASSERT_TRUE(host.tcp.Listen(0));
    host.tcp.SetOwnPosition(0);
    ASSERT_EQ(host.udp.Open(kKeyLocal, kKey, 0, 0), 0);
    for (int32_t position = 1; position < count; ++position) {
      Cabinet &guest = Add();
      guest.tcp.SetOwnPosition(position);
      host.tcp.Start(kKeyLocal, true, kKey, 0, 0);
      guest.tcp.Start(kKeyLocal, false, kKey, 0x7f000002u, host.tcp.GetListenPort());
      Step(4);
      ASSERT_EQ(host.tcp.GetPeersSinceStart(), 1) << position;
      ASSERT_EQ(guest.tcp.GetStatus(), kTcpLinked) << position;
      ASSERT_EQ(guest.udp.Open(kKeyLocal, kKey, position, position), 0);
    }
    int32_t present[kPeerPositions] = {0, 5, 5, 5};
    for (int32_t p = 0; p < count; ++p) present[p] = p;
    for (int32_t p = 0; p < count; ++p) {
      for (int32_t q = 0; q < count; ++q)
        cabinets_[p]->udp.SetPeer(q, NetEndpoint{cabinets_[q]->transport.Address(), cabinets_[q]->transport.UdpPort()});
      if (p > 0) cabinets_[p]->tcp.SetPositionMap(present);
    }
  }
  // The items of the type each cabinet holds.
  std::vector<int32_t> Counts(int32_t type) {
    std::vector<int32_t> counts;
    for (auto &cabinet : cabinets_) counts.push_back(cabinet->store.Count(type));
    return counts;
  }

  switch_net::Switch net_;
  std::vector<std::unique_ptr<Cabinet>> cabinets_;
};

// A message from a guest by destination, over TCP (type 13) and UDP
// (type 16): who ends up holding it once the host has relayed, each
// holder with the guest as its sender.
TEST_F(PeerLinksTest, AGuestsMessageReachesItsDestinationsOnceThroughTheHost) {
  Link(4);
  struct Case {
    int32_t type, destination;
    std::vector<int32_t> counts;
  } cases[] = {
      {kPeerLobby, kToAll, {1, 0, 1, 1}}, {kPeerLobby, kToHost, {1, 0, 0, 0}}, {kPeerLobby, 3, {0, 0, 0, 1}},
      {16, kToAll, {1, 0, 1, 1}},         {16, kToHost, {1, 0, 0, 0}},         {16, 2, {0, 0, 1, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " to " << c.destination);
    uint8_t item[144] = {1};
    bool sent = c.type < kPeerFirstUdpType ? cabinets_[1]->tcp.Send(c.type, item, c.destination)
                                           : cabinets_[1]->udp.Send(c.type, item, c.destination);
    ASSERT_TRUE(sent);
    Step(3);
    EXPECT_EQ(Counts(c.type), c.counts);
    for (auto &cabinet : cabinets_) {
      int32_t sender = -1;
      if (cabinet->store.Pop(c.type, item, &sender)) {
        EXPECT_EQ(sender, 1);
      }
      cabinet->store.ClearList(c.type);
    }
  }
}

TEST_F(PeerLinksTest, TheHostsMessageToAllReachesEveryGuest) {
  Link(3);
  uint8_t item[5] = {9};
  ASSERT_TRUE(cabinets_[0]->tcp.Send(kPeerLobby, item, kToAll));
  ASSERT_TRUE(cabinets_[0]->udp.Send(14, item, kToAll));
  Step();
  EXPECT_EQ(Counts(kPeerLobby), (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(Counts(14), (std::vector<int32_t>{0, 1, 1}));
}

// Packets the host's link or endpoint does not vouch for: neither
// delivered nor relayed, and counted by reason.
TEST_F(PeerLinksTest, PacketsTheLinkDoesNotVouchForAreDroppedAndCounted) {
  Link(3);
  Cabinet &host = *cabinets_[0];
  struct Case {
    const char *name;
    PeerHeader header;
    int32_t extraBytes;
    DropReason reason;
  } cases[] = {
      {"another member's position", {kKey, kPeerLobby, 2, kToAll}, 0, kDropSender},
      {"a position outside 0..3", {kKey, kPeerLobby, 7, kToAll}, 0, kDropSender},
      {"another session key", {kKey + 1, kPeerLobby, 1, kToAll}, 0, kDropKey},
      {"one byte more than the type", {kKey, kPeerLobby, 1, kToAll}, 1, kDropSize},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t packet[kPeerTcpBuffer] = {};
    uint8_t item[144] = {};
    int32_t size = BuildPeerPacket(packet, c.header, item) + c.extraBytes;
    host.tcp.ReceivePacket(0, packet, size);  // the link of position 1
    EXPECT_EQ(host.tcp.Drops().Get(c.reason), 1);
    host.tcp.Drops().Clear();
  }
  Step(2);
  EXPECT_EQ(Counts(kPeerLobby), (std::vector<int32_t>{0, 0, 0}));
}

// A third cabinet on the network claims position 1 in datagrams with the
// session key: the host drops them, the guests never see them.
TEST_F(PeerLinksTest, ADatagramClaimingAMembersPositionFromAnotherEndpointIsDropped) {
  Link(3);
  SwitchTransport spoofer(&net_, 0x7f000009u);
  ASSERT_EQ(spoofer.UdpOpen(0, nullptr), 0);
  uint8_t packet[kPeerUdpBuffer];
  uint8_t item[36] = {};
  int32_t size = BuildPeerPacket(packet, PeerHeader{kKey, 16, 1, kToAll}, item);
  spoofer.UdpSend(packet, size, cabinets_[0]->transport.Address(), cabinets_[0]->transport.UdpPort());
  spoofer.UdpSend(packet, size, cabinets_[2]->transport.Address(), cabinets_[2]->transport.UdpPort());
  Step(2);
  EXPECT_EQ(Counts(16), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(cabinets_[0]->udp.Drops().Get(kDropSender), 1);
  EXPECT_EQ(cabinets_[2]->udp.Drops().Get(kDropSender), 1);
}

TEST_F(PeerLinksTest, AFourthPeerIsNotAccepted) {
  Link(4);
  Cabinet &fourth = Add();
  fourth.tcp.SetOwnPosition(3);
  fourth.tcp.Start(kKeyLocal, false, kKey, 0x7f000002u, cabinets_[0]->tcp.GetListenPort());
  cabinets_[0]->tcp.Start(kKeyLocal, true, kKey, 0, 0);
  Step(10);
  EXPECT_EQ(cabinets_[0]->tcp.GetStatus(), kTcpStartFailed);
  uint8_t item[5] = {};
  fourth.tcp.Send(kPeerLobby, item, kToHost);
  Step(3);
  EXPECT_EQ(cabinets_[0]->store.Count(kPeerLobby), 0);
}

TEST_F(PeerLinksTest, AClientSendsNothingBeforeItIsLinked) {
  Cabinet &guest = Add();
  uint8_t item[2] = {};
  EXPECT_FALSE(guest.tcp.Send(kPeerLobby, item, kToHost));
  guest.tcp.SetOwnPosition(1);
  guest.tcp.Start(kKeyLocal, false, kKey, 0x7f000009u, 5700);
  EXPECT_EQ(guest.tcp.GetStatus(), kTcpStarting);
  EXPECT_FALSE(guest.tcp.Send(kPeerLobby, item, kToHost));
  EXPECT_FALSE(guest.udp.Send(14, item, kToHost));
}

// Every wait follows four frames of the connect steps; the fourth failure
// gives up.
TEST_F(PeerLinksTest, AFailedConnectIsRetriedAfter60And90And120Frames) {
  Cabinet &guest = Add();
  guest.tcp.Start(kKeyLocal, false, kKey, 0x7f000009u, 5700);
  std::vector<int32_t> requestFrames = {0};
  int32_t frame = 0;
  while (guest.tcp.GetStatus() == kTcpStarting && frame < 1000) {
    int32_t before = guest.transport.connectRequests;
    guest.Step();
    ++frame;
    if (guest.transport.connectRequests != before) requestFrames.push_back(frame);
  }
  EXPECT_EQ(requestFrames, (std::vector<int32_t>{0, 4 + 60, 64 + 4 + 90, 158 + 4 + 120}));
  EXPECT_EQ(guest.tcp.GetStatus(), kTcpGaveUp);
  EXPECT_EQ(frame, 282 + 3);
}

// The guest stops running; the host closes its link once the guest's
// keep-alive has run out and reports the position lost.
TEST_F(PeerLinksTest, AKeepAliveThatRunsOutClosesTheLink) {
  Link(2);
  Cabinet &host = *cabinets_[0];
  Step(1200);  // keep-alives answered
  EXPECT_TRUE(host.lost.empty());
  int32_t frames = 0;
  while (host.lost.empty() && frames < 6000) {
    host.Step();
    ++frames;
  }
  EXPECT_EQ(host.lost, std::vector<int32_t>{1});
  EXPECT_GT(frames, kKeepAliveFrames - 600);
  EXPECT_LE(frames, kKeepAliveFrames);
  EXPECT_FALSE(host.tcp.HasAnyLink());
  EXPECT_EQ(host.tcp.GetKeepAliveCount(1), -1);
}

TEST_F(PeerLinksTest, AClosedLinkIsReportedOnTheOtherSide) {
  Link(3);
  cabinets_[2]->tcp.ClosePosition(0);
  Step(2);
  EXPECT_EQ(cabinets_[0]->lost, std::vector<int32_t>{2});
  EXPECT_EQ(cabinets_[2]->lost, std::vector<int32_t>{0});
  EXPECT_TRUE(cabinets_[0]->tcp.HasAnyLink());
}

TEST(RecvDataTest, ItemsOfOneTypePopInOrderAndAnEmptyListLeavesTheBufferAlone) {
  CRecvDataManager store;
  for (uint8_t n = 1; n <= 3; ++n) {
    uint8_t item[2] = {n, 0};
    ASSERT_TRUE(store.Push(kPeerKeepAlive, item));
  }
  uint8_t out[2] = {};
  for (uint8_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(store.Pop(kPeerKeepAlive, out));
    EXPECT_EQ(out[0], n);
  }
  out[0] = 0xee;
  EXPECT_FALSE(store.Pop(kPeerKeepAlive, out));
  EXPECT_EQ(out[0], 0xee);
}

TEST(RecvDataTest, ATypeOutside0To17IsRefused) {
  CRecvDataManager store;
  uint8_t item[160] = {};
  for (int32_t type : {-1, 18, 255}) {
    EXPECT_FALSE(store.Push(type, item)) << type;
    store.ClearList(type);
    EXPECT_FALSE(store.Pop(type, item)) << type;
  }
  EXPECT_TRUE(store.Push(17, item));
  EXPECT_EQ(store.Count(17), 1);
}

}  // namespace peer_test
