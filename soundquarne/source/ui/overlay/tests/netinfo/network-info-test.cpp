// The network information's frame: the partner's answers and the notice
// each source shows, what the main flow's phase lets through, the update
// event, eco dimming, the credit library's restarts and the check scene.
#include <gtest/gtest.h>

#include <vector>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "kzm-std-number.h"
#include "netinfo/netinfo-cabinet.h"
#include "netinfo/netinfo-internal.h"
#include "netinfo/netinfo-state.h"
#include "network-pcb-events.h"
#include "ui-cabinet-clock.h"
#include "ui-error-status.h"
#include "ui-network-info.h"
#include "ui-shop-closing.h"

// The tests stand in for the online client's event report.
extern "C" int32_t ov3_report_one(uint32_t type, const char *path) {
  return network_testing::ReceivePcbEvent(type, path);
}

namespace {

using ui_overlay::NetworkInfoSources;

// What the fake cabinet answers, and the eco outputs it was given.
struct FakeCabinet {
  bool playAllowed = true, serverConnected = true;
  int32_t updaterState = 0;
  bool ecoTime = false;
  std::vector<bool> ecoOutputs;
};
FakeCabinet g_cabinet;

void ReadFakePartner(bool *play_allowed, bool *server_connected) {
  *play_allowed = g_cabinet.playAllowed;
  *server_connected = g_cabinet.serverConnected;
}
int32_t FakeUpdaterState() { return g_cabinet.updaterState; }
bool FakeEcoTime() { return g_cabinet.ecoTime; }
void RecordEcoOutputs(bool eco) { g_cabinet.ecoOutputs.push_back(eco); }

const NetworkInfoSources kFakeSources = {ReadFakePartner, FakeUpdaterState, FakeEcoTime,
                                         RecordEcoOutputs};

// Seconds after midnight on the cabinet clock, `ahead` from now.
int32_t TimeOfDayIn(int32_t ahead) {
  std_tm parts;
  std_gmtime(&parts, (uint32_t)GetCabinetTime());
  return (parts.hour * 3600 + parts.min * 60 + parts.sec + ahead) % kSecondsPerCabinetDay;
}

class NetworkInfoTest : public overlay_test::NetworkCabinetTest {
 protected:
  void SetUp() override {
    NetworkCabinetTest::SetUp();
    g_cabinet = FakeCabinet{};
    ui_overlay::SetNetworkInfoSources(&kFakeSources);
    ui_overlay::g_netinfo = {};
    network_testing::TakePcbEvents();
  }
  void TearDown() override {
    ui_overlay::SetNetworkInfoSources(nullptr);
    ui_overlay::g_netinfo = {};
    SetShopClosing(-1);
    NetworkCabinetTest::TearDown();
  }
  // The closing this many seconds ahead; -1 disables the watch.
  static void SetShopClosing(int32_t ahead) {
    GetShopClosingWatch()->SetEnabled(ahead >= 0);
    GetShopClosingWatch()->SetClosingTime(GetCabinetTime(), TimeOfDayIn(ahead < 0 ? 0 : ahead));
  }
  void Frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      UpdateIODevices();
      process_.Move();
    }
  }
  std::vector<int32_t> ShownNotices() {
    std::vector<int32_t> shown;
    for (int32_t notice = 0; notice < kNoticeCount; ++notice)
      if (IsNetworkNoticeShown(notice)) shown.push_back(notice);
    return shown;
  }

  CNetworkInformation process_;
};

TEST_F(NetworkInfoTest, PartnerAnswersAndTheErrorNotice) {
  struct Case {
    bool allowed, connected, notice;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
  BringUp("");
  SetNetworkInfoState(kNetworkInfoAttractLoop);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.allowed << c.connected);
    g_cabinet.playAllowed = c.allowed;
    g_cabinet.serverConnected = c.connected;
    Frames(1);
    EXPECT_EQ(IsPartnerPlayAllowed(), c.allowed);
    EXPECT_EQ(IsPartnerServerConnected(), c.connected);
    EXPECT_EQ(IsNetworkNoticeShown(kNoticeNetworkError), c.notice);
  }
  EXPECT_FALSE(IsPlayAllowedOverride());
}

