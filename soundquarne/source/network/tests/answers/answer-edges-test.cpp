// The answers at their edges, through the kinds' readers and the request
// objects' ends: what a refused or failed call leaves, the tournament's
// load, the shop's next report and a generated mix the server does not
// give, over the store's fixture and the data tool's demo answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gamedata-demo.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "kinds/kind-table.h"
#include "machine/request-machine.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "store/store-fixture.h"
#include "time/time-boot.h"

namespace gamedata_test {
namespace {

using network_testing::AnswerDocument;

constexpr uint64_t kFixedClockMs = 1700000000123ull;
uint64_t FixedClock() { return kFixedClockMs; }

class AnswerEdgesTest : public StoreTest {
 protected:
  // The demo answers, written once for the suite.
  static void SetUpTestSuite() {
    char folder[] = "/tmp/answer-edges-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    demo_ = folder;
    std::string error;
    ASSERT_EQ(gamedata_demo_write(KZM_GAMEDATA_DEMO_DESCRIPTION, demo_, &error), 0) << error;
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(demo_, ignored);
  }
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
    network_testing::ClearRequests();
    OvmServ::Init();
  }
  void TearDown() override {
    OvmServ::Shutdown();
    SetGameRuleHooks(nullptr);
    DestroyAllGameData();
    StoreTest::TearDown();
  }
  static std::string Demo(const std::string &name) {
    std::ifstream in(demo_ + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The kind's call as the transport ends it, then the object's end; the
  // queue is emptied as the pump would have taken the kind.
  static void Finish(int32_t kind, int16_t result) {
    OvmServ::CallRecord(kind)->Write(result);
    OvmServ::RequestObject(kind)->Finish();
    OvmServ::ResetRequestSet();
  }

  static inline std::string demo_;
};

// A load answer of only the floor-infection events, with a whole one's
// result.
std::string FloorInfectionLoad(std::string xml) {
  const size_t root = xml.find("<qn5_load>");
  if (root != std::string::npos) xml.insert(root + 10, "<result __type=\"s32\">0</result>");
  return xml;
}

TEST_F(AnswerEdgesTest, TheTournamentsLoadResetsTheFloorInfectionWithoutReadingIt) {
  AnswerDocument answer(FloorInfectionLoad(Demo("floor_infection.xml")));
  ASSERT_NE(answer.top, nullptr);
  OvmServ::ReadAnswer(OvmServ::kRequestLoad, answer.top);
  ASSERT_FALSE(GetFloorInfectionGameData()->events.empty());

  static GameRuleHooks tournament{};
  tournament.tournament_mode = [] { return true; };
  SetGameRuleHooks(&tournament);
  OvmServ::ReadAnswer(OvmServ::kRequestLoad, answer.top);
  EXPECT_TRUE(GetFloorInfectionGameData()->events.empty());
  EXPECT_EQ(GetPlayerInfoGameData()->GetPlayerInfoRecord()->result, 0);  // the profile is read
}

TEST_F(AnswerEdgesTest, TheShopAnswerNamesTheNextReportAfterTheCabinetsClock) {
  kzm_time_clock_func earlier = kzm_time_set_clock_func(1, FixedClock);
  const uint32_t now = (uint32_t)(kFixedClockMs / 1000);
  struct {
    const char *answer;
    uint32_t next;
  } cases[] = {{"<data/>", now + 1800}, {"<data><nxt_time __type=\"u32\">60</nxt_time></data>", now + 60}};
  for (const auto &c : cases) {
    ASSERT_TRUE(OvmServ::StartShop(PcbStateReport{}));
    AnswerDocument answer(c.answer);
    OvmServ::ReadAnswer(OvmServ::kRequestShop, answer.top);
    Finish(OvmServ::kRequestShop, 0);
    EXPECT_EQ(OvmServ::GetShopState(), 0) << c.answer;
    EXPECT_EQ(*OvmServ::GetShopResult(), c.next) << c.answer;
  }
  kzm_time_set_clock_func(1, earlier);
}

TEST_F(AnswerEdgesTest, AGeneratedMixTheServerDoesNotGiveTouchesNothing) {
  std::string tracks = Demo("automation_tracks.xml");
  const size_t root = tracks.find("<qn5_load>");
  ASSERT_NE(root, std::string::npos);
  tracks.insert(root + 10, "<result __type=\"s32\">3</result>");
  ASSERT_TRUE(OvmServ::StartLoadAutomation("MX501AAA0000"));
  AnswerDocument answer(tracks);
  OvmServ::ReadAnswer(OvmServ::kRequestLoadAutomation, answer.top);
  Finish(OvmServ::kRequestLoadAutomation, 0);
  EXPECT_EQ(GetAutomationTrackGameData()->GetTrackCount(), 0);
  EXPECT_FALSE(GetAutomationRecordGameData()->HasRecord(501));
  EXPECT_EQ(OvmServ::GetLoadAutomationResult(), 3u);  // result 3, mix id 0
}

// Answer fields come out of a call that went well only; a failed one leaves
// them as they were, but for the matching entry, which reads all zero.
TEST_F(AnswerEdgesTest, OnlyASucceededCallHandsItsAnswerOn) {
  const MatchingEntryRecord entry{};
  ASSERT_TRUE(OvmServ::StartEntryStart(entry));
  AnswerDocument peers(
      "<data><entry_id __type=\"u32\">9</entry_id><entry><port __type=\"u16\">5730</port>"
      "<gip __type=\"4u8\">203 0 113 7</gip><lip __type=\"4u8\">192 168 0 7</lip></entry></data>");
  OvmServ::ReadAnswer(OvmServ::kRequestEntryStart, peers.top);
  Finish(OvmServ::kRequestEntryStart, 0);
  EXPECT_EQ(OvmServ::GetEntryStartResult()->entry_id, 9u);
  EXPECT_EQ(OvmServ::GetEntryStartResult()->count, 1u);
  ASSERT_TRUE(OvmServ::StartEntryStart(entry));
  Finish(OvmServ::kRequestEntryStart, kJrpcExchangeFailed);
  EXPECT_EQ(OvmServ::GetEntryStartState(), OvmServ::kStateIdle);
  const MatchingAnswer &cleared = *OvmServ::GetEntryStartResult();
  EXPECT_EQ(cleared.entry_id, 0u);
  EXPECT_EQ(cleared.count, 0u);
  EXPECT_EQ(cleared.peers[0].port, 0);

  auto purchase = std::make_unique<BuyRecord>();
  *purchase = {};
  ASSERT_TRUE(OvmServ::StartBuy(purchase.get()));
  AnswerDocument bought(Demo("buy.xml"));
  OvmServ::ReadAnswer(OvmServ::kRequestBuy, bought.top);
  Finish(OvmServ::kRequestBuy, 0);
  const BuyAnswer first = *OvmServ::GetBuyResult();
  EXPECT_EQ(first.packets, 900u);
  ASSERT_TRUE(OvmServ::StartBuy(purchase.get()));
  AnswerDocument other("<data><gamecoin_packet __type=\"u32\">1</gamecoin_packet></data>");
  OvmServ::ReadAnswer(OvmServ::kRequestBuy, other.top);
  Finish(OvmServ::kRequestBuy, kJrpcServerRefused);
  EXPECT_EQ(OvmServ::GetBuyState(), OvmServ::kStateIdle);
  EXPECT_EQ(std::memcmp(OvmServ::GetBuyResult(), &first, sizeof first), 0);
}

// A refused start leaves what the object held.
TEST_F(AnswerEdgesTest, ARefusedStartLeavesTheRequestFields) {
  OvmServ::SetRefId("FIRSTREF");
  ASSERT_TRUE(OvmServ::StartFrozen(900));
  OvmServ::SetRefId("SECONDREF");
  EXPECT_FALSE(OvmServ::StartFrozen(0));  // still queued
  EXPECT_EQ(OvmServ::GetFrozenState(), OvmServ::kStateIdle);
  const auto *frozen = OvmServ::ObjectOf<COvmServGameFrozen>(OvmServ::kRequestFrozen);
  EXPECT_STREQ(frozen->request.refid, "FIRSTREF");
  EXPECT_EQ(frozen->request.seconds, 900u);
  OvmServ::SetRefId(nullptr);
}

}  // namespace
}  // namespace gamedata_test
