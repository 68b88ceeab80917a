// The host election among cabinets of one program, frame by frame: each
// frame every cabinet runs its discovery step in turn, so that what one
// sends the others hear on their next step.
#include <memory>

#include "gamehelper-extend.h"
#include "lan-fixture.h"
#include "matching-system.h"

namespace election_test {

using lan_test::LanTest;
using lan_test::Loopback;

const int32_t kElectionFrames = 135;
const int32_t kGroup = 7;

class LanElectionTest : public LanTest {
 protected:
  // Cabinets on 127.0.0.2 up, searching in the group.
  void Start(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      cabinets_.push_back(std::make_unique<CMatchingSystem>(Settings(2 + i, count)));
      ASSERT_TRUE(cabinets_.back()->LanDiscoveryStart(kGroup, (uint16_t)(6000 + i)));
    }
  }
  void Step(int32_t frames = 1) {
    for (int32_t f = 0; f < frames; ++f)
      for (auto &cabinet : cabinets_) cabinet->LanDiscoveryUpdate();
  }
  // A bare socket that speaks the discovery packets from its own address,
  // counting the host replies it hears.
  std::unique_ptr<LanComm> Probe(int32_t host) {
    auto probe = std::make_unique<LanComm>();
    EXPECT_TRUE(probe->Init(Settings(host, 0)));
    probe->SetProductId("JRM");
    probe->RegisterHandler(2, [this](const LanEndpoint &, const uint8_t *, int32_t) { ++replies_; });
    return probe;
  }
  static uint8_t Version() { return (uint8_t)GetMatchingVersion(); }

  std::vector<std::unique_ptr<CMatchingSystem>> cabinets_;
  int32_t replies_ = 0;
};

TEST_F(LanElectionTest, TheLowerEndpointHostsAndTheOtherJoinsIt) {
  Start(2);
  Step(kElectionFrames);
  EXPECT_EQ(cabinets_[0]->LanDiscoveryPoll(), kSearchPending);
  Step();
  EXPECT_EQ(cabinets_[0]->LanDiscoveryPoll(), kSearchHost);
  EXPECT_EQ(cabinets_[0]->GetSessionKey(), 0x7f000002u);
  EXPECT_EQ(cabinets_[1]->LanDiscoveryPoll(), kSearchPending);
  // The host answers the guest's next announcement.
  Step(60);
  ASSERT_EQ(cabinets_[1]->LanDiscoveryPoll(), kSearchGuest);
  EXPECT_EQ(cabinets_[1]->GetSessionKey(), 0x7f000002u);
  EXPECT_EQ(cabinets_[1]->GetPeer().address, 0x7f000002u);
  EXPECT_EQ(cabinets_[1]->GetPeerValue(), 6000);
  EXPECT_EQ(cabinets_[0]->GetPeerValue(), 6001);
}

TEST_F(LanElectionTest, FourCabinetsElectOneHost) {
  Start(4);
  Step(kElectionFrames + 1 + 60);
  EXPECT_EQ(cabinets_[0]->LanDiscoveryPoll(), kSearchHost);
  for (int32_t i = 1; i < 4; ++i) {
    ASSERT_EQ(cabinets_[i]->LanDiscoveryPoll(), kSearchGuest) << i;
    EXPECT_EQ(cabinets_[i]->GetSessionKey(), 0x7f000002u);
  }
}

// A searching cabinet restarts its countdown on each announcement of a
// lower one, so it hosts only 135 frames after it last heard one.
TEST_F(LanElectionTest, HearingALowerCabinetRestartsTheCountdown) {
  CMatchingSystem lower(Settings(2, 2));
  ASSERT_TRUE(lower.LanDiscoveryStart(kGroup, 6000));
  cabinets_.push_back(std::make_unique<CMatchingSystem>(Settings(3, 2)));
  ASSERT_TRUE(cabinets_[0]->LanDiscoveryStart(kGroup, 6001));
  Step(100);
  lower.LanDiscoveryUpdate();  // its first announcement
  Step(kElectionFrames);
  EXPECT_EQ(cabinets_[0]->LanDiscoveryPoll(), kSearchPending);
  Step();
  EXPECT_EQ(cabinets_[0]->LanDiscoveryPoll(), kSearchHost);
}