TEST_F(NetworkInfoTest, ShopClosingStagesShowTheNoticeAndStopPlay) {
  struct Case {
    int32_t ahead;  // seconds to the closing; -1 disabled
    int32_t stage;
    bool allowed;
  } cases[] = {{-1, 0, true}, {1200, 1, true}, {300, 2, false}, {0, 3, false}};
  BringUp("");
  SetNetworkInfoState(kNetworkInfoAttractLoop);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ahead);
    SetShopClosing(c.ahead);
    ASSERT_EQ(GetShopClosingWatch()->GetState(), c.stage);
    Frames(1);
    EXPECT_EQ(IsNetworkNoticeShown(kNoticeShopClosing), c.stage != 0);
    EXPECT_EQ(IsPartnerPlayAllowed(), c.allowed);
    EXPECT_EQ(IsPartnerServerConnected(), c.allowed);
  }
}

TEST_F(NetworkInfoTest, TheMainFlowsPhaseHidesWhatItDoesNotAllow) {
  struct Case {
    int32_t state;
    std::vector<int32_t> shown;
  } cases[] = {
      {kNetworkInfoReset, {}},
      {kNetworkInfoAttract, {kNoticeUpdateReady}},
      {kNetworkInfoSession, {kNoticeHeadphone}},
      {kNetworkInfoShopClosing, {kNoticeShopClosing}},
      {kNetworkInfoAttractLoop,
       {kNoticeNetworkError, kNoticeUpdateReady, kNoticeShopClosing, kNoticeHeadphone}},
  };
  // Every source asks for its notice: a forbidding board, a ready update,
  // a closing within 30 minutes and the recorder held.
  BringUp("0 button 11 down\n");
  g_cabinet.playAllowed = false;
  g_cabinet.updaterState = ui_overlay::kUpdaterReadyForInstall;
  SetShopClosing(1200);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    SetNetworkInfoState(c.state);
    Frames(2);
    EXPECT_EQ(ShownNotices(), c.shown);
  }
}

TEST_F(NetworkInfoTest, UpdateReadyIsReportedOncePerTransition) {
  NoteUpdaterReady(3);
  NoteUpdaterReady(3);
  NoteUpdaterReady(0);
  NoteUpdaterReady(3);
  EXPECT_EQ(network_testing::TakePcbEvents(), (std::vector<int32_t>{7, 7}));

  BringUp("");
  SetNetworkInfoState(kNetworkInfoAttract);
  g_cabinet.updaterState = ui_overlay::kUpdaterReadyForInstall;
  Frames(5);
  EXPECT_EQ(network_testing::TakePcbEvents(), (std::vector<int32_t>{}));  // still ready
  g_cabinet.updaterState = 2;
  Frames(1);
  g_cabinet.updaterState = ui_overlay::kUpdaterReadyForInstall;
  Frames(3);
  EXPECT_EQ(network_testing::TakePcbEvents(), (std::vector<int32_t>{7}));
}

// The cabinet's own sources read the updater's state through the reader
// the shell installs; without one the updater reads idle.
TEST(NetworkInfoSourcesTest, TheCabinetReadsTheInstalledUpdaterState) {
  ui_overlay::SetNetworkInfoSources(nullptr);
  EXPECT_EQ(ui_overlay::GetNetworkInfoSources().updater_state(), 0);
  SetNetworkInfoUpdaterState([] { return int32_t{ui_overlay::kUpdaterReadyForInstall}; });
  EXPECT_EQ(ui_overlay::GetNetworkInfoSources().updater_state(), ui_overlay::kUpdaterReadyForInstall);
  SetNetworkInfoUpdaterState(nullptr);
  EXPECT_EQ(ui_overlay::GetNetworkInfoSources().updater_state(), 0);
}

