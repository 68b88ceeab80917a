// The online entry through the request machine and the loopback game
// server, with the credit library giving the cabinet's network property:
// who hosts and whom a guest links to, by what the server lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "kzm-net.h"
#include "network-answers.h"
#include "network-loopback.h"
#include "matching-system.h"
#include "net/net.h"
#include "network-system.h"
#include "partner-jrpc.h"
#include "pair-shop.h"
#include "switch-cabinet.h"
#include "wbq-host.h"

namespace online_test {

using Loopback = network_testing::LoopbackGameServer;
using switch_net::CabinetAddress;
using switch_net::MarkedEntry;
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

// Cabinets matched in the shop go online together with the matching mode
// on: the host lists the group's free places through the request machine
// with the loopback game server, whose answers each case sets (the entry
// goes to it instead of being answered in place).
class PromotionOnlineTest : public OnlineEntryTest {
 protected:
  // The shop's search needs the core's network, which the loopback's boot
  // leaves out.
  static void SetUpTestSuite() {
    kzm_net_boot(nullptr);
    ovu_jrpc_send_canned(true);
  }
  static void TearDownTestSuite() {
    ovu_jrpc_send_canned(false);
    kzm_net_shutdown();
  }
  void TearDown() override {
    cabinets.clear();
    EXPECT_TRUE(g_loop->Answers(""));
    OnlineEntryTest::TearDown();
  }
  struct Cabinet {
    Cabinet(switch_net::Switch *net, uint32_t address, const LanSettings &lan) : transport(net, address) {
      NetworkSetup setup;
      setup.transport = &transport;
      setup.store = &store;
      setup.lan = lan;
      setup.linkPort = 0;
      setup.matchingMode = [] { return true; };
      system = std::make_unique<CNetworkSystem>(setup);
    }
    switch_net::SwitchTransport transport;
    CRecvDataManager store;
    std::unique_ptr<CNetworkSystem> system;
  };
  CNetworkSystem &System(int32_t i) { return *cabinets[i]->system; }
  // The cabinet i of a shop of count on 127.0.0.2 up, searching from its
  // address with the others' as its targets.
  void AddCabinet(int32_t i, int32_t count) {
    LanSettings lan = switch_net::PairShop(CabinetAddress(i), CabinetAddress(i == 0 ? 1 : 0), shopPort);
    for (int32_t other = 1; other < count; ++other)
      if (other != i) lan.targets.push_back(LanEndpoint{htonl(CabinetAddress(other)), shopPort});
    cabinets.push_back(std::make_unique<Cabinet>(&net, CabinetAddress(i), lan));
  }
  // count cabinets closed into one group in the shop, the first the host.
  void MatchInStore(int32_t count) {
    shopPort = switch_net::FreeShopPort(CabinetAddress(0));
    for (int32_t i = 0; i < count; ++i) {
      AddCabinet(i, count);
      System(i).StartLocalMatching(MarkedEntry('A', i), 4, 45, i == 0);
    }
    ASSERT_TRUE(StepUntil([&] { return System(0).GetLocalMatchingInfo().GetMemberCount() == count; }));
    System(0).RequestMatchingExit();
    ASSERT_TRUE(StepUntil([&] { return Online(count, kMatchMatched, &CNetworkSystem::GetActiveMatchingState); }));
  }
  void Promote(int32_t count) {
    for (int32_t i = 0; i < count; ++i) System(i).StartOnlineMatching(MarkedEntry('a', i), 3, 30, false);
  }
  // Every cabinet and the request machine, frame by frame, until done;
  // the wait is for the request machine's thread, so it has a time bound.
  template <typename Done>
  bool StepUntil(Done done) {
    return mirt_test::WaitFor([&] {
      for (int32_t frame = 0; frame < 60 && !done(); ++frame) {
        OvmServ::Update();
        for (auto &cabinet : cabinets) cabinet->system->Update();
        ++frames;
      }
      return done();
    });
  }
  // The first count cabinets' states (by default their online matching's)
  // are all the state.
  bool Online(int32_t count, int32_t state, int32_t (CNetworkSystem::*read)() const = nullptr) {
    for (int32_t i = 0; i < count; ++i) {
      CNetworkSystem &system = System(i);
      if ((read ? (system.*read)() : system.GetOnlineMatchingInfo().GetMatchState()) != state) return false;
    }
    return true;
  }