TEST_F(LanElectionTest, AnOtherGroupIsNeverAnswered) {
  for (int32_t i = 0; i < 2; ++i) {
    cabinets_.push_back(std::make_unique<CMatchingSystem>(Settings(2 + i, 2)));
    ASSERT_TRUE(cabinets_[i]->LanDiscoveryStart(kGroup + i, (uint16_t)(6000 + i)));
  }
  Step(3 * kElectionFrames);
  EXPECT_EQ(cabinets_[0]->LanDiscoveryPoll(), kSearchHost);
  EXPECT_EQ(cabinets_[1]->LanDiscoveryPoll(), kSearchHost);
  EXPECT_EQ(cabinets_[0]->GetPeerValue(), 0);
}

TEST_F(LanElectionTest, AGroupOutside0To255DoesNotStart) {
  CMatchingSystem cabinet(Settings(2, 1));
  EXPECT_FALSE(cabinet.LanDiscoveryStart(256, 1));
  EXPECT_FALSE(cabinet.LanDiscoveryStart(-1, 1));
  EXPECT_EQ(cabinet.LanDiscoveryPoll(), kSearchFailed);
}

// Announcements to a host from a probe: only a 5-byte announcement of the
// same version and group, from another endpoint, is answered.
TEST_F(LanElectionTest, AHostAnswersOnlyWellFormedAnnouncementsOfItsMatch) {
  Start(1);
  Step(kElectionFrames + 1);
  ASSERT_EQ(cabinets_[0]->LanDiscoveryPoll(), kSearchHost);
  auto probe = Probe(9);
  const LanEndpoint host = Endpoint(2);
  struct Case {
    const char *name;
    std::vector<uint8_t> payload;
    int32_t replies;
  } cases[] = {
      {"well formed", {0, Version(), kGroup, 0x17, 0x70}, 1},
      {"4 bytes", {0, Version(), kGroup, 0x17}, 0},
      {"6 bytes", {0, Version(), kGroup, 0x17, 0x70, 0}, 0},
      {"another version", {0, (uint8_t)(Version() + 1), kGroup, 0x17, 0x70}, 0},
      {"another group", {0, Version(), kGroup + 1, 0x17, 0x70}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    replies_ = 0;
    probe->SendTo(host, 1, c.payload.data(), (int32_t)c.payload.size());
    Step();
    probe->Receive();
    EXPECT_EQ(replies_, c.replies);
  }
  EXPECT_EQ(cabinets_[0]->GetPeerValue(), 0x1770);
}

TEST_F(LanElectionTest, APacketFromTheOwnEndpointIsIgnored) {
  Start(1);
  Step(kElectionFrames + 1);
  const uint8_t announce[5] = {0, Version(), kGroup, 0, 1};
  cabinets_[0]->OnLanAnnounce(Endpoint(2), announce, 5);
  EXPECT_EQ(cabinets_[0]->GetPeerValue(), 0);
  const uint8_t reply[4] = {Version(), kGroup, 0, 1};
  CMatchingSystem searching(Settings(3, 0));
  ASSERT_TRUE(searching.LanDiscoveryStart(kGroup, 1));
  searching.OnLanHostReply(Endpoint(3), reply, 4);
  EXPECT_EQ(searching.LanDiscoveryPoll(), kSearchPending);
}

// Host replies to a searching cabinet on 127.0.0.5 from probes.
TEST_F(LanElectionTest, AGuestKeepsTheLowestHostThatAnswered) {
  CMatchingSystem guest(Settings(5, 0));
  ASSERT_TRUE(guest.LanDiscoveryStart(kGroup, 1));
  auto lower = Probe(2), higher = Probe(3);
  const uint8_t reply[4] = {Version(), kGroup, 0x10, 0x00};
  const uint8_t longReply[5] = {Version(), kGroup, 0x10, 0x00, 0};
  higher->SendTo(Endpoint(5), 2, longReply, 5);
  guest.LanDiscoveryUpdate();
  EXPECT_EQ(guest.LanDiscoveryPoll(), kSearchPending);
  lower->SendTo(Endpoint(5), 2, reply, 4);
  higher->SendTo(Endpoint(5), 2, reply, 4);
  guest.LanDiscoveryUpdate();
  ASSERT_EQ(guest.LanDiscoveryPoll(), kSearchGuest);
  EXPECT_EQ(guest.GetSessionKey(), 0x7f000002u);
  EXPECT_EQ(guest.GetPeer().port, 0x1000);
}

}  // namespace election_test