TEST_F(NetworkInfoTest, EcoDimsAfter10800FramesOnceAndComesBack) {
  BringUp("");
  StartCredits();
  SetNetworkInfoState(kNetworkInfoAttract);
  g_cabinet.ecoTime = true;
  Frames(kEcoDelayFrames);
  EXPECT_FALSE(IsEcoDimmingActive());
  EXPECT_FALSE(IsNetworkNoticeShown(kNoticeEco));
  Frames(1);
  EXPECT_TRUE(IsEcoDimmingActive());
  Frames(100);
  EXPECT_EQ(g_cabinet.ecoOutputs, (std::vector<bool>{true}));
  g_cabinet.ecoTime = false;
  Frames(3);
  EXPECT_FALSE(IsEcoDimmingActive());
  EXPECT_EQ(g_cabinet.ecoOutputs, (std::vector<bool>{true, false}));
}

TEST_F(NetworkInfoTest, EcoWaitsForAnIdleAttractLoop) {
  struct Case {
    const char *what;
    int32_t state;
    bool credit;
  } cases[] = {{"a player's session", kNetworkInfoSession, false},
               {"a credit in the machine", kNetworkInfoAttractLoop, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BringUp("");
    StartCredits();
    if (c.credit) {
      ASSERT_EQ(wbq_credit_service(), WBQ_OK);
    }
    SetNetworkInfoState(c.state);
    g_cabinet.ecoTime = true;
    Frames(kEcoDelayFrames + 2);
    EXPECT_FALSE(IsEcoDimmingActive());
    EXPECT_TRUE(g_cabinet.ecoOutputs.empty());
    TearDown();
    SetUp();
  }
}

TEST_F(NetworkInfoTest, CreditLibraryStartIsRetried) {
  struct Case {
    int answer;
    bool activeAfter;
  } cases[] = {{2, true}, {3, true}, {5, true}, {WBQ_INIT_FAILED, false}, {6, false}};
  BringUp("");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer);
    StartCredits({c.answer, WBQ_INIT_READY}, false);
    Frames(2);
    EXPECT_EQ(wbq_is_active(), c.activeAfter);
    wbq_term();
  }
}

// Calls the check scene and keeps what it returned.
class CheckCaller : public CSequence {
 public:
  void OnMove(bool returned, intptr_t data) override {
    if (returned) returns.push_back(data);
    if (!called) called = CallProcess(kNetworkErrorCheckProcessId, 0, true, false);
  }
  bool called = false;
  static std::vector<intptr_t> returns;
};
std::vector<intptr_t> CheckCaller::returns;

CProcess *MakeCheckCaller() { return new CheckCaller; }

TEST_F(NetworkInfoTest, CheckSceneHidesTheErrorStatusAndReturnsZero) {
  const int32_t none[] = {kProcessTableEnd};
  const CProcessTable table[] = {
      {1, 1, MakeCheckCaller, "CALLER", none, none},
      {kNetworkErrorCheckProcessId, 4, MakeNetworkErrorCheckScene, "NETWORK_ERROR_CHECK_SCENE",
       none, none},
      {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
  };
  GetErrorStatus()->SetVisible(true);
  CheckCaller::returns.clear();
  {
    CDispatcher dispatcher(table);
    ASSERT_TRUE(dispatcher.PostCreate(1, 0));
    for (int frame = 0; frame < 10; ++frame) dispatcher.RunFrame();
    EXPECT_EQ(dispatcher.Find(kNetworkErrorCheckProcessId), nullptr);
  }
  EXPECT_FALSE(GetErrorStatus()->IsVisible());
  EXPECT_EQ(CheckCaller::returns, (std::vector<intptr_t>{0}));
}

}  // namespace
