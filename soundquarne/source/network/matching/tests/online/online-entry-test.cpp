// The online entry through the request machine and the loopback game
// server, with the credit library giving the cabinet's network property:
// who hosts and whom a guest links to, by what the server lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "kzm-net.h"
#include "network-loopback.h"
#include "matching-system.h"
#include "net/net.h"
#include "network-system.h"
#include "pair-shop.h"
#include "switch-transport.h"
#include "wbq-host.h"

namespace online_test {

using Loopback = network_testing::LoopbackGameServer;
Loopback *g_loop;

class LoopbackEnvironment : public testing::Environment {
 public:
  void SetUp() override { g_loop = new Loopback("online-token", "online-secret-0123456789"); }
  void TearDown() override { delete g_loop; }
};

testing::Environment *const g_environment = testing::AddGlobalTestEnvironment(new LoopbackEnvironment);

const unsigned kOwn = 0x0a000105u;      // 10.0.1.5
const unsigned kGateway = 0xc0a80101u;  // 192.168.1.1

class OnlineEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_loop->linked) << "the simulated board did not connect";
    g_loop->StartMachine();
    StartCredit(0);
  }
  void TearDown() override {
    OvmServ::Shutdown();
    wbq_term();
  }
  void StartCredit(unsigned failCalls, unsigned short ownPort = 5710) {
    wbq_term();
    std::string folder = g_loop->folder.file("wbq");
    std::filesystem::create_directories(folder);
    wbq_host_config config = {};
    config.folder = folder.c_str();
    config.fail_calls = failCalls;
    config.net_address[0] = kOwn;
    config.net_address[1] = kGateway;
    config.net_mask = 0xffff0000u;
    config.net_ports[0] = ownPort;
    config.net_ports[1] = 5800;
    config.log = [](const char *) {};
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
    wbq_reget_net_property();
  }
  // An answer listing cabinets, each {second address, own address, port}.
  static MatchingAnswer Listed(uint32_t entryId, const std::vector<MatchingPeer> &cabinets) {
    MatchingAnswer answer{};
    answer.entry_id = entryId;
    for (const MatchingPeer &cabinet : cabinets) answer.peers[answer.count++] = cabinet;
    return answer;
  }
  // Polls the entry frame by frame until it has an outcome.
  int32_t Poll(CMatchingSystem *matching) {
    int32_t outcome = kSearchPending;
    mirt_test::WaitFor([&] {
      OvmServ::Update();
      outcome = matching->OnlineEntryPoll();
      return outcome != kSearchPending;
    });
    return outcome;
  }
};

// The request machine answers the entry in place with an empty list.
TEST_F(OnlineEntryTest, WithNobodyListedTheCabinetHostsUnlessItOnlyJoins) {
  for (int32_t kind : {kEntryAny, kEntryHostOnly, kEntryJoinOnly}) {
    SCOPED_TRACE(kind);
    CMatchingSystem matching;
    ASSERT_TRUE(matching.OnlineEntryStart(kind, GetNetEndpoint(0), GetNetEndpoint(1).address, 1, 4, 3, 30));
    EXPECT_EQ(Poll(&matching), kind == kEntryJoinOnly ? kSearchNobody : kSearchHost);
    EXPECT_EQ(matching.GetSessionKey(), kind == kEntryJoinOnly ? 0u : kOwn);
  }
}

TEST_F(OnlineEntryTest, WhomTheEntryLinksToFollowsTheListedCabinets) {
  const MatchingPeer outside{{1, 2, 3, 4}, {172, 16, 0, 9}, 6000};
  const MatchingPeer inside{{5, 6, 7, 8}, {10, 0, 7, 7}, 6001};
  struct Case {
    const char *name;
    int32_t kind;
    std::vector<MatchingPeer> listed;
    int32_t outcome;
    NetEndpoint peer;
    uint64_t key;
  } cases[] = {
      {"host only", kEntryHostOnly, {inside}, kSearchHost, {}, kOwn},
      {"one outside the subnet", kEntryAny, {outside}, kSearchGuest, {0x01020304u, 6000}, 0xac100009u},
      {"the first inside the subnet", kEntryJoinOnly, {outside, inside, outside}, kSearchGuest, {0x0a000707u, 5710},
       0x0a000707u},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CMatchingSystem matching;
    ASSERT_TRUE(matching.OnlineEntryStart(c.kind, GetNetEndpoint(0), GetNetEndpoint(1).address, 1, 4, 3, 30));
    Poll(&matching);
    EXPECT_EQ(matching.TakeEntryAnswer(Listed(7, c.listed)), c.outcome);
    if (c.outcome == kSearchGuest) {
      EXPECT_EQ(matching.GetPeer().address, c.peer.address);
      EXPECT_EQ(matching.GetPeer().port, c.peer.port);
    }
    EXPECT_EQ(matching.GetSessionKey(), c.key);
  }
}

TEST_F(OnlineEntryTest, AHostsEntryIsEndedWhenTheSearchEnds) {
  CMatchingSystem matching;
  ASSERT_TRUE(matching.OnlineEntryStart(kEntryAny, GetNetEndpoint(0), GetNetEndpoint(1).address, 1, 4, 3, 30));
  Poll(&matching);
  ASSERT_EQ(matching.TakeEntryAnswer(Listed(41, {})), kSearchHost);
  matching.MatchingEndSearch();
  EXPECT_EQ(OvmServ::GetEntryEndState(), 1);
  mirt_test::WaitFor([&] {
    OvmServ::Update();
    return OvmServ::GetEntryEndState() != 1;
  });
  EXPECT_EQ(OvmServ::GetEntryEndState(), 0);
  matching.MatchingEndSearch();  // no entry held: nothing more queued
  EXPECT_EQ(OvmServ::GetEntryEndState(), 0);
}

