// The request machine against the loopback game server, with the board
// simulator giving the partner board's server connection: requests reach
// the server one at a time in queue order, and the answer codes decide
// between finishing, failing and trying again.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "board-sim-client.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "machine/request-machine.h"
#include "nanojson.h"
#include "network-answers.h"
#include "network-loopback.h"
#include "ovm-serv.h"

namespace {

using Loopback = network_testing::LoopbackGameServer;

Loopback *g_loop;

class LoopbackEnvironment : public testing::Environment {
 public:
  void SetUp() override { g_loop = new Loopback("machine-token", "machine-secret-0123456789"); }
  void TearDown() override { delete g_loop; }
};

testing::Environment *const g_environment = testing::AddGlobalTestEnvironment(new LoopbackEnvironment);

// The methods the server saw since the table was last loaded, in order.
std::vector<std::string> MethodsSince(size_t first) {
  std::vector<std::string> methods;
  std::vector<std::string> lines = g_loop->server->RequestLog();
  const std::string key = "\"method\":";
  for (size_t i = first; i < lines.size(); ++i) {
    size_t at = lines[i].find(key);
    if (at == std::string::npos) continue;
    size_t open = lines[i].find('"', at + key.size());
    size_t close = lines[i].find('"', open + 1);
    methods.push_back(lines[i].substr(open + 1, close - open - 1));
  }
  return methods;
}

class MachineTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_loop->linked) << "the simulated board did not connect";
    ASSERT_TRUE(g_loop->server->Started());
    g_loop->StartMachine();
    first_ = g_loop->server->RequestLog().size();
  }
  void Answers(const std::string &rows) { ASSERT_TRUE(g_loop->Answers(rows)); }
  static bool Idle() {
    return !OvmServ::IsMachineBusy() && OvmServ::GetLoadState() != 1 &&
           OvmServ::GetLoadMusicState() != 1 && OvmServ::GetLoadRivalState() != 1 &&
           OvmServ::GetSaveState() != 1 && OvmServ::GetHiscoreState() != 1 && OvmServ::GetCommonState() != 1 &&
           OvmServ::GetShopState() != 1;
  }
  // Updates (each a frame) until the machine has nothing left to do.
  static void RunToIdle() {
    mirt_test::WaitFor([&] {
      for (int i = 0; i < 8; ++i) OvmServ::Update();
      bool idle = Idle();
      if (!idle) kzm_thread_delay(1);
      return idle;
    });
  }
  // Updates one at a time until the machine has nothing left to do; the
  // updates each pause between tries lasted.
  static std::vector<int> PausesToIdle() {
    std::vector<int> pauses;
    bool pausing = false;
    mirt_test::WaitFor([&] {
      bool paused = OvmServ::MachineState() == OvmServ::kMachinePause;
      OvmServ::Update();
      if (paused && !pausing) pauses.push_back(0);
      if (paused) ++pauses.back();
      pausing = paused;
      if (OvmServ::MachineState() == OvmServ::kMachinePoll) kzm_thread_delay(1);
      return Idle();
    });
    return pauses;
  }
  // The methods logged since the case began, once the log holds count.
  std::vector<std::string> Methods(size_t count = 0) const {
    mirt_test::WaitFor([&] { return MethodsSince(first_).size() >= count; }, std::chrono::seconds(5));
    return MethodsSince(first_);
  }

  size_t first_ = 0;
};

TEST_F(MachineTest, KindsStartedInOneFrameReachTheServerOneAtATimeInOrder) {
  Answers("");
  ASSERT_TRUE(OvmServ::StartLoad("E004010000000001"));
  ASSERT_TRUE(OvmServ::StartLoadMusic());
  ASSERT_TRUE(OvmServ::StartLoadRival());
  EXPECT_EQ(OvmServ::GetLoadState(), 1);
  EXPECT_EQ(OvmServ::GetLoadMusicState(), 1);
  EXPECT_EQ(OvmServ::GetLoadRivalState(), 1);
  RunToIdle();
  EXPECT_EQ(OvmServ::GetLoadState(), 0);
  EXPECT_EQ(OvmServ::GetLoadMusicState(), 0);
  EXPECT_EQ(OvmServ::GetLoadRivalState(), 0);
  ASSERT_TRUE(OvmServ::StartHiscore());
  RunToIdle();
  EXPECT_EQ(OvmServ::GetHiscoreState(), 0);
  // The transport answers the rival load in place; it never reaches the server.
  EXPECT_EQ(Methods(3), (std::vector<std::string>{"qn5_load", "qn5_load_m", "qn5_hiscore"}));
}

