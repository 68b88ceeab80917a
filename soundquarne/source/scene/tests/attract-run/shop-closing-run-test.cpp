// The shop closing scene on the real dispatcher, called by a stand-in of
// the test mode (the process the TEST button returns to), with the
// shutter's packages from the content and the board's input script: the
// closing notice stays through coins and START, and TEST leaves for the
// operator menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "app-shutter.h"
#include "component/component-fixture.h"
#include "device-jrma.h"
#include "device-table.h"
#include "scene-attract.h"
#include "tl2d-package-table.h"
#include "ui-network-info.h"

namespace {

constexpr intptr_t kStillClosing = -1;

intptr_t g_closingReturned = kStillClosing;

// Calls the shop closing on its first move; keeps what comes back.
class TestModeStandIn : public CSequence {
 public:
  void OnMove(bool returned, intptr_t data) override {
    if (returned) {
      g_closingReturned = data;
      return;
    }
    if (!called_) called_ = CallProcess(kShopClosingSceneProcessId, 0, false, false);
  }

 private:
  bool called_ = false;
};

CProcess *MakeTestModeStandIn() { return new TestModeStandIn; }

const int32_t kClosingNoIds[] = {kProcessTableEnd};
const CProcessTable kClosingTable[] = {
    {kTestModeProcessId, 4, MakeTestModeStandIn, "TEST MODE", kClosingNoIds, kClosingNoIds},
    {kShopClosingSceneProcessId, 4, CreateShopClosingScene, "SHOPCLOSING", kClosingNoIds, kClosingNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class ShopClosingRunTest : public app_component_test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    WriteContentPackages("shutter.xml");
    g_closingReturned = kStillClosing;
    testModeRequested = false;
  }
  void TearDown() override {
    dispatcher_.reset();
    CShutter::Destroy();
    SetNetworkInfoState(0);
    testModeRequested = false;
    ComponentTest::TearDown();
  }
  // Frames of the loop: the dispatcher, the engine and the board, the
  // shutter; what each frame saw (. closing, ? not attached, R returned).
  std::string Run(int32_t frames) {
    std::string seen;
    for (int32_t f = 0; f < frames; ++f) {
      dispatcher_->RunFrame();
      Frame();
      UpdateShutter();
      if (g_closingReturned == kStillClosing) {
        seen += dispatcher_->Find(kShopClosingSceneProcessId) ? '.' : '?';
      } else {
        seen += 'R';
      }
    }
    return seen;
  }

  std::unique_ptr<CDispatcher> dispatcher_;
};

// Coins, START and a BT press over the first 60 frames change nothing:
// the scene stays, the overlay shows the closing notice; TEST on frame 70
// returns to the test mode with the request raised.
TEST_F(ShopClosingRunTest, CoinsAndStartDoNothingAndTestLeavesForTheOperatorMenu) {
  ASSERT_NO_FATAL_FAILURE(ScriptButtons("5 coin 1\n10 coin 2\n20 button 3 down\n22 button 3 up\n"
                                        "30 button 4 down\n31 button 4 up\n50 button 3 down\n51 button 3 up\n"
                                        "70 button 0 down\n72 button 0 up\n"));
  dispatcher_ = std::make_unique<CDispatcher>(kClosingTable);
  ASSERT_TRUE(dispatcher_->PostCreate(kTestModeProcessId, 0));
  // The dispatcher attaches the scene within its first frames.
  const std::string closed = Run(71);
  const size_t attached = closed.find('.');
  ASSERT_LE(attached, 2u) << closed;
  EXPECT_EQ(closed.substr(attached), std::string(71 - attached, '.'));
  EXPECT_EQ(GetNetworkInfoState(), 3) << "the closing notice's mode";
  EXPECT_FALSE(testModeRequested);
  const std::string afterTest = Run(10);
  // Gone on the frame that saw TEST, back with the test mode the next.
  EXPECT_EQ(afterTest, "?" + std::string(9, 'R'));
  EXPECT_TRUE(testModeRequested);
  EXPECT_EQ(dispatcher_->Find(kShopClosingSceneProcessId), nullptr);
}

}  // namespace
