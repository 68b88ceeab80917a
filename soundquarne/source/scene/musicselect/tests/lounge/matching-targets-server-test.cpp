// The matching target list over the request machine, as the shell links
// them, against the loopback game server, with the board simulator giving
// the partner board's server connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board-sim-client.h"
#include "kzm-thread.h"
#include "musicselect-matching-targets.h"
#include "network-loopback.h"
#include "ovm-serv.h"

namespace {

using Loopback = network_testing::LoopbackGameServer;

// The lounge requests the server logged.
size_t LoungeRequests(const Loopback &loop) {
  size_t count = 0;
  for (const std::string &line : loop.server->RequestLog())
    if (line.find("\"method\":\"qn5_lounge\"") != std::string::npos) ++count;
  return count;
}

Loopback *g_loop;

class LoopbackEnvironment : public testing::Environment {
 public:
  void SetUp() override { g_loop = new Loopback("lounge-token", "lounge-secret-0123456789"); }
  void TearDown() override { delete g_loop; }
};

testing::Environment *const g_environment = testing::AddGlobalTestEnvironment(new LoopbackEnvironment);

// The hooks the shell installs.
const LoungeRequestHooks kLounge = {OvmServ::StartLounge, OvmServ::GetLoungeState, OvmServ::GetLoungeResult};

class MatchingTargetServerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_loop->linked) << "the simulated board did not connect";
    ASSERT_TRUE(g_loop->server->Started());
    g_loop->StartMachine();
    SetLoungeRequestHooks(&kLounge);
    ASSERT_TRUE(CreateMatchingTargetList());
  }
  void TearDown() override {
    DestroyMatchingTargetList();
    SetLoungeRequestHooks(nullptr);
    OvmServ::Shutdown();
  }
  // Frames as the scene runs them: the list, then the request machine. A
  // request asked in a frame is pumped to its end within it, so the frames
  // of the asks do not depend on the network's pace.
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i, ++frame_) {
      GetMatchingTargetList()->Update();
      OvmServ::Update();
      if (OvmServ::GetLoungeState() != 1) continue;
      asked_.push_back(frame_);
      ASSERT_TRUE(PumpWhile([] { return OvmServ::GetLoungeState() == 1; }));
    }
  }
  static bool PumpWhile(bool (*running)()) {
    return mirt_test::WaitFor([running] {
      OvmServ::Update();
      if (!running()) return true;
      kzm_thread_delay(1);
      return false;
    });
  }
  int32_t frame_ = 0;
  std::vector<int32_t> asked_;
};

// The lounge is one of the requests the client answers in place with an
// empty success: the server never sees it, the set empties, and with no
// interval the list asks again every third frame. A request of another
// kind from the same machine does reach the server.
TEST_F(MatchingTargetServerTest, TheLoungeIsAnsweredInPlaceAndAskedEveryThirdFrame) {
  size_t logged = g_loop->server->RequestLog().size();
  GetMatchingTargetList()->EnableRefresh(true);
  Frames(10);
  EXPECT_EQ(asked_, (std::vector<int32_t>{0, 3, 6, 9}));
  EXPECT_TRUE(GetMatchingTargetList()->GetTargets().empty());
  EXPECT_FALSE(IsListedMatchingTarget(0));
  GetMatchingTargetList()->EnableRefresh(false);
  Frames(10);
  EXPECT_EQ(asked_.size(), 4u) << "idle asks nothing";

  ASSERT_TRUE(OvmServ::StartHiscore());
  ASSERT_TRUE(PumpWhile([] { return OvmServ::GetHiscoreState() == 1; }));
  EXPECT_EQ(OvmServ::GetHiscoreState(), 0);
  ASSERT_TRUE(mirt_test::WaitFor([&] { return g_loop->server->RequestLog().size() > logged; },
                                 std::chrono::seconds(5)));
  EXPECT_EQ(LoungeRequests(*g_loop), 0u);
}

}  // namespace