  switch_net::Switch net;
  uint16_t shopPort = 0;
  std::vector<std::unique_ptr<Cabinet>> cabinets;
  int32_t frames = 0;
};

// A pair lists its two free places, hosts the online group with its
// member, and closes it on its exit request with both members.
TEST_F(PromotionOnlineTest, APromotedPairListsItsFreePlacesAndClosesOnline) {
  MatchInStore(2);
  CNetworkSystem &host = System(0), &guest = System(1);
  Promote(2);
  ASSERT_TRUE(StepUntil([&] { return Online(2, kMatchLinking); }));
  EXPECT_EQ(OvmServ::GetEntryStartState(), 0);
  EXPECT_NE(network_testing::SentContentText(OvmServ::kRequestEntryStart).find("\"p_rest\":2"), std::string::npos);
  EXPECT_TRUE(host.IsHost());
  EXPECT_EQ(guest.GetOwnPosition(), 1);
  EXPECT_EQ(guest.GetOnlineMatchingInfo().GetMatchId(), (int64_t)kOwn);
  EXPECT_TRUE(host.RequestMatchingExit());
  ASSERT_TRUE(StepUntil([&] { return Online(2, kMatchMatched); }));
  for (int32_t i = 0; i < 2; ++i) {
    const OnlineMatchingInfo &online = System(i).GetOnlineMatchingInfo();
    EXPECT_EQ(online.GetMemberCount(), 2);
    EXPECT_TRUE(online.HasEntry(0));
    EXPECT_TRUE(online.HasEntry(1));
    EXPECT_TRUE(System(i).IsMatchingEnabled());
  }
}

// The server fails the listing (HTTP 500 on every try): the host tells
// the group it is closed, and the pair plays on as it stands, online.
TEST_F(PromotionOnlineTest, AGroupWhoseListingFailsPlaysOnAsItStands) {
  ASSERT_TRUE(g_loop->Answers("<answer method=\"qn5_entry_s\" http_status=\"500\" times=\"0\"/>"));
  MatchInStore(2);
  Promote(2);
  ASSERT_TRUE(StepUntil([&] { return Online(2, kMatchMatched); }));
  EXPECT_NE(OvmServ::GetEntryStartState(), 0) << "the listing failed";
  std::vector<std::string> requests = g_loop->server->RequestLog();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const std::string &line) { return line.find("qn5_entry_s") != std::string::npos; }));
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CNetworkSystem &system = System(i);
    const OnlineMatchingInfo &online = system.GetOnlineMatchingInfo();
    EXPECT_EQ(online.GetMemberCount(), 2);
    EXPECT_TRUE(online.HasEntry(0));
    EXPECT_TRUE(online.HasEntry(1));
    EXPECT_EQ(online.GetEntry(1).bytes[1], 'b');
    EXPECT_TRUE(system.IsMatchingEnabled());
    EXPECT_EQ(system.Tcp().GetKeyIndex(), kKeyOnline);
  }
  uint8_t item[5] = {1};
  EXPECT_TRUE(System(1).Send(kPeerLobby, item));
  EXPECT_TRUE(StepUntil([&] { return cabinets[0]->store.Count(kPeerLobby) == 1; }));
}

// The third member stays in the shop and is let go; its place stays its
// own, so the host lists the one place left, and the cabinet from outside
// that the server sends takes the last position. The group is then full:
// it closes at once, every member counting the one let go among the
// four, and none waits for a record of it.
TEST_F(PromotionOnlineTest, AnOnlineJoinerTakesThePlaceLeftAfterAMemberWasLetGo) {
  MatchInStore(3);
  // Where the server's listing sends a joiner from the host's subnet: the
  // network property's own address and port.
  net.listeners[{kOwn, 5710}] = net.listeners[{CabinetAddress(0), System(0).Tcp().GetListenPort()}];
  std::ofstream(g_loop->folder.file("listed.json"))
      << "{\"entry\":{\"port\":5710,\"gip\":[192,168,1,1],\"lip\":[10,0,1,5]}}";
  ASSERT_TRUE(
      g_loop->Answers("<answer method=\"qn5_entry_s\"/><answer method=\"qn5_entry_s\" data=\"listed.json\"/>"));
  Promote(2);
  ASSERT_TRUE(StepUntil([&] { return Online(2, kMatchLinking); }));
  std::string listing = network_testing::SentContentText(OvmServ::kRequestEntryStart);
  EXPECT_NE(listing.find("\"p_num\":3"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\"p_rest\":1"), std::string::npos) << listing;

  AddCabinet(3, 4);
  System(3).StartOnlineMatching(MarkedEntry('a', 3), 3, 30, false);
  ASSERT_TRUE(StepUntil([&] { return System(0).Tcp().GetAcceptedPeers() == 3; }));
  frames = 0;
  ASSERT_TRUE(StepUntil([&] {
    return Online(2, kMatchMatched) && System(3).GetOnlineMatchingInfo().GetMatchState() == kMatchMatched;
  }));
  EXPECT_LT(frames, 600);
  for (int32_t i : {0, 1, 3}) {
    SCOPED_TRACE(i);
    const OnlineMatchingInfo &online = System(i).GetOnlineMatchingInfo();
    EXPECT_EQ(System(i).GetOwnPosition(), i);
    EXPECT_EQ(online.GetMemberCount(), 4);
    for (int32_t p = 0; p < 4; ++p) EXPECT_EQ(online.HasEntry(p), p != 2) << p;
    EXPECT_EQ(online.GetEntry(3).bytes[1], 'd');
    EXPECT_EQ(online.GetEntry(2).bytes[1], 'C');
  }
}

}  // namespace online_test
