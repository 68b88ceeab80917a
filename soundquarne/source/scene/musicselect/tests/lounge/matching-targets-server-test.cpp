// The matching target list over the request machine, as the shell links
// them, against the loopback game server, with the board simulator giving
// the partner board's server connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "gameserver-process.h"
#include "kzm-test-core.h"
#include "kzm-test-folder.h"
#include "kzm-thread.h"
#include "musicselect-matching-targets.h"
#include "ovm-serv.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"

namespace {

const char kModel[] = "KZM";
const char kToken[] = "lounge-token";
const char kSecret[] = "lounge-secret-0123456789";

struct Loopback {
  kzm_test::booted_core core{32u << 20};
  kzm_test::host_folder folder{"musicselect-lounge"};
  std::unique_ptr<mirt_test::BoardSim> sim;
  MirtINTRDevice device;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server;
  bool linked = false;

  Loopback() {
    sim = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
    if (!device.Init() || device.StartLink() != 0) return;
    int result = -1;
    mirt_test::WaitFor([&] { return (result = device.PollLink()) != -1; });
    linked = result == 0 && mirt_test::WaitFor([&] {
               device.Update();
               return IsConnectServer();
             });
    server = std::make_unique<kzm_gameserver::GameServerProcess>(kModel, kToken, kSecret, "",
                                                                 folder.file("requests.log"));
    TrustedCertSet_Add(server->Sha1(), server->Md5());
    ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(server->CaFile());
  }
  ~Loopback() { ReleaseInstance(); }

  // The lounge requests the server logged.
  size_t LoungeRequests() const {
    size_t count = 0;
    for (const std::string &line : server->RequestLog())
      if (line.find("\"method\":\"qn5_lounge\"") != std::string::npos) ++count;
    return count;
  }
};

Loopback *g_loop;

class LoopbackEnvironment : public testing::Environment {
 public:
  void SetUp() override { g_loop = new Loopback; }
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
    OvmServ::Init();
    OvmServ::SetJrpcEndpoint(kModel, g_loop->server->Url().c_str(), kToken, kSecret);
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
  EXPECT_EQ(g_loop->LoungeRequests(), 0u);
}

}  // namespace