TEST_F(MachineTest, AKindStartedTwiceBeforeItsTurnIsRefused) {
  Answers("");
  ASSERT_TRUE(OvmServ::StartHiscore());
  EXPECT_FALSE(OvmServ::StartHiscore());
  EXPECT_EQ(OvmServ::GetHiscoreState(), OvmServ::kStateIdle);
  // The first goes out under the refused start's word until it ends.
  for (int i = 0; i < 3; ++i) OvmServ::Update();
  EXPECT_EQ(OvmServ::MachineState(), OvmServ::kMachinePoll);
  EXPECT_EQ(OvmServ::GetHiscoreState(), OvmServ::kStateIdle);
  RunToIdle();
  EXPECT_EQ(OvmServ::GetHiscoreState(), 0);
  EXPECT_EQ(Methods(1), (std::vector<std::string>{"qn5_hiscore"}));
}

// How many tries each answer gets, and the state it leaves.
TEST_F(MachineTest, AnswerCodesDecideTheTries) {
  struct Case {
    const char *rows;
    size_t tries;
    int32_t state;
  } cases[] = {
      {"<answer method=\"qn5_hiscore\" times=\"3\" code=\"200\"/>", 3, OvmServ::kStateIdle},
      {"<answer method=\"qn5_hiscore\" times=\"2\" code=\"200\"/>", 3, 0},
      {"<answer method=\"qn5_hiscore\" code=\"110\"/>", 1, OvmServ::kStateIdle},
      {"<answer method=\"qn5_hiscore\" http_status=\"500\" body=\"down\"/>", 1, OvmServ::kStateIdle},
      {"<answer method=\"qn5_hiscore\" body=\"not json\"/>", 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rows);
    first_ = g_loop->server->RequestLog().size();
    Answers(c.rows);
    int retries = OvmServ::TotalRetries();
    ASSERT_TRUE(OvmServ::StartHiscore());
    EXPECT_EQ(PausesToIdle(), std::vector<int>(c.tries - 1, 302));
    EXPECT_EQ(OvmServ::GetHiscoreState(), c.state);
    EXPECT_EQ(Methods(c.tries).size(), c.tries);
    EXPECT_EQ(OvmServ::TotalRetries() - retries, (int)c.tries - 1);
  }
}

// A request that fails, at once or after its tries, cancels the same kind
// started again while it ran: that one is never sent, and its cancelled
// entry takes a pump step of its own before the next kind's turn.
TEST_F(MachineTest, AFailedRequestCancelsTheSameKindQueuedBehindIt) {
  struct Case {
    const char *rows;
    bool started_again;
    size_t tries;
    int updates_to_next;  // from the failure to the next kind's begin
  } cases[] = {
      {"<answer method=\"qn5_hiscore\" code=\"110\"/>", false, 1, 2},
      {"<answer method=\"qn5_hiscore\" code=\"110\"/>", true, 1, 3},
      {"<answer method=\"qn5_hiscore\" times=\"3\" code=\"200\"/>", true, 3, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << (c.started_again ? ", started again" : ""));
    first_ = g_loop->server->RequestLog().size();
    // After these rows the server answers a hiscore request well.
    Answers(c.rows);
    ASSERT_TRUE(OvmServ::StartHiscore());
    // Popped, begun and sent.
    for (int i = 0; i < 3; ++i) OvmServ::Update();
    ASSERT_EQ(OvmServ::MachineState(), OvmServ::kMachinePoll);
    if (c.started_again) {
      ASSERT_TRUE(OvmServ::StartHiscore());
    }
    ASSERT_TRUE(OvmServ::StartCommon());
    mirt_test::WaitFor([] {
      OvmServ::Update();
      if (OvmServ::MachineState() == OvmServ::kMachinePoll) kzm_thread_delay(1);
      return OvmServ::GetHiscoreState() != 1;
    });
    EXPECT_EQ(OvmServ::GetHiscoreState(), OvmServ::kStateIdle);
    int updates = 0;
    while (OvmServ::MachineState() != OvmServ::kMachineStart && updates < 10) {
      OvmServ::Update();
      ++updates;
    }
    EXPECT_EQ(updates, c.updates_to_next);
    RunToIdle();
    EXPECT_EQ(OvmServ::GetHiscoreState(), OvmServ::kStateIdle);
    EXPECT_EQ(OvmServ::GetCommonState(), 0);
    std::vector<std::string> sent(c.tries, "qn5_hiscore");
    sent.push_back("qn5_common");
    EXPECT_EQ(Methods(sent.size()), sent);
  }
}

