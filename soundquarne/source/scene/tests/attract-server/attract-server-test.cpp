// The warning scene's shop refresh and the crash report's upload over the
// request machine, as the shell links them, against the loopback game
// server, with the board simulator giving the partner board's server
// connection. Each suite is a program run of its own: the refresh rhythm
// and the uploads keep their state for the whole run, as on the cabinet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "attract/shop-refresh.h"
#include "board-sim-client.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "kzm-thread.h"
#include "network-loopback.h"
#include "ovm-serv.h"
#include "scene-attract.h"

namespace {

using Loopback = network_testing::LoopbackGameServer;

Loopback *g_attractLoop;

class AttractLoopbackEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    g_attractLoop = new Loopback("attract-token", "attract-secret-0123456789");
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    delete g_attractLoop;
  }
};

testing::Environment *const g_attractEnvironment =
    testing::AddGlobalTestEnvironment(new AttractLoopbackEnvironment);

// The hooks the shell installs for the common data.
const CommonRequestHooks kShellCommonHooks = {OvmServ::StartCommon, OvmServ::GetCommonState};

// The methods the server logged, in order.
std::vector<std::string> ServerMethods() {
  std::vector<std::string> methods;
  const std::string key = "\"method\":\"";
  for (const std::string &line : g_attractLoop->server->RequestLog()) {
    size_t at = line.find(key);
    if (at == std::string::npos) continue;
    size_t close = line.find('"', at + key.size());
    methods.push_back(line.substr(at + key.size(), close - at - key.size()));
  }
  return methods;
}

class AttractServerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_attractLoop->linked) << "the simulated board did not connect";
    ASSERT_TRUE(g_attractLoop->server->Started());
    ASSERT_TRUE(g_attractLoop->Answers(""));
    g_attractLoop->StartMachine();
    SetCommonRequestHooks(&kShellCommonHooks);
  }
  void TearDown() override {
    SetCommonRequestHooks(nullptr);
    OvmServ::Shutdown();
  }
  // The server's log once it holds count methods (its writer may trail
  // the answer the machine already read).
  static std::vector<std::string> MethodsOnceLogged(size_t count) {
    mirt_test::WaitFor([count] { return ServerMethods().size() >= count; }, std::chrono::seconds(30));
    return ServerMethods();
  }
  // Frames of the warning scene until the refresh has finished.
  static bool RunRefresh() {
    return mirt_test::WaitFor([] {
      StepShopRefresh();
      OvmServ::Update();
      if (IsShopRefreshDone()) return true;
      kzm_thread_delay(1);
      return false;
    });
  }
};

using ShopRefreshServerTest = AttractServerTest;

// The first attach after start-up sends the high scores, then the common
// data; the next nine the common data alone; the tenth after the first
// the high scores again. An attach while a refresh still runs sends
// nothing but counts, so the high scores come back one attach earlier.
TEST_F(ShopRefreshServerTest, TheHighScoresEveryTenthAttachAndTheCommonDataOnTheOthers) {
  const std::vector<std::string> hiscoreThenCommon = {"qn5_hiscore", "qn5_common"};
  const std::vector<std::string> commonAlone = {"qn5_common"};
  std::vector<std::string> expected;
  for (int attach = 1; attach <= 11; ++attach) {
    StartShopRefresh();
    ASSERT_TRUE(RunRefresh()) << "attach " << attach;
    const auto &sent = attach == 1 || attach == 11 ? hiscoreThenCommon : commonAlone;
    expected.insert(expected.end(), sent.begin(), sent.end());
    ASSERT_EQ(MethodsOnceLogged(expected.size()), expected) << "attach " << attach;
  }
  CCommonGameData *common = GetCommonGameData();
  ASSERT_NE(common, nullptr);
  EXPECT_TRUE(common->IsLoaded());
  EXPECT_TRUE(common->IsLoadValid());

  // Attach 12 starts the common data, attach 13 comes while it runs.
  StartShopRefresh();
  EXPECT_FALSE(IsShopRefreshDone());
  StartShopRefresh();
  ASSERT_TRUE(RunRefresh());
  expected.push_back("qn5_common");
  for (int attach = 14; attach <= 21; ++attach) {
    StartShopRefresh();
    ASSERT_TRUE(RunRefresh()) << "attach " << attach;
    const auto &sent = attach == 21 ? hiscoreThenCommon : commonAlone;
    expected.insert(expected.end(), sent.begin(), sent.end());
  }
  EXPECT_EQ(MethodsOnceLogged(expected.size()), expected);
}

using ExceptionReportServerTest = AttractServerTest;

// The Exception request is one the client answers in place: the report is
// taken, the file goes, and the server never sees it.
TEST_F(ExceptionReportServerTest, TheReportIsAnsweredInPlaceTheFileGoesAndNothingReachesTheServer) {
  namespace fs = std::filesystem;
  const fs::path previous = fs::current_path();
  g_attractLoop->folder.write("cabinet/debug/dump/exception.txt", "a\nb\nc\n");
  fs::current_path(g_attractLoop->folder.file("cabinet"));
  ResetExceptionReportsForTest();
  bool finished = mirt_test::WaitFor([] {
    OvmServ::Update();
    if (ExceptionReportStep()) return true;
    kzm_thread_delay(1);
    return false;
  });
  bool reportLeft = fs::exists("debug/dump/exception.txt");
  fs::current_path(previous);
  ASSERT_TRUE(finished);
  EXPECT_FALSE(reportLeft);
  EXPECT_EQ(OvmServ::GetExceptionState(), 0);
  // A request sent after it reaches the server first: nothing was before it.
  ASSERT_TRUE(OvmServ::StartHiscore());
  ASSERT_TRUE(mirt_test::WaitFor([] {
    OvmServ::Update();
    return OvmServ::GetHiscoreState() != 1;
  }));
  EXPECT_EQ(MethodsOnceLogged(1), std::vector<std::string>{"qn5_hiscore"});
}

}  // namespace