TEST_F(OnlineEntryTest, AnUnreadableNetworkPropertyGivesPort5700) {
  StartCredit(WBQ_FAIL_NET_PROPERTY);
  EXPECT_EQ(GetNetEndpoint(1).address, 0u);
  EXPECT_EQ(GetNetEndpoint(1).port, kDefaultPeerPort);
  EXPECT_EQ(GetNetEndpoint(0).port, 0);
  EXPECT_FALSE(IsSameSubnet(0));
  StartCredit(0, 0);
  EXPECT_EQ(GetNetEndpoint(1).port, kDefaultPeerPort);
  EXPECT_EQ(GetNetEndpoint(1).address, kOwn);
  EXPECT_TRUE(IsSameSubnet(0x0a00ffffu));
}

// The whole network system: a join-only search that finds nobody ends
// alone, and no group is established.
TEST_F(OnlineEntryTest, JoinOnlyOnlineMatchingWithNobodyListedEndsAlone) {
  switch_net::Switch net;
  switch_net::SwitchTransport transport(&net, kOwn);
  CRecvDataManager store;
  NetworkSetup setup;
  setup.transport = &transport;
  setup.store = &store;
  CNetworkSystem system(setup);
  MatchingPlayerEntry entry{};
  entry.bytes[0] = 1;
  system.StartOnlineMatching(entry, 3, 30, true);
  EXPECT_TRUE(mirt_test::WaitFor([&] {
    OvmServ::Update();
    system.Update();
    return system.GetOnlineMatchingInfo().GetMatchState() == kMatchAlone;
  }));
  EXPECT_FALSE(system.IsMatchingEnabled());
  EXPECT_EQ(system.GetOnlineMatchingState(), kMatchAlone);
}

// A pair matched in the shop goes online together with the matching mode
// on: the host lists its two free places through the request machine,
// hosts the online group with its member, and closes it on its exit
// request with both members.
class PromotionOnlineTest : public OnlineEntryTest {
 protected:
  // The shop's search needs the core's network, which the loopback's boot
  // leaves out.
  static void SetUpTestSuite() { kzm_net_boot(nullptr); }
  static void TearDownTestSuite() { kzm_net_shutdown(); }
  void TearDown() override {
    host.reset();
    guest.reset();
    OnlineEntryTest::TearDown();
  }
  struct Cabinet {
    Cabinet(switch_net::Switch *net, uint32_t address, uint32_t other, uint16_t shopPort)
        : transport(net, address) {
      NetworkSetup setup;
      setup.transport = &transport;
      setup.store = &store;
      setup.lan = switch_net::PairShop(address, other, shopPort);
      setup.linkPort = 0;
      setup.matchingMode = [] { return true; };
      system = std::make_unique<CNetworkSystem>(setup);
    }
    switch_net::SwitchTransport transport;
    CRecvDataManager store;
    std::unique_ptr<CNetworkSystem> system;
  };
  // Both cabinets and the request machine, frame by frame, until done;
  // the wait is for the request machine's thread, so it has a time bound.
  template <typename Done>
  bool StepUntil(Done done) {
    return mirt_test::WaitFor([&] {
      for (int32_t frame = 0; frame < 60 && !done(); ++frame) {
        OvmServ::Update();
        host->system->Update();
        guest->system->Update();
      }
      return done();
    });
  }
  bool Both(int32_t state) {
    return host->system->GetActiveMatchingState() == state && guest->system->GetActiveMatchingState() == state;
  }

  switch_net::Switch net;
  std::unique_ptr<Cabinet> host, guest;
};

TEST_F(PromotionOnlineTest, APromotedPairListsItsFreePlacesAndClosesOnline) {
  const uint32_t kHost = 0x7f000002u, kGuest = 0x7f000003u;
  uint16_t shopPort = switch_net::FreeShopPort(kHost);
  host = std::make_unique<Cabinet>(&net, kHost, kGuest, shopPort);
  guest = std::make_unique<Cabinet>(&net, kGuest, kHost, shopPort);
  MatchingPlayerEntry entry{};
  entry.bytes[0] = 1;
  host->system->StartLocalMatching(entry, 4, 45, true);
  guest->system->StartLocalMatching(entry, 4, 45, false);
  ASSERT_TRUE(StepUntil([&] { return host->system->GetLocalMatchingInfo().GetMemberCount() == 2; }));
  host->system->RequestMatchingExit();
  ASSERT_TRUE(StepUntil([&] { return Both(kMatchMatched); }));

  host->system->StartOnlineMatching(entry, 3, 30, false);
  guest->system->StartOnlineMatching(entry, 3, 30, false);
  ASSERT_TRUE(StepUntil([&] { return Both(kMatchLinking); }));
  EXPECT_EQ(OvmServ::GetEntryStartState(), 0);
  EXPECT_TRUE(host->system->IsHost());
  EXPECT_EQ(guest->system->GetOwnPosition(), 1);
  EXPECT_EQ(guest->system->GetOnlineMatchingInfo().GetMatchId(), (int64_t)kOwn);
  EXPECT_TRUE(host->system->RequestMatchingExit());
  ASSERT_TRUE(StepUntil([&] { return Both(kMatchMatched); }));
  for (Cabinet *cabinet : {host.get(), guest.get()}) {
    const OnlineMatchingInfo &online = cabinet->system->GetOnlineMatchingInfo();
    EXPECT_EQ(online.GetMemberCount(), 2);
    EXPECT_TRUE(online.HasEntry(0));
    EXPECT_TRUE(online.HasEntry(1));
    EXPECT_TRUE(cabinet->system->IsMatchingEnabled());
  }
}

}  // namespace online_test