// The player's identifiers live between a load and the reset between
// players: a load empties them, a set keeps 40 characters, and the reset
// ends the player's requests while the shop-wide kinds keep their last
// answer.
TEST_F(MachineTest, TheIdentifiersAndThePlayersRequestsLastUntilTheResetBetweenPlayers) {
  Answers("");
  OvmServ::SetRefId("OLDREF");
  OvmServ::SetDataId("OLDDATA");
  g_loop->core.reset_logged();
  ASSERT_TRUE(OvmServ::StartLoad("E004010000000001"));
  EXPECT_EQ(OvmServ::GetRefId(), nullptr);
  EXPECT_EQ(OvmServ::GetDataId(), nullptr);
  const std::string log = g_loop->core.logged();
  EXPECT_NE(log.find("I:APP: dataid = \n"), std::string::npos) << log;
  EXPECT_NE(log.find("I:APP:  refid = \n"), std::string::npos) << log;
  ASSERT_TRUE(OvmServ::StartShop(PcbStateReport{}));
  RunToIdle();
  ASSERT_EQ(OvmServ::GetLoadState(), 0);
  ASSERT_EQ(OvmServ::GetShopState(), 0);
  const uint32_t next_report = *OvmServ::GetShopResult();

  OvmServ::SetRefId(std::string(50, 'r').c_str());
  OvmServ::SetDataId("DATA");
  EXPECT_EQ(std::string(OvmServ::GetRefId()), std::string(40, 'r'));
  EXPECT_STREQ(OvmServ::GetDataId(), "DATA");
  OvmServ::ResetRequests();
  EXPECT_EQ(OvmServ::GetRefId(), nullptr);
  EXPECT_EQ(OvmServ::GetDataId(), nullptr);
  EXPECT_EQ(OvmServ::GetLoadState(), OvmServ::kStateIdle);
  EXPECT_EQ(OvmServ::GetShopState(), 0);
  EXPECT_EQ(*OvmServ::GetShopResult(), next_report);
}

// A server that holds its answer past the call's time-out: the request
// ends failed at the time-out, with no second try, and the transport is
// free for the next request at once.
TEST_F(MachineTest, AnAnswerHeldPastTheTimeOutEndsTheRequestFailed) {
  constexpr uint32_t kShortTimeoutMs = 1000;
  OvmServ::SetCallTimeout(kShortTimeoutMs);
  Answers("<answer method=\"qn5_hiscore\" delay_ms=\"20000\"/>");
  g_loop->core.reset_logged();
  ASSERT_TRUE(OvmServ::StartHiscore());
  RunToIdle();
  EXPECT_EQ(OvmServ::GetHiscoreState(), OvmServ::kStateIdle);
  EXPECT_NE(g_loop->core.logged().find("qn5_hiscore: no answer within 1000 ms"), std::string::npos)
      << g_loop->core.logged();
  ASSERT_TRUE(OvmServ::StartHiscore());
  RunToIdle();
  EXPECT_EQ(OvmServ::GetHiscoreState(), 0);
  EXPECT_EQ(Methods(2), (std::vector<std::string>{"qn5_hiscore", "qn5_hiscore"}));
  OvmServ::SetCallTimeout(30000);
}

