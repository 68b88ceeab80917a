// The total result's last wait, run frame by frame to its end with START
// pressed through the chain: without a generated card pending it passes
// at once and opens no window; with one still printing the print error
// window opens with its message and holds the chain until SERVICE gives
// the print up, then plays out and the chain ends.
#include <gtest/gtest.h>

#include <string>

#include "app-debug-trace.h"
#include "app-font-component.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "events/events-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-printed-cards.h"
#include "ovm-serv.h"
#include "scene-generator-error.h"
#include "total-result-scene.h"

namespace result_events_test {
namespace {

constexpr int32_t kPrintFrameLimit = 8000, kStartEvery = 20, kHeldFrames = 300;

std::string StartPressesThroughTheChain() {
  std::string lines;
  for (int32_t frame = kStartEvery; frame < kPrintFrameLimit; frame += kStartEvery)
    lines += std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) + " button 3 up\n";
  return lines;
}

class TotalPrintStateTest : public EventWindowTest {
 protected:
  void TearDown() override {
    OvmServ::Shutdown();
    EventWindowTest::TearDown();
  }
  static bool Traced(const char *state) {
    const std::string wanted = std::string("TR.") + state;
    for (const std::string &line : ReadDebugTrace())
      if (line.find(wanted) != std::string::npos) return true;
    return false;
  }
  void Step(CTotalResultScene &scene) {
    UpdateIODevices();
    OvmServ::Update();
    scene.MoveMain(false);
    scene.OnRender();
    TL2D::Period(1.0f / 60.0f);
    ++frame_;
  }
  // The frame the scene first traced `state` in; -1 past the limit.
  int32_t Reach(CTotalResultScene &scene, const char *state) {
    for (; frame_ < kPrintFrameLimit; Step(scene))
      if (Traced(state)) return frame_;
    return -1;
  }
  void Attach(CTotalResultScene &scene) {
    ClearDebugTraces();
    Script(StartPressesThroughTheChain());
    OvmServ::Init();
    ASSERT_TRUE(scene.OnAttachScene(0));
    scene.LoadInThread();
    scene.OnLoaded();
  }
  static void Detach(CTotalResultScene &scene) {
    scene.OnDetachScene();
    CMenuBG2::Destroy();
    CShutter::Destroy();
  }
  int32_t frame_ = 0;
};

TEST_F(TotalPrintStateTest, NothingPendingPassesWithoutTheWindow) {
  CTotalResultScene scene;
  Attach(scene);
  const int32_t print = Reach(scene, "StateFuncGeneratorPrint");
  ASSERT_GE(print, 0) << ::testing::PrintToString(ReadDebugTrace());
  const int32_t end = Reach(scene, "StateFuncEnd");
  ASSERT_GE(end, 0);
  EXPECT_LE(end - print, 3);
  ASSERT_NE(scene.GetGeneratorError(), nullptr);
  EXPECT_EQ(scene.GetGeneratorError()->GetLayerComponent("base"), nullptr) << "the window never opened";
  Detach(scene);
}

TEST_F(TotalPrintStateTest, APrintingCardHoldsTheChainUntilServiceGivesItUp) {
  static const GenesisCardDefinition kPrintingCard = {};
  RealGeneratorSlot *slot = GetRealGeneratorSlot(3);
  slot->card = &kPrintingCard;
  slot->kind = 5;
  slot->state = kSlotPrinting;
  CTotalResultScene scene;
  Attach(scene);
  ASSERT_GE(Reach(scene, "StateFuncGeneratorPrint"), 0) << ::testing::PrintToString(ReadDebugTrace());
  for (int32_t i = 0; i < kHeldFrames; ++i) Step(scene);
  EXPECT_FALSE(Traced("StateFuncEnd")) << "START does not end the wait";
  CGeneratorError_OLD *window = scene.GetGeneratorError();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetFontComponent("text"), nullptr);
  const std::string message = window->GetFontComponent("text")->GetFont()->GetText();
  EXPECT_NE(message.find("\x88\xf3\x8d\xfc\x83G\x83\x89\x81["), std::string::npos) << message;  // "印刷エラー", code page 932

  musicselect_test::StopIoScript();
  Script("1 button 1 down\n2 button 1 up\n");
  ASSERT_GE(Reach(scene, "StateFuncEnd"), 0);
  EXPECT_EQ(slot->state, kSlotAbandoned);
  EXPECT_TRUE(window->IsIdleAndSettled());
  Detach(scene);
}

}  // namespace
}  // namespace result_events_test