// A shutdown while the server holds an answer breaks the call off rather
// than waiting for it (or for the call's time-out, set here beyond the
// server's delay).
TEST_F(MachineTest, AShutdownBreaksOffTheCallInFlight) {
  OvmServ::SetCallTimeout(60000);
  Answers("<answer method=\"qn5_hiscore\" delay_ms=\"30000\"/>");
  g_loop->core.reset_logged();
  ASSERT_TRUE(OvmServ::StartHiscore());
  ASSERT_TRUE(mirt_test::WaitFor([&] {
    OvmServ::Update();
    return !MethodsSince(first_).empty();
  }));
  OvmServ::Shutdown();
  const std::string log = g_loop->core.logged();
  EXPECT_NE(log.find("result = Failed_Canceled"), std::string::npos) << log;
  EXPECT_EQ(log.find("no answer within"), std::string::npos) << log;
  OvmServ::SetCallTimeout(30000);
}

// Without a signed-in player the save builds nothing: the request ends
// failed without being sent, and is not tried again.
TEST_F(MachineTest, ASaveWithoutAPlayerIsNeverSent) {
  Answers("");
  ASSERT_TRUE(OvmServ::StartSave());
  RunToIdle();
  EXPECT_EQ(OvmServ::GetSaveState(), OvmServ::kStateIdle);
  ASSERT_TRUE(OvmServ::StartHiscore());
  RunToIdle();
  EXPECT_EQ(Methods(1), (std::vector<std::string>{"qn5_hiscore"}));
}

}  // namespace

namespace {

// The cabinet state report goes out as the shop request; its answer names
// the next report's time.
TEST_F(MachineTest, TheCabinetStateReportGoesOutAsTheShopRequest) {
  Answers("");
  PcbStateReport report = {};
  report.coins = 2;
  report.credits = 1;
  report.play_ends = 7;
  std::snprintf(report.location_name, sizeof report.location_name, "Arcade Nine");
  std::snprintf(report.rom_id, sizeof report.rom_id, "-");
  std::snprintf(report.state_text, sizeof report.state_text, "Moni:TOS0162,TaxMode:0,BasicRate:100/1,FirstFree:0");
  uint32_t before = (uint32_t)(kzm_time_clock_get(1) / 1000);
  ASSERT_TRUE(OvmServ::StartShop(report));
  RunToIdle();
  EXPECT_NE(OvmServ::GetShopState(), 0xffff);
  ASSERT_NE(OvmServ::GetShopResult(), nullptr);
  EXPECT_GT(*OvmServ::GetShopResult(), before);
  ASSERT_EQ(Methods(1), std::vector<std::string>{"qn5_shop"});
  std::string sent;
  std::vector<std::string> lines = g_loop->server->RequestLog();
  for (size_t i = first_; i < lines.size(); ++i) sent += lines[i];
  // The report stays with the request; the server sees the settings.
  EXPECT_NE(sent.find("\"setting\""), std::string::npos) << sent;
  for (const char *field : {"pcb_state", "Arcade Nine", "Moni:TOS0162"})
    EXPECT_EQ(sent.find(field), std::string::npos) << field << " in " << sent;
}

// The report started while the common request is with the server waits
// its turn behind it and goes out the first time.
TEST_F(MachineTest, AReportStartedWhileTheCommonRequestRunsGoesOutAfterIt) {
  Answers("<answer method=\"qn5_common\" delay_ms=\"300\"/>");
  ASSERT_TRUE(OvmServ::StartCommon());
  ASSERT_TRUE(mirt_test::WaitFor([&] {
    OvmServ::Update();
    return !MethodsSince(first_).empty();
  }));
  ASSERT_EQ(OvmServ::GetCommonState(), 1);
  PcbStateReport report = {};
  std::snprintf(report.state_text, sizeof report.state_text, "Moni:TOS0162");
  ASSERT_TRUE(OvmServ::StartShop(report));
  EXPECT_EQ(OvmServ::GetShopState(), 1);
  RunToIdle();
  EXPECT_EQ(OvmServ::GetCommonState(), 0);
  EXPECT_EQ(OvmServ::GetShopState(), 0);
  EXPECT_EQ(Methods(2), (std::vector<std::string>{"qn5_common", "qn5_shop"}));
}

}  // namespace

namespace {

// The content the server logs in the signed envelope is the content the
// request built, for the kinds that go out without an entered player or a
// card; the transport answers Frozen, like its other in-place kinds,
// without the server.
TEST_F(MachineTest, TheServerLogsTheContentEachKindBuilt) {
  Answers("");
  struct Case {
    int32_t kind;
    std::function<bool()> start;
  } cases[] = {
      {OvmServ::kRequestSample, [] { return OvmServ::StartSample(); }},
      {OvmServ::kRequestNew, [] { return OvmServ::StartNew("DEMO"); }},
      {OvmServ::kRequestLoad, [] { return OvmServ::StartLoad("E004010000000001"); }},
      {OvmServ::kRequestLoadMusic, [] { return OvmServ::StartLoadMusic(); }},
      {OvmServ::kRequestCommon, [] { return OvmServ::StartCommon(); }},
      {OvmServ::kRequestFrozen, [] { return OvmServ::StartFrozen(900); }},
      {OvmServ::kRequestSavePolicyBreak,
       [] {
         const int32_t values[2] = {3, 450};
         return OvmServ::StartSavePolicyBreak(values);
       }},
      {OvmServ::kRequestSaveFloorInfection, [] { return OvmServ::StartSaveFloorInfection(1, 350); }},
      {OvmServ::kRequestSerialCode, [] { return OvmServ::StartSerialCode("ABCDEFGHIJKLMNOP"); }},
      {OvmServ::kRequestLoadAutomation, [] { return OvmServ::StartLoadAutomation("MX501AAA0000"); }},
      {OvmServ::kRequestHiscore, [] { return OvmServ::StartHiscore(); }},
      {OvmServ::kRequestShop, [] { return OvmServ::StartShop(PcbStateReport{}); }},
      {OvmServ::kRequestSaveMusic, [] { return OvmServ::StartSaveMusic(TrackResultRecord{}); }},
      {OvmServ::kRequestSaveCourse, [] { return OvmServ::StartSaveCourse(SkillCourseSaveRecord{}); }},
      {OvmServ::kRequestSaveCampaign, [] { return OvmServ::StartSaveCampaign(CampaignRecord{}); }},
      {OvmServ::kRequestBuy,
       [] {
         static BuyRecord record{};
         return OvmServ::StartBuy(&record);
       }},
  };
  for (const Case &c : cases) {
    const char *name = OvmServ::KindName(c.kind);
    SCOPED_TRACE(name);
    OvmServ::SetRefId("DEMOREF");
    first_ = g_loop->server->RequestLog().size();
    ASSERT_TRUE(c.start());
    mirt_test::WaitFor([&] {
      OvmServ::Update();
      bool running = OvmServ::GetKindState(c.kind) == 1;
      if (running) kzm_thread_delay(1);
      return !running;
    });
    const std::string built = network_testing::SentContentText(c.kind);
    ASSERT_FALSE(built.empty());
    // The in-place kinds never reach the server; the others once. The
    // server writes its log line before it answers.
    auto logged = [&] {
      std::vector<std::string> contents;
      std::vector<std::string> lines = g_loop->server->RequestLog();
      for (size_t i = first_; i < lines.size(); ++i) {
        const JsonValue envelope = JsonValue_Member(JsonParse_String(lines[i]), "envelope");
        if (JsonValue_GetString(JsonValue_Member(envelope, "method")) == name)
          contents.push_back(JsonValue_ToText(JsonValue_Member(envelope, "bizContent"), true));
      }
      return contents;
    };
    if (c.kind == OvmServ::kRequestFrozen) {
      EXPECT_TRUE(logged().empty());
      continue;
    }
    mirt_test::WaitFor([&] { return !logged().empty(); }, std::chrono::seconds(5));
    EXPECT_EQ(OvmServ::GetKindState(c.kind), 0);
    EXPECT_EQ(logged(), std::vector<std::string>{built});
  }
  OvmServ::SetRefId(nullptr);
}

}  // namespace
